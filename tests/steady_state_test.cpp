// The periodic steady state of a circuit with more states than today's two: a diode feeding
// a ladder of three RC sections, whose steady state plain repetition also reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "run/measure.h"
#include "run/run.h"

namespace {

class Ladder final : public tModel {
public:
    Ladder() : tModel(1e-4) { State.resize(3); }
    int StateSize() const override { return 3; }
    void Step(double u) override
    {
        constexpr double r = 10, c = 1e-3, rload = 1000;
        const double s0 = State[0], s1 = State[1], s2 = State[2];
        Iin = std::max(0.0, (std::fabs(u) - s0) / r);
        State[0] += dt * (Iin - (s0 - s1) / r) / c;
        State[1] += dt * ((s0 - s1) / r - (s1 - s2) / r) / c;
        State[2] += dt * ((s1 - s2) / r - s2 / rload) / c;
        Uin = u;
        Uout = State[2];
    }
};

TEST(SteadyState, NewtonFindsThePeriodicStateOfThreeStates)
{
    Ladder model;
    const double phase = std::numbers::pi / 4;
    const SteadyState steady = FindSteadyState(model, phase, {0.0, 0.0, 0.0});
    ASSERT_EQ(steady.state.size(), 3u);
    EXPECT_LE(steady.residual, PeriodicTolerance);

    // From rest, half-period after half-period, to the same state; the load's time constant is
    // a few tenths of a second, so a hundred seconds is far past settled.
    model.Reset();
    for (int k = 0; k < 10000; ++k)
        StepHalfPeriod(model, phase);
    EXPECT_LE(StateDistance(model, model.State, steady.state), 1e-5);
    EXPECT_LT(steady.iterations, 100);
}

}  // namespace
