// The periodic steady state of a circuit with more states than today's two: a diode feeding
// a ladder of three RC sections, whose steady state plain repetition also reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "run/measure.h"
#include "run/run.h"
#include "run/steady_state.h"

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

// A circuit known only by its equations, through the base's virtual ones: the fine reference's
// loop as any new model gets it before it instantiates its own.
class ByEquations final : public tModel {
public:
    explicit ByEquations(const tModel& circuit) : tModel(circuit.dt), circuit_(circuit) {}
    int StateSize() const override { return circuit_.StateSize(); }
    void Derivative(std::span<const double> x, const MainsInstant& mains, std::span<double> dx) const override
    {
        circuit_.Derivative(x, mains, dx);
    }
    double LineCurrent(std::span<const double> x, const MainsInstant& mains) const override
    {
        return circuit_.LineCurrent(x, mains);
    }
    void Confine(std::span<double> x) const override { circuit_.Confine(x); }
    double FastestTime() const override { return circuit_.FastestTime(); }

private:
    const tModel& circuit_;
};

TEST(FineReference, EveryModelsOwnLoopIntegratesAsItsEquationsDo)
{
    for (const Circuit circuit : {Circuit::Capacitor, Circuit::Choke}) {
        SCOPED_TRACE(static_cast<int>(circuit));
        const std::unique_ptr<tModel> model = MakeModel(circuit);
        const double phase = SetElements(*model, DesignedPositions(circuit));
        const ByEquations equations(*model);
        const FineCircuit own(*model), generic(equations);
        // From rest over the inrush, and from a charged state with the choke carrying current.
        for (const CircuitState& from : {CircuitState{}, CircuitState{250.0, 3.0}}) {
            const double span = 2 * StepsPerHalfPeriod(*model) * model->dt;
            const double peak = own.Peak(from, phase, span);
            EXPECT_GT(peak, 1.0);
            EXPECT_DOUBLE_EQ(generic.Peak(from, phase, span), peak);
        }
    }
}

}  // namespace
