#include "run/measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <span>

#include "models/crect.h"
#include "models/lcrect.h"
#include "run/circuits.h"
#include "run/format.h"
#include "run/run.h"

namespace {

const double Umax = std::sqrt(2.0) * Run::Urms;
constexpr double Omega = 2 * std::numbers::pi * Run::Freq;
constexpr int HalfPeriodsPerSecond = static_cast<int>(2 * Run::Freq);
constexpr int MaxSettlingHalfPeriods = static_cast<int>(MaxSettlingMs / 1000 * HalfPeriodsPerSecond);
constexpr double SettlingBand = 0.02;
// Once the start-up run is this close to the steady state, every later half-period is settled.
constexpr double SettledState = 0.002;
// A run whose means approach ud so slowly that at their fastest rate they would reach the
// band only beyond this share of the cap is taken as unsettled, from this many half-periods on.
constexpr double NeverMargin = 1.5;
constexpr int NeverFrom = 10;
constexpr int MaxNewtonIterations = 30;
constexpr double PolishedTolerance = 1e-12;
constexpr int MaxHarmonic = 40;
constexpr double ConductionThreshold = 0.001;  // of the current's peak
constexpr int FineSpan = 3;  // steps the finer integration goes on past a sample's peak

double Sign(double v)
{
    return v < 0 ? -1.0 : 1.0;
}

// The mains as the run steps it: the phase grows by one step's angle per step.
struct Mains {
    explicit Mains(const tModel& model, double phase) : fi(phase), dFi(Omega * model.dt) {}
    double Next()
    {
        const double u = std::sin(fi) * Umax;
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
    double Peak(CircuitState x, double phase, double span) const
    {
        const int steps = static_cast<int>(std::ceil(span / h_));
        const std::span<double> state(x.data(), n_);
        MainsInstant at = source_.At(phase);
        double peak = Current(state, at);
        CircuitState k1{}, k2{}, k3{}, k4{}, y{};
        const std::span<double> d1(k1.data(), n_), d2(k2.data(), n_), d3(k3.data(), n_), d4(k4.data(), n_), moved(y.data(), n_);
        const auto add = [&](std::span<const double> d, double h) {
            for (std::size_t j = 0; j < n_; ++j)
                moved[j] = state[j] + h * d[j];
            return std::span<const double>(moved);
        };
        for (int k = 0; k < steps; ++k) {
            const double fi = phase + Omega * h_ * k, half = Omega * h_ / 2;
            const MainsInstant mid = source_.At(fi + half), end = source_.At(fi + 2 * half);
            m_.Derivative(state, k == 0 ? at : source_.At(fi), d1);
            m_.Derivative(add(d1, h_ / 2), mid, d2);
            m_.Derivative(add(d2, h_ / 2), mid, d3);
            m_.Derivative(add(d3, h_), end, d4);
            for (std::size_t j = 0; j < n_; ++j)
                state[j] += h_ / 6 * (d1[j] + 2 * d2[j] + 2 * d3[j] + d4[j]);
            m_.Confine(state);
            peak = std::max(peak, Current(state, end));
        }
        return peak;
    }

private:
    double Current(std::span<const double> x, const MainsInstant& at) const { return std::fabs(m_.LineCurrent(x, at)); }

    const tModel& m_;
    const std::size_t n_;
    const double h_;
    const MainsSource source_{Umax};
};

CircuitState StateOf(const tModel& m)
{
    CircuitState x{};
    std::copy_n(m.State.begin(), m.StateSize(), x.begin());
    return x;
}

// The model's steps over a stretch: the state before each, its bridge current, and its
// samples as the chart has them.
struct Stretch {
    std::vector<CircuitState> states;
    std::vector<double> currents;
    Period samples;
    double phase = 0;  // of the mains at the first step
    double dFi = 0;
    double leastChoke = INFINITY;
};

Stretch Record(tModel& m, Circuit circuit, const CircuitState& from, double phase, int steps)
{
    Stretch s;
    s.phase = phase;
    std::copy_n(from.begin(), m.StateSize(), m.State.begin());
    const std::optional<int> choke = CircuitOf(circuit).chokeState;
    Mains mains(m, phase);
    s.dFi = mains.dFi;
    s.samples.dt = m.dt;
    const auto count = static_cast<std::size_t>(std::max(steps, 0));
    s.states.reserve(count);
    for (std::vector<double>* v : {&s.currents, &s.samples.source, &s.samples.line, &s.samples.load})
        v->reserve(count);
    for (int k = 0; k < steps; ++k) {
        s.states.push_back(StateOf(m));
        const double u = mains.Next();
        m.Step(u);
        s.currents.push_back(m.Iin);
        s.samples.source.push_back(u);
        s.samples.line.push_back(Sign(u) * m.Iin);
        s.samples.load.push_back(m.Uout);
        if (choke)
            s.leastChoke = std::min(s.leastChoke, m.State[*choke]);
    }
    return s;
}

// The circuit's peak over the pulse of the stretch's sample `peak`, integrated finely from
// the step where the bridge current last stood below the conduction threshold (or the
// stretch's start) to a few steps past it: over a whole pulse the model's steps differ
// most from the circuit at its height, so the fine integration starts before they do.
double FinePeak(const FineCircuit& fine, const Stretch& s, std::size_t peak, double dt)
{
    const double threshold = ConductionThreshold * s.currents[peak];
    std::size_t start = peak;
    while (start > 0 && s.currents[start - 1] > threshold)
        --start;
    if (start > 0)
        --start;
    const double phase = s.phase + static_cast<double>(start) * s.dFi;
    return fine.Peak(s.states[start], phase, static_cast<double>(peak - start + FineSpan) * dt);
}

// The harmonic h of one period of x, from its two halves: in a waveform whose halves are
// opposite, as the line current and the source are, only the odd harmonics remain.
std::complex<double> OddHarmonic(const std::vector<double>& x, int h, const std::vector<std::complex<double>>& turns)
{
    const std::size_t n = x.size(), half = n / 2;
    std::complex<double> sum = 0;
    for (std::size_t k = 0; k < half; ++k)
        sum += (x[k] - x[k + half]) * turns[(static_cast<std::size_t>(h) * k) % n];
    return 2.0 / static_cast<double>(n) * sum;
}

double Percent(double part, double whole)
{
    return 100 * part / whole;
}

// Solves a·s = b for s in place of b, a square and row by row, by Gaussian elimination with
// partial pivoting; false where a is singular.
bool Solve(std::vector<double>& a, std::vector<double>& b)
{
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row)
            if (std::fabs(a[row * n + col]) > std::fabs(a[pivot * n + col]))
                pivot = row;
        if (a[pivot * n + col] == 0)
            return false;
        if (pivot != col) {
            std::swap_ranges(a.begin() + static_cast<std::ptrdiff_t>(col * n), a.begin() + static_cast<std::ptrdiff_t>((col + 1) * n),
                             a.begin() + static_cast<std::ptrdiff_t>(pivot * n));
            std::swap(b[col], b[pivot]);
        }
        for (std::size_t row = col + 1; row < n; ++row) {
            const double factor = a[row * n + col] / a[col * n + col];
            for (std::size_t k = col; k < n; ++k)
                a[row * n + k] -= factor * a[col * n + k];
            b[row] -= factor * b[col];
        }
    }
    for (std::size_t col = n; col-- > 0;) {
        for (std::size_t k = col + 1; k < n; ++k)
            b[col] -= a[col * n + k] * b[k];
        b[col] /= a[col * n + col];
    }
    return true;
}

}  // namespace

