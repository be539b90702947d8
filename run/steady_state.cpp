#include "run/steady_state.h"

#include <algorithm>
#include <optional>
#include <span>

#include "run/circuits.h"

namespace {

constexpr int MaxNewtonIterations = 30;
constexpr double PolishedTolerance = 1e-12;

double Sign(double v)
{
    return v < 0 ? -1.0 : 1.0;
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

double FineCircuit::Peak(CircuitState x, double phase, double span) const
{
    const int steps = static_cast<int>(std::ceil(span / h_));
    return m_.FinePeak(std::span<double>(x.data(), n_), MainsWalk(source_, phase, MainsOmega * h_ / 2), h_, steps);
}

CircuitState StateOf(const tModel& m)
{
    CircuitState x{};
    std::copy_n(m.State.begin(), m.StateSize(), x.begin());
    return x;
}

CircuitState Stretch::StateBefore(std::size_t step) const
{
    CircuitState x{};
    std::copy_n(states.begin() + static_cast<std::ptrdiff_t>(step * stateSize), stateSize, x.begin());
    return x;
}

Stretch Record(tModel& m, Circuit circuit, const CircuitState& from, double phase, int steps)
{
    Stretch s;
    s.phase = phase;
    std::copy_n(from.begin(), m.StateSize(), m.State.begin());
    const std::optional<int> choke = CircuitOf(circuit).chokeState;
    SteppedMains mains(m, phase);
    s.dFi = mains.dFi;
    s.samples.dt = m.dt;
    const auto count = static_cast<std::size_t>(std::max(steps, 0));
    s.stateSize = static_cast<std::size_t>(m.StateSize());
    s.states.reserve(count * s.stateSize);
    for (std::vector<double>* v : {&s.currents, &s.samples.source, &s.samples.line, &s.samples.load})
        v->reserve(count);
    for (int k = 0; k < steps; ++k) {
        for (std::size_t j = 0; j < s.stateSize; ++j)
            s.states.push_back(m.State[j]);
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
    return fine.Peak(s.StateBefore(start), phase, static_cast<double>(peak - start + FineSpan) * dt);
}

double StepHalfPeriod(tModel& model, double phase)
{
    SteppedMains mains(model, phase);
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
        x[0] = 0.9 * MainsPeak;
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
            const double delta = 1e-7 * std::max(std::fabs(x[j]), MainsPeak / model.VoltsPer(j));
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
