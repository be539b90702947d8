#pragma once

#include <array>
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
    MainsInstant At(double angle) const;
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
    // The shortest time constant of the equations at the present element values, s.
    virtual double FastestTime() const { return dt; }
    // What a state's unit counts for in volts (a current by the voltage it makes across the load),
    // so that states of both kinds compare.
    virtual double VoltsPer(int) const { return 1.0; }
};