double StepHalfPeriod(tModel& model, double phase)
{
    Mains mains(model, phase);
    double most = 0;
    for (int k = StepsPerHalfPeriod(model); k > 0; --k) {
        model.Step(mains.Next());
        most = std::max(most, model.Iin);
    }
    return most;
}

double StateDistance(const tModel& model, const std::vector<double>& a, const std::vector<double>& reference)
{
    double distance = 0, size = 0;
    for (std::size_t j = 0; j < reference.size(); ++j) {
        const double scale = model.VoltsPer(static_cast<int>(j));
        distance = std::max(distance, std::fabs(a[j] - reference[j]) * scale);
        size = std::max(size, std::fabs(reference[j]) * scale);
    }
    return distance / std::max(size, 1e-9);
}

SteadyState FindSteadyState(tModel& model, double phase, const std::vector<double>& guess)
{
    const int n = model.StateSize();
    SteadyState result;
    std::vector<double> x(guess.begin(), guess.begin() + n);
    // The state after one half-period from `from`, and whether the bridge carried any current.
    const auto after = [&](const std::vector<double>& from, bool* carried = nullptr) {
        std::copy(from.begin(), from.end(), model.State.begin());
        const bool any = StepHalfPeriod(model, phase) > 0;
        if (carried)
            *carried = any;
        ++result.iterations;
        return std::vector<double>(model.State.begin(), model.State.begin() + n);
    };
    // Below the mains peak with no choke current the bridge conducts, so the Jacobian sees
    // the charging as well as the discharge.
    const auto restart = [&] {
        x.assign(n, 0.0);
        x[0] = 0.9 * Umax;
    };

    // Converged, one Newton step more takes the state to the run's rounding, so that every
    // start (a neighbouring setting's state or the switch-on's) ends at the same state.
    bool polishing = false;
    std::vector<double> kept;
    double keptResidual = 0;
    for (int iteration = 0; iteration < MaxNewtonIterations; ++iteration) {
        bool carried = true;
        const std::vector<double> y = after(x, &carried);
        result.residual = StateDistance(model, y, x);
        if (result.residual <= PeriodicTolerance) {
            if (polishing && keptResidual < result.residual) {
                result.state = kept;
                result.residual = keptResidual;
                return result;
            }
            if (polishing || !carried || result.residual <= PolishedTolerance) {
                result.state = x;
                return result;
            }
            polishing = true;
            kept = x;
            keptResidual = result.residual;
        }
        if (!carried) {
            restart();
            continue;
        }
        // Newton on F(x) = P(x) - x with a forward-difference Jacobian, each state shifted by a
        // step of its own size in volts; where the Jacobian is singular, a plain repetition.
        std::vector<double> jacobian(static_cast<std::size_t>(n * n)), step(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) {
            std::vector<double> shifted = x;
            const double delta = 1e-7 * std::max(std::fabs(x[j]), Umax / model.VoltsPer(j));
            shifted[j] += delta;
            const std::vector<double> ys = after(shifted);
            for (int i = 0; i < n; ++i)
                jacobian[i * n + j] = (ys[i] - y[i]) / delta - (i == j ? 1.0 : 0.0);
        }
        for (int i = 0; i < n; ++i)
            step[i] = -(y[i] - x[i]);
        if (!Solve(jacobian, step))
            for (int i = 0; i < n; ++i)
                step[i] = y[i] - x[i];
        // Today's states, a capacitor's voltage and a choke's current, are never negative.
        for (int j = 0; j < n; ++j)
            x[j] = std::max(0.0, x[j] + step[j]);
    }
    // Where Newton keeps jumping between the pieces of a kink, plain repetition still gets there.
    for (int k = 0; k < 50 * MaxSettlingHalfPeriods && result.residual > PeriodicTolerance; ++k) {
        const std::vector<double> y = after(x);
        result.residual = StateDistance(model, y, x);
        if (result.residual > PeriodicTolerance)
            x = y;
    }
    result.state = x;
    return result;
}

