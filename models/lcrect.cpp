#include "models/lcrect.h"

#include <algorithm>
#include <cmath>

tLCRect::tLCRect() : tModel(1e-5)
{
    C.resize(2);
    R.resize(4);
    L.resize(2);
    State.resize(3);
    SetC(1, 0.00047);
    SetR(1, 0.5);
    SetR(2, 75.0);
    SetR(3, 0.0);
    State[0] = 0.0;
    State[1] = 0.0;
}

int tLCRect::SubSteps() const
{
    // One Euler step of the choke current overshoots once s = dt (Rд + Rп) / L1 passes 1 (and
    // grows without bound past 2), and it takes the share q = dt / ((Rд + Rп) C1 + L1 / Rн) of
    // the damping away from the L1-C1 ringing, which it pumps where q is not small. Where either
    // matters, the step is taken as halves that neither overshoot nor pump (see HalfSteps);
    // at every setting tried, two came as close to the circuit as more would.
    const double resistance = R[1] + R[3];
    const double inductance = L[1] + ExtraInductance;
    const double s = dt * resistance / inductance;
    const double q = dt / (resistance * C[1] + inductance / R[2]);
    return s <= 1.0 && q <= 0.05 ? 1 : 2;
}

// The choke against the resistances it drives, and the L1-C1 ringing.
double tLCRect::FastestTime() const
{
    const double inductance = L[1] + ExtraInductance;
    return std::min(inductance / (R[1] + Share() * R[3]), std::sqrt(inductance * C[1]));
}

void tLCRect::WorkOutStepConstants()
{
    derived = {R[1], R[2], R[3], L[1], C[1], SubSteps(), Share()};
}

void tLCRect::Step(double u)
{
    const double uc = State[0];
    const double il = State[1];
    const double a = std::fabs(u);
    const Derived& d = StepConstants();

    double i = 0.0;
    double ud = 0.0;
    if (BridgeConducts(a, il)) {
        i = il;
        ud = a - il * R[1];
    } else {
        i = a / R[1];
    }
    const double g = NodeB(uc, il, d.share);

    if (d.subSteps == 1) {
        State[0] = uc + dt * (il - g / R[2]) / C[1];
        State[1] = il + (ud - g) * dt / (L[1] + ExtraInductance);
        if (State[1] < 0.0)
            State[1] = 0.0;  // the bridge cannot carry reverse current
    } else {
        HalfSteps(a, d.share);
    }

    // Outputs describe the start of the step.
    Iin = i;
    Uin = u;
    Uout = g;
}

// Each half step finds the choke current first, implicitly in the resistances it drives, so it
// settles where a short time constant L1 / (Rд + Rп) ends instead of overshooting; the capacitor
// is then charged with that new current, which keeps the L1-C1 ringing from being pumped.
void tLCRect::HalfSteps(double a, double share)
{
    const double h = dt / 2;
    const double inductance = L[1] + ExtraInductance;
    double uc = State[0];
    double il = State[1];
    for (int k = 0; k < 2; ++k) {
        // Choke voltage ud - g = drive - iL * resistance, with node A at the source less
        // iL Rд while the bridge conducts and at 0 V while the freewheeling diode does.
        const bool conducts = BridgeConducts(a, il);
        const double drive = (conducts ? a : 0.0) - share * uc;
        const double resistance = (conducts ? R[1] : 0.0) + share * R[3];
        il = (il + h * drive / inductance) / (1.0 + h * resistance / inductance);
        if (il < 0.0)
            il = 0.0;  // the bridge cannot carry reverse current
        uc = uc + h * (il - NodeB(uc, il, share) / R[2]) / C[1];
    }
    State[0] = uc;
    State[1] = il;
}
