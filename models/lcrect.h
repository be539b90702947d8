#pragma once

#include "models/model.h"

// Choke-filter rectifier: bridge, series resistance R[1] to node A, freewheeling diode
// from A to the return rail, choke L[1] from A to node B, and at B the capacitor C[1]
// in series with R[3], with the load R[2] across B.
class tLCRect final : public tModel {
public:
    tLCRect();
    void Step(double u) override;

    // Sub-steps per step for the present element values; 1 wherever one step follows the circuit.
    int SubSteps() const;

    static constexpr double ExtraInductance = 1e-6;  // always added, H

private:
    bool BridgeConducts(double a, double il) const;
    double NodeB(double uc, double il) const;
    void HalfSteps(double a);
};