Figures PeriodFigures(const Period& period, double rload, double linePeak)
{
    Figures f;
    const std::size_t n = period.load.size();
    const double count = static_cast<double>(n);
    double sumU = 0, sumU2 = 0, sumI2 = 0, sumS2 = 0, sumP = 0, samplePeak = 0;
    f.uoutMin = period.load[0];
    f.uoutMax = period.load[0];
    for (std::size_t k = 0; k < n; ++k) {
        const double u = period.load[k], i = period.line[k], s = period.source[k];
        sumU += u;
        sumU2 += u * u;
        sumI2 += i * i;
        sumS2 += s * s;
        sumP += s * i;
        samplePeak = std::max(samplePeak, std::fabs(i));
        f.uoutMin = std::min(f.uoutMin, u);
        f.uoutMax = std::max(f.uoutMax, u);
    }
    f.uoutAvg = sumU / count;
    f.uoutRms = std::sqrt(sumU2 / count);
    f.uoutRipplePp = f.uoutMax - f.uoutMin;
    double alternating = 0;
    for (const double u : period.load)
        alternating += (u - f.uoutAvg) * (u - f.uoutAvg);
    f.rippleFactor = std::sqrt(alternating / count) / f.uoutAvg;
    f.iloadAvg = f.uoutAvg / rload;

    f.ilineRms = std::sqrt(sumI2 / count);
    f.ilinePeak = std::isnan(linePeak) ? samplePeak : linePeak;
    f.crestFactor = f.ilinePeak / f.ilineRms;
    const auto conducting = std::count_if(period.line.begin(), period.line.end(), [&](double i) {
        return std::fabs(i) > ConductionThreshold * f.ilinePeak;
    });
    f.conductionDeg = 180.0 * static_cast<double>(conducting) / count;

    // e^(-2πij/n) for every j, by turning one step at a time.
    std::vector<std::complex<double>> turns(n);
    const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / count);
    turns[0] = 1;
    for (std::size_t j = 1; j < n; ++j)
        turns[j] = j % 64 == 0 ? std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(j) / count)
                               : turns[j - 1] * turn;
    const std::complex<double> current1 = OddHarmonic(period.line, 1, turns);
    double higher = 0;
    for (int h = 3; h <= MaxHarmonic; h += 2)
        higher += std::norm(OddHarmonic(period.line, h, turns));
    f.thdPercent = Percent(std::sqrt(higher), std::abs(current1));
    const std::complex<double> source1 = OddHarmonic(period.source, 1, turns);
    f.displacementFactor = std::cos(std::arg(current1) - std::arg(source1));

    f.pinW = sumP / count;
    f.powerFactor = f.pinW / (std::sqrt(sumS2 / count) * f.ilineRms);
    f.ploadW = sumU2 / count / rload;
    f.efficiencyPercent = Percent(f.ploadW, f.pinW);
    return f;
}

