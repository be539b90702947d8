#include "run/measure.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "run/circuits.h"
#include "run/run.h"
#include "run/steady_state.h"

namespace {

constexpr double SettlingBand = 0.02;
// Once the start-up run is this close to the steady state, every later half-period is settled.
constexpr double SettledState = 0.002;
// A run whose means approach ud so slowly that at their fastest rate they would reach the
// band only beyond this share of the cap is taken as unsettled, from this many half-periods on.
constexpr double NeverMargin = 1.5;
constexpr int NeverFrom = 10;

// Whether a start-up run that has come this far, the deviation of its half-periods' mean load
// voltages from ud shrinking steadily and at most at the fastest of its last ratios, would
// still be outside the settling band at the cap with room to spare: no need to run it there.
// It holds for a decay of one time constant, not for one that swings.
bool NeverWithinTheCap(const std::vector<double>& means, double ud)
{
    constexpr std::size_t Seen = 8;
    const int halfPeriods = static_cast<int>(means.size());
    if (means.size() < Seen + 1 || halfPeriods < NeverFrom)
        return false;
    const auto deviation = [&](std::size_t k) { return std::fabs(means[k] - ud) / std::fabs(ud); };
    double fastest = 1;
    for (std::size_t k = means.size() - Seen; k < means.size(); ++k) {
        if (deviation(k) >= deviation(k - 1))
            return false;  // not yet a steady decay
        fastest = std::min(fastest, deviation(k) / deviation(k - 1));
    }
    const double toGo = std::log(SettlingBand / deviation(means.size() - 1)) / std::log(fastest);
    return halfPeriods + toGo > NeverMargin * MaxSettlingHalfPeriods;
}

}  // namespace

int SettledFrom(const std::vector<double>& halfPeriodMeans, double ud)
{
    int from = static_cast<int>(halfPeriodMeans.size());
    while (from > 0 && std::fabs(halfPeriodMeans[from - 1] - ud) <= SettlingBand * std::fabs(ud))
        --from;
    return from == static_cast<int>(halfPeriodMeans.size()) ? -1 : from;
}

Measurement Measure(const Positions& p, const std::vector<double>& steadyGuess, Settling settling)
{
    Measurement result;
    result.circuit = p.circuit;
    const std::unique_ptr<tModel> model = MakeModel(p.circuit);
    tModel& m = *model;
    const double phase = SetElements(m, p);
    const FineCircuit fine(m);
    const int perHalf = StepsPerHalfPeriod(m);

    // Switch-on: the mean load voltage of every half-period and the state and phase it
    // starts from, and the step of the largest bridge current, until the steady state is
    // known and reached.
    m.Reset();
    SteppedMains mains(m, phase);
    std::vector<double> means;
    std::vector<std::pair<CircuitState, double>> starts;
    int step = 0, inrushStep = 0;
    double sampleInrush = -1;
    const auto halfPeriod = [&] {
        starts.emplace_back(StateOf(m), mains.fi);
        double sum = 0;
        for (int k = 0; k < perHalf; ++k, ++step) {
            m.Step(mains.Next());
            sum += m.Uout;
            if (m.Iin > sampleInrush) {
                sampleInrush = m.Iin;
                inrushStep = step;
            }
        }
        means.push_back(sum / perHalf);
    };
    halfPeriod();
    halfPeriod();

    const std::vector<double> switchedOn = m.State;
    const SteadyState steady = FindSteadyState(m, phase, steadyGuess.empty() ? switchedOn : steadyGuess);
    result.steadyState = steady.state;

    // One mains period of the steady state; its current's peak is looked for in the second
    // half-period, so that the pulse before it may begin in the first.
    CircuitState steadyStart{};
    std::copy(steady.state.begin(), steady.state.end(), steadyStart.begin());
    const Stretch period = Record(m, p.circuit, steadyStart, phase, 2 * perHalf);
    const auto second = period.currents.begin() + perHalf;
    const auto peak = static_cast<std::size_t>(std::max_element(second, period.currents.end()) - period.currents.begin());
    result.exact = PeriodFigures(period.samples, m.R[2], FinePeak(fine, period, peak, m.dt));
    result.chokeContinuous = period.leastChoke > 0;

    // Switch-on goes on from where it stood until it reaches the steady state.
    std::copy(switchedOn.begin(), switchedOn.end(), m.State.begin());
    const double ud = result.exact.uoutAvg;
    int settled = -1;
    for (;;) {
        if (settling == Settling::Early && StateDistance(m, m.State, steady.state) <= SettledState) {
            settled = SettledFrom(means, ud);
            if (settled < 0)
                settled = static_cast<int>(means.size());
            break;
        }
        if (static_cast<int>(means.size()) >= MaxSettlingHalfPeriods) {
            settled = SettledFrom(means, ud);
            break;
        }
        // Only where C1 alone holds the state: with a choke beside it the means swing through ud.
        if (settling == Settling::Early && m.StateSize() == 1 && NeverWithinTheCap(means, ud)) {
            settled = -1;
            break;
        }
        halfPeriod();
    }

    // The real inrush peak, never a step's sample, which can miss it either way: over the
    // pulse of the largest sample, steps again from the half-period before it; at the
    // first instant, where a switch-on at the crest puts it; and where the current only
    // grows to its steady peak, that one.
    const int half = inrushStep / perHalf, from = std::max(half - 1, 0);
    const Stretch inrush = Record(m, p.circuit, starts[from].first, starts[from].second, (half - from + 1) * perHalf);
    result.exact.inrushPeakA =
        std::max({FinePeak(fine, inrush, static_cast<std::size_t>(inrushStep - from * perHalf), m.dt),
                  fine.Peak({}, phase, FineSpan * m.dt), result.exact.ilinePeak});
    result.exact.settlingMs = settled < 0 ? INFINITY : settled * 1000.0 / HalfPeriodsPerSecond;

    result.c1UF = m.C[1] * 1e6;
    result.r1Ohm = m.R[1];
    result.rloadOhm = m.R[2];
    if (CircuitOf(p.circuit).chokeState)
        result.l1MH = m.L[1] * 1000;
    result.approx = EstimatesAt(p.circuit, m);
    return result;
}
