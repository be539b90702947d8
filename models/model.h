#pragma once

#include <array>
#include <cmath>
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

class tModel;

// One RK4 step of a model's own equations, then its state confined, on a state of at most
// tModel::MaxStates values; Model names the (final) model class, so that its derivative inlines.
template <class Model>
void Rk4Step(const Model& m, std::span<double> x, double h, const MainsInstant& start, const MainsInstant& mid,
             const MainsInstant& end);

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
    // One RK4 step of h seconds of these equations, the mains at its start, middle and end.
    virtual void FineStep(std::span<double> x, double h, const MainsInstant& start, const MainsInstant& mid,
                          const MainsInstant& end) const;
    // The shortest time constant of the equations at the present element values, s.
    virtual double FastestTime() const { return dt; }
    // What a state's unit counts for in volts (a current by the voltage it makes across the load),
    // so that states of both kinds compare.
    virtual double VoltsPer(int) const { return 1.0; }
};

template <class Model>
void Rk4Step(const Model& m, std::span<double> x, double h, const MainsInstant& start, const MainsInstant& mid,
             const MainsInstant& end)
{
    const std::size_t n = x.size();
    std::array<double, tModel::MaxStates> k1{}, k2{}, k3{}, k4{}, y{};
    const auto moved = [&](const std::array<double, tModel::MaxStates>& d, double step) {
        for (std::size_t j = 0; j < n; ++j)
            y[j] = x[j] + step * d[j];
        return std::span<const double>(y.data(), n);
    };
    m.Derivative(x, start, std::span<double>(k1.data(), n));
    m.Derivative(moved(k1, h / 2), mid, std::span<double>(k2.data(), n));
    m.Derivative(moved(k2, h / 2), mid, std::span<double>(k3.data(), n));
    m.Derivative(moved(k3, h), end, std::span<double>(k4.data(), n));
    for (std::size_t j = 0; j < n; ++j)
        x[j] += h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
    m.Confine(x);
}