namespace {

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
    Mains mains(m, phase);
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

    const double r1 = m.R[1], rload = m.R[2], c1 = m.C[1];
    result.c1UF = c1 * 1e6;
    result.r1Ohm = r1;
    result.rloadOhm = rload;
    Estimates& e = result.approx;
    if (p.circuit == Circuit::Capacitor) {
        // Ud = Um - drop - ΔU/2 with ΔU = Ud / (2 f C1 Rн), solved for Ud.
        const double perVolt = 1 / (2 * Run::Freq * c1 * rload);
        e.uoutAvg = (Umax - tCRect::BridgeDrop) / (1 + perVolt / 2);
        e.uoutRipplePp = e.uoutAvg * perVolt;
    } else {
        result.l1MH = m.L[1] * 1000;
        e.uoutAvg = 2 * Umax / std::numbers::pi * rload / (rload + r1);
        e.rippleFactor = std::numbers::sqrt2 / (12 * Omega * Omega * m.L[1] * c1);
        e.l1CriticalMH = rload / (3 * Omega) * 1000;
    }
    return result;
}

const FigureRow* FigureOf(const RuleRow& rule)
{
    const std::string_view key(rule.key);
    for (const FigureRow& f : FigureRows)
        if (key.starts_with("approx_") && key.substr(7) == f.key)
            return &f;
    return nullptr;
}

std::string AppliesKey(const RuleRow& rule)
{
    const FigureRow* f = FigureOf(rule);
    return f ? std::string("applies_") + f->key : std::string();
}

double LcFactor(const Measurement& m)
{
    return 12 * Omega * Omega * (m.l1MH / 1000) * (m.c1UF / 1e6);
}

bool AssumptionHolds(Assumption a, const Measurement& m)
{
    switch (a) {
    case Assumption::None:
        return true;
    case Assumption::SmallRipple:
        return m.exact.uoutAvg > 0 && m.exact.uoutRipplePp <= SmallRippleShare * m.exact.uoutAvg;
    case Assumption::SmallR1:
        return m.r1Ohm <= SmallR1Share * m.rloadOhm;
    case Assumption::ChokeContinuous:
        return m.chokeContinuous;
    case Assumption::LcSuppresses:
        return LcFactor(m) >= LcSuppressionLeast;
    }
    return false;
}

std::vector<Assumption> FailingAssumptions(const RuleRow& rule, const Measurement& m)
{
    std::vector<Assumption> failing;
    for (const Assumption a : rule.assumes)
        if (a != Assumption::None && !AssumptionHolds(a, m))
            failing.push_back(a);
    return failing;
}

std::string WithUnit(Lang lang, std::string number, std::optional<Msg> unit)
{
    // No space before a degree sign, as print sets "25°".
    const std::string_view text = unit ? Text(lang, *unit) : "";
    return text.empty() ? number : number + (text.starts_with("°") ? "" : " ") + std::string(text);
}

std::string FigureText(Lang lang, double value, const FigureRow& f, std::string_view sep, bool withUnit)
{
    if (value == 0 && f.zeroText)
        return std::string(Text(lang, *f.zeroText));
    const std::string number = FormatFixed(std::isinf(value) ? MaxSettlingMs : value, f.decimals, sep);
    std::string text = std::isinf(value) ? Text(lang, Msg::MoreThan, {number}) : number;
    return withUnit ? WithUnit(lang, std::move(text), f.shownUnit) : text;
}

namespace {

const AssumptionRow& AssumptionOf(Assumption a)
{
    return *std::find_if(std::begin(AssumptionRows), std::end(AssumptionRows),
                         [a](const AssumptionRow& row) { return row.which == a; });
}

// What a rule assumes, with the thresholds: its cells' tooltip.
// A rule's formula, the series resistance written as the circuit's slider names it.
std::string FormulaText(Lang lang, const RuleRow& rule)
{
    return Text(lang, rule.formula, {SymbolOf(lang, SliderOf(Input::R1), rule.circuit)});
}

std::string RuleTip(const RuleRow& rule, Lang lang, std::string_view sep)
{
    std::string conditions;
    for (const Assumption a : rule.assumes) {
        if (a == Assumption::None)
            continue;
        const AssumptionRow& row = AssumptionOf(a);
        const std::string threshold =
            std::isnan(row.threshold) ? std::string() : WithUnit(lang, FormatFixed(row.threshold, 0, sep), row.thresholdUnit);
        conditions += (conditions.empty() ? "" : "; ") + Text(lang, row.condition, {threshold});
    }
    return conditions.empty() ? std::string() : Text(lang, Msg::RuleAssumes, {conditions});
}

}  // namespace

