#pragma once

#include <algorithm>
#include <cmath>

#include "models/model.h"

// Choke-filter rectifier: bridge, series resistance R[1] to node A, freewheeling diode
// from A to the return rail, choke L[1] from A to node B, and at B the capacitor C[1]
// in series with R[3], with the load R[2] across B.
class tLCRect final : public tModel {
public:
    tLCRect();
    void Step(double u) override;
    int StateSize() const override { return States; }
    void Derivative(std::span<const double> x, const MainsInstant& mains, std::span<double> dx) const override;
    double LineCurrent(std::span<const double> x, const MainsInstant& mains) const override;
    double FastestTime() const override;
    double FinePeak(std::span<double> x, MainsWalk mains, double h, int steps) const override
    {
        return FineRun<States>(*this, x, mains, h, steps);
    }
    void Confine(std::span<double> x) const override;
    double VoltsPer(int state) const override { return state == 1 ? R[2] : 1.0; }

    // Sub-steps per step for the present element values; 1 wherever one step follows the circuit.
    int SubSteps() const;

    static constexpr int States = 2;                 // the capacitor voltage, the choke current
    static constexpr double ExtraInductance = 1e-6;  // always added, H

private:
    bool BridgeConducts(double a, double il) const;
    double Share() const { return R[2] / (R[2] + R[3]); }
    // Node B for the load's share Rн / (Rн + Rп) of Uc + iL Rп.
    double NodeB(double uc, double il, double share) const;
    void HalfSteps(double a, double share);

    // SubSteps() and the load's share for the element values they were last worked out for:
    // the values change only between runs, and the divisions cost as much as the rest of a step.
    struct Derived {
        double r1 = 0, r2 = 0, r3 = 0, l1 = 0, c1 = 0;
        int subSteps = 0;
        double share = 0;
    };
    const Derived& StepConstants()
    {
        const Derived& d = derived;
        if (d.subSteps == 0 || R[1] != d.r1 || R[2] != d.r2 || R[3] != d.r3 || L[1] != d.l1 || C[1] != d.c1)
            WorkOutStepConstants();
        return d;
    }
    void WorkOutStepConstants();
    Derived derived;
};

// Inline, as the derivative below is.
// The bridge conducts while it would hold node A above the return rail, that is while the
// source exceeds the drop the choke current makes across R[1]; below that the freewheeling
// diode carries the choke current and clamps node A at 0 V.
inline bool tLCRect::BridgeConducts(double a, double il) const
{
    return a > il * R[1];
}

// Node B from the current balance: the choke current splits between the load and the
// capacitor branch, (g - Uc) / R[3] + g / R[2] = iL.
inline double tLCRect::NodeB(double uc, double il, double share) const
{
    return share * (uc + il * R[3]);
}

// Inline, as the line current and the confinement below are, so that the fine reference's
// loop sees the circuit whole and shares its work across the four stages.
inline void tLCRect::Derivative(std::span<const double> x, const MainsInstant& mains, std::span<double> dx) const
{
    const double a = std::fabs(mains.u[0]);
    const double il = std::max(x[1], 0.0);
    const double nodeA = BridgeConducts(a, il) ? a - il * R[1] : 0.0;
    const double nodeB = NodeB(x[0], il, Share());
    double dil = (nodeA - nodeB) / (L[1] + ExtraInductance);
    if (x[1] <= 0 && dil < 0)
        dil = 0;  // the bridge cannot carry reverse current
    dx[0] = (il - nodeB / R[2]) / C[1];
    dx[1] = dil;
}

// The bridge carries the choke current while it conducts; the freewheeling diode takes what the
// source cannot drive through R1.
inline double tLCRect::LineCurrent(std::span<const double> x, const MainsInstant& mains) const
{
    const double i = std::min(std::max(x[1], 0.0), std::fabs(mains.u[0]) / R[1]);
    return mains.u[0] < 0 ? -i : i;
}

inline void tLCRect::Confine(std::span<double> x) const
{
    if (x[1] < 0)
        x[1] = 0;
}
