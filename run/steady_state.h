#pragma once

// What the measurements share of the model's run: the mains as the run steps them, the model's
// steps recorded over a stretch, and the fine reference that integrates the model's own
// equations to find the peaks a step's sample misses. The periodic steady state itself
// (FindSteadyState, StepHalfPeriod, StateDistance) is declared in run/measure.h.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

#include "models/model.h"
#include "run/measure.h"
#include "run/params.h"
#include "run/run.h"

inline const double MainsPeak = std::sqrt(2.0) * Run::Urms;
inline constexpr double MainsOmega = 2 * std::numbers::pi * Run::Freq;
inline constexpr int HalfPeriodsPerSecond = static_cast<int>(2 * Run::Freq);
inline constexpr int MaxSettlingHalfPeriods = static_cast<int>(MaxSettlingMs / 1000 * HalfPeriodsPerSecond);
inline constexpr double ConductionThreshold = 0.001;  // of the current's peak
inline constexpr int FineSpan = 3;  // steps the finer integration goes on past a sample's peak

// The mains as the run steps it: the phase grows by one step's angle per step.
struct SteppedMains {
    explicit SteppedMains(const tModel& model, double phase) : fi(phase), dFi(MainsOmega * model.dt) {}
    double Next()
    {
        const double u = std::sin(fi) * MainsPeak;
        fi += dFi;
        return u;
    }
    double fi;
    const double dFi;
};

// A state of the circuit's equations, of the model's StateSize() values.
using CircuitState = std::array<double, tModel::MaxStates>;

// The model's own equations, integrated by RK4 in steps much shorter than the model's, with
// the source evaluated at every stage: what the circuit's current really reaches, which a
// step's sample can miss by a lot at a current front.
class FineCircuit {
public:
    explicit FineCircuit(const tModel& m)
        : m_(m), n_(static_cast<std::size_t>(m.StateSize())), h_(std::min(m.dt / 4, m.FastestTime() / 8))
    {
    }

    // The largest line current over `span` seconds from `state`, with the mains at `phase`.
    double Peak(CircuitState x, double phase, double span) const;

private:
    const tModel& m_;
    const std::size_t n_;
    const double h_;
    const MainsSource source_{MainsPeak};
};

CircuitState StateOf(const tModel& m);

// The model's steps over a stretch: the state before each, its bridge current, and its
// samples as the chart has them.
struct Stretch {
    std::size_t stateSize = 0;
    std::vector<double> states;  // stateSize values a step, flat: a step costs less to keep
    CircuitState StateBefore(std::size_t step) const;
    std::vector<double> currents;
    Period samples;
    double phase = 0;  // of the mains at the first step
    double dFi = 0;
    double leastChoke = INFINITY;
};

Stretch Record(tModel& m, Circuit circuit, const CircuitState& from, double phase, int steps);

// The circuit's peak over the pulse of the stretch's sample `peak`, integrated finely from
// the step where the bridge current last stood below the conduction threshold (or the
// stretch's start) to a few steps past it: over a whole pulse the model's steps differ
// most from the circuit at its height, so the fine integration starts before they do.
double FinePeak(const FineCircuit& fine, const Stretch& s, std::size_t peak, double dt);
