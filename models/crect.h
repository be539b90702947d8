#pragma once

#include <algorithm>
#include <cmath>

#include "models/model.h"

// Capacitor-filter rectifier: bridge, series resistance R[1], capacitor C[1] across the load R[2].
class tCRect final : public tModel {
public:
    tCRect();
    void Step(double u) override;
    int StateSize() const override { return States; }
    void Derivative(std::span<const double> x, const MainsInstant& mains, std::span<double> dx) const override;
    double LineCurrent(std::span<const double> x, const MainsInstant& mains) const override;
    double FastestTime() const override;
    double FinePeak(std::span<double> x, MainsWalk mains, double h, int steps) const override
    {
        return FineRun<States>(*this, x, mains, h, steps);
    }

    // Sub-steps per step for the present element values; 1 wherever one step follows the circuit.
    int SubSteps() const;

    static constexpr int States = 1;           // the capacitor voltage
    static constexpr double BridgeDrop = 1.4;  // two conducting diodes, V
    static constexpr int MaxSubSteps = 64;     // bounds the cost of values no control can reach

private:
    // The bridge current while the source stands at magnitude a and the capacitor at uc.
    double BridgeCurrent(double a, double uc) const;
    double MeanCurrentOverSubSteps(double a, int n);

    // SubSteps() for the element values it was last worked out for: they change only between
    // runs, and its divisions cost as much as the rest of a step.
    int StepSubSteps()
    {
        if (subSteps == 0 || R[1] != subStepsR1 || R[2] != subStepsR2 || C[1] != subStepsC1)
            WorkOutSubSteps();
        return subSteps;
    }
    void WorkOutSubSteps();
    double subStepsR1 = 0, subStepsR2 = 0, subStepsC1 = 0;
    int subSteps = 0;
};

// Inline, as the derivative and the line current are, so that the fine reference's loop sees
// the circuit whole and shares its work across the four stages.
inline double tCRect::BridgeCurrent(double a, double uc) const
{
    return std::max(0.0, (a - uc - BridgeDrop) / R[1]);
}

inline void tCRect::Derivative(std::span<const double> x, const MainsInstant& mains, std::span<double> dx) const
{
    dx[0] = (BridgeCurrent(std::fabs(mains.u[0]), x[0]) - x[0] / R[2]) / C[1];
}

inline double tCRect::LineCurrent(std::span<const double> x, const MainsInstant& mains) const
{
    const double i = BridgeCurrent(std::fabs(mains.u[0]), x[0]);
    return mains.u[0] < 0 ? -i : i;
}
