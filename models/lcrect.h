#pragma once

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
    void FineStep(std::span<double> x, double h, const MainsInstant& start, const MainsInstant& mid,
                  const MainsInstant& end) const override
    {
        Rk4Step(*this, x, h, start, mid, end);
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