std::vector<PanelRow> PanelRows(const Measurement& m, const Measurement* reference, Lang lang, std::string_view sep)
{
    const auto withUnit = [lang](std::string number, std::optional<Msg> unit) { return WithUnit(lang, std::move(number), unit); };
    const auto shown = [&](double value, const FigureRow& f) { return FigureText(lang, value, f, sep, true); };
    std::vector<PanelRow> rows;
    for (const FigureRow& f : FigureRows) {
        PanelRow row;
        row.name = Text(lang, f.name);
        const double exact = m.exact.*f.exact;
        row.value = shown(exact, f);
        if (reference) {
            const double pinned = reference->exact.*f.exact;
            row.reference = shown(pinned, f);
            // "More than 2000 ms" less a figure has no value to show.
            if (!std::isinf(exact) && !std::isinf(pinned))
                row.change = withUnit(SignedFixed(exact - pinned, f.decimals, sep), f.shownUnit);
        }
        for (const RuleRow& r : RuleRows) {
            if (r.circuit != m.circuit || std::string_view(r.key) != std::string("approx_") + f.key)
                continue;
            const double approx = m.approx.*r.value;
            if (std::isnan(approx))
                continue;
            row.rule = FormulaText(lang, r) + " = " + withUnit(FormatFixed(approx, f.decimals, sep), f.shownUnit);
            row.difference = SignedFixed(Percent(approx - exact, std::fabs(exact)), 1, sep) + " %";
            // Always the difference, and beside it each assumption that fails here: a rule far
            // off where it does not hold, or near where it should not be, is the lesson.
            std::string failing;
            for (const Assumption a : FailingAssumptions(r, m))
                failing += (failing.empty() ? "" : "; ") + std::string(Text(lang, AssumptionOf(a).fails));
            if (!failing.empty())
                row.difference = Text(lang, Msg::RuleFails, {row.difference, failing});
            row.ruleTip = RuleTip(r, lang, sep);
        }
        rows.push_back(std::move(row));
    }
    if (m.circuit == Circuit::Choke) {
        const double critical = m.approx.l1CriticalMH;
        const bool predicted = m.l1MH > critical;
        const auto kind = [lang](bool continuous) {
            return std::string(Text(lang, continuous ? Msg::Continuous : Msg::Discontinuous));
        };
        const RuleRow& rule = *std::find_if(std::begin(RuleRows), std::end(RuleRows),
                                            [](const RuleRow& r) { return r.value == &Estimates::l1CriticalMH; });
        rows.push_back({.name = std::string(Text(lang, Msg::FigureChokeCurrent)),
                        .value = kind(m.chokeContinuous),
                        .reference = reference ? kind(reference->chokeContinuous) : "",
                        .rule = Text(lang, Msg::ChokeRule,
                                     {FormulaText(lang, rule), FormatFixed(critical, 2, sep),
                                      Text(lang, predicted ? Msg::Above : Msg::Below), kind(predicted)}),
                        .difference = std::string(Text(lang, predicted == m.chokeContinuous ? Msg::Agrees : Msg::Disagrees))});
    }
    return rows;
}

std::vector<PanelColumn> ShownColumns(bool withReference, bool withPredictions)
{
    std::vector<PanelColumn> columns;
    for (const PanelColumn& c : PanelColumns)
        if (c.shownWith == ColumnShown::Always || (withReference && c.shownWith == ColumnShown::WithReference) ||
            (withPredictions && c.shownWith == ColumnShown::WithPredictions))
            columns.push_back(c);
    return columns;
}

std::string PanelText(Lang lang, const std::vector<PanelRow>& rows, const std::string& setting,
                      const std::vector<PanelColumn>& columns)
{
    std::string text = setting;
    const auto line = [&](const auto& cell) {
        text += '\n';
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                text += '\t';
            text += cell(columns[c]);
        }
    };
    line([lang](const PanelColumn& c) { return std::string(Text(lang, c.title)); });
    for (const PanelRow& r : rows)
        line([&r](const PanelColumn& c) { return r.*c.text; });
    return text + '\n';
}
