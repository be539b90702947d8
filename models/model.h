#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <vector>

// The mains at one instant as a circuit's equations take them: each phase's voltage, signed,
// so that a circuit with a line inductance of its own, or a bridge on several phases, sees
// more than the magnitude a single-phase bridge passes on.
struct MainsInstant {
    static constexpr int MaxPhases = 3;
    std::array<double, MaxPhases> u{};
    int phases = 1;
};

// The mains as a source: sines of peak umax, the phases a third of a period apart.
struct MainsSource {
    double umax = 0;
    int phases = 1;
    // The angle of phase k when the first stands at `angle`.
    static double PhaseAngle(double angle, int k) { return angle - k * (2 * std::numbers::pi / 3); }
    MainsInstant At(double angle) const
    {
        MainsInstant m;
        m.phases = phases;
        for (int k = 0; k < phases; ++k)
            m.u[k] = std::sin(PhaseAngle(angle, k)) * umax;
        return m;
    }
};

// The mains at evenly spaced angles, from `angle` on by `step`: each phase's phasor turned by a
// product where a sine would cost as much as a fine step, and set afresh from the angle every
// 64 turns, so that the turns' rounding stays some 1e-14 of the peak.
class MainsWalk {
public:
    MainsWalk(const MainsSource& source, double angle, double step)
        : source_(source), angle_(angle), step_(step), turn_(std::polar(1.0, step))
    {
        Anchor();
    }
    MainsInstant Now() const
    {
        MainsInstant m;
        m.phases = source_.phases;
        for (int k = 0; k < source_.phases; ++k)
            m.u[k] = phasors_[k].imag() * source_.umax;
        return m;
    }
    void Turn()
    {
        if (++turns_ % 64 == 0)
            Anchor();
        else
            for (int k = 0; k < source_.phases; ++k)
                phasors_[k] *= turn_;
    }

private:
    void Anchor()
    {
        for (int k = 0; k < source_.phases; ++k)
            phasors_[k] = std::polar(1.0, MainsSource::PhaseAngle(angle_ + static_cast<double>(turns_) * step_, k));
    }
    MainsSource source_;  // a copy: the walk stays a value the fine loop's compiler sees whole
    double angle_, step_;
    std::complex<double> turn_;
    std::array<std::complex<double>, MainsInstant::MaxPhases> phasors_{};
    long long turns_ = 0;
};

// Base of the rectifier circuit models. Element arrays are one-based (slot 0 is
// never used) so element numbers match the schematic; the state vector is zero-based.
class tModel {
public:
    explicit tModel(double step) : dt(step) {}
    virtual ~tModel() = default;

    tModel(const tModel&) = delete;
    tModel& operator=(const tModel&) = delete;

    std::vector<double> R;      // ohm
    std::vector<double> C;      // farad
    std::vector<double> L;      // henry
    std::vector<double> State;  // integrator state, per model
    const double dt;            // integration step, s
    double Iin = 0.0;           // input current of the last step, A
    double Uin = 0.0;           // source voltage handed to the last step, V
    double Uout = 0.0;          // load voltage of the last step, V

    // Back to rest; element values, dt and the last outputs are kept.
    void Reset();

    double GetR(int index) const { return R[index]; }
    void SetR(int index, double value) { R[index] = value; }
    double GetC(int index) const { return C[index]; }
    void SetC(int index, double value) { C[index] = value; }
    double GetL(int index) const { return L[index]; }
    void SetL(int index, double value) { L[index] = value; }

    // Advances the circuit by dt for source voltage u. The base circuit has nothing to advance.
    virtual void Step(double u);

    // The circuit's own equations, which Step approximates at its steps and a finer integration
    // follows to check them: over a state of StateSize() values (the first of State), its
    // derivative and the line current the mains deliver (signed as the mains), and the state
    // put back within what the circuit can hold after a step of that integration.
    static constexpr int MaxStates = 4;  // room for a line inductance and more beside today's two
    virtual int StateSize() const { return 0; }
    virtual void Derivative(std::span<const double> x, const MainsInstant& mains, std::span<double> dx) const;
    virtual double LineCurrent(std::span<const double> x, const MainsInstant& mains) const;
    virtual void Confine(std::span<double>) const {}
    // The largest line current (its magnitude) over `steps` RK4 steps of h seconds of these
    // equations from x, the mains walked half a step at a time; x is left at the end.
    virtual double FinePeak(std::span<double> x, MainsWalk mains, double h, int steps) const;
    // The shortest time constant of the equations at the present element values, s.
    virtual double FastestTime() const { return dt; }
    // What a state's unit counts for in volts (a current by the voltage it makes across the load),
    // so that states of both kinds compare.
    virtual double VoltsPer(int) const { return 1.0; }
};

// RK4 steps of a model's own equations, each followed by its state confined, on a state of N
// values (0: of x's size, at most tModel::MaxStates). Model names the (final) model class and N
// its size, so that its equations inline and their constants leave the loop; the state and the
// walk are locals, which the loop's stores cannot alias.
template <int N, class Model>
double FineRun(const Model& m, std::span<double> x, MainsWalk mains, double h, int steps)
{
    constexpr std::size_t room = N > 0 ? N : tModel::MaxStates;
    const std::size_t n = N > 0 ? N : x.size();
    using State = std::array<double, room>;
    State k1{}, k2{}, k3{}, k4{}, y{}, state{};
    const std::span<double> s(state.data(), n);
    std::copy_n(x.begin(), n, s.begin());
    const auto moved = [&](const State& d, double step) {
        for (std::size_t j = 0; j < n; ++j)
            y[j] = s[j] + step * d[j];
        return std::span<const double>(y.data(), n);
    };
    const auto slope = [&](State& k) { return std::span<double>(k.data(), n); };
    MainsInstant at = mains.Now();
    double peak = std::fabs(m.LineCurrent(s, at));
    for (int k = 0; k < steps; ++k) {
        mains.Turn();
        const MainsInstant mid = mains.Now();
        mains.Turn();
        const MainsInstant end = mains.Now();
        m.Derivative(s, at, slope(k1));
        m.Derivative(moved(k1, h / 2), mid, slope(k2));
        m.Derivative(moved(k2, h / 2), mid, slope(k3));
        m.Derivative(moved(k3, h), end, slope(k4));
        for (std::size_t j = 0; j < n; ++j)
            s[j] += h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
        m.Confine(s);
        peak = std::max(peak, std::fabs(m.LineCurrent(s, end)));
        at = end;
    }
    std::copy_n(s.begin(), n, x.begin());
    return peak;
}
