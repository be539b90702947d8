#include "models/crect.h"

#include <algorithm>
#include <cmath>

tCRect::tCRect() : tModel(2e-5)
{
    C.resize(2);
    R.resize(3);
    State.resize(2);
    SetC(1, 0.00047);
    SetR(1, 0.5);
    SetR(2, 75.0);
}

// While the bridge conducts, C1 follows the source through R1 in parallel with the load.
double tCRect::FastestTime() const
{
    return C[1] / (1 / R[1] + 1 / R[2]);
}

int tCRect::SubSteps() const
{
    // While the bridge conducts, one Euler step moves the capacitor by x = dt (1/R1 + 1/Rн) / C1
    // of its way to the level the source holds it at. Above 1 the step overshoots that level,
    // the bridge blocks on the next step and the current chatters between zero and a spike, so
    // the step is split into the fewest sub-steps that each move it by at most 1.
    const double x = dt * (1.0 / R[1] + 1.0 / R[2]) / C[1];
    return x > 1.0 ? static_cast<int>(std::min(std::ceil(x), double(MaxSubSteps))) : 1;
}

void tCRect::WorkOutSubSteps()
{
    subSteps = SubSteps();
    subStepsR1 = R[1];
    subStepsR2 = R[2];
    subStepsC1 = C[1];
}

void tCRect::Step(double u)
{
    const double uc = State[0];
    const double a = std::fabs(u);  // the absolute value is the full-wave action
    const int n = StepSubSteps();
    if (n == 1) {
        // The bridge carries current only while the source exceeds the capacitor by the drop.
        const double d = a - uc;
        const double i = d <= BridgeDrop ? 0.0 : (d - BridgeDrop) / R[1];
        const double iload = uc / R[2];
        State[0] = uc + dt * (i - iload) / C[1];
        Iin = i;
    } else {
        Iin = MeanCurrentOverSubSteps(a, n);
    }
    Uin = u;
    Uout = State[0];
}

// Advances the capacitor by n sub-steps with the source magnitude a held, and returns the
// charge through the bridge divided by dt: the current at the start of the step would show
// the jump the held source makes between steps, which the circuit never has.
double tCRect::MeanCurrentOverSubSteps(double a, int n)
{
    const double h = dt / n;
    const double conductance = 1.0 / R[1];
    const double perAmpere = h / C[1];  // capacitor voltage per ampere over a sub-step
    const double leak = perAmpere / R[2];
    double uc = State[0];
    double currentSum = 0.0;
    for (int k = 0; k < n; ++k) {
        const double d = a - uc - BridgeDrop;
        const double i = d > 0.0 ? d * conductance : 0.0;
        uc += i * perAmpere - uc * leak;
        currentSum += i;
    }
    State[0] = uc;
    return currentSum / n;
}
