// Both circuits over a grid of the settings the controls reach, against the same circuit
// equations integrated finely with the source evaluated at every fine step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <vector>

#include "models/crect.h"
#include "models/lcrect.h"

namespace {

constexpr double Umax = 220 * std::numbers::sqrt2;
constexpr double Omega = 2 * std::numbers::pi * 50;
// RK4 steps of the references, an eighth and a half of the models' steps: ReferenceIsConverged
// shows that halving them changes nothing that matters here.
constexpr double CapacitorRefStep = 2.5e-6;
constexpr double ChokeRefStep = 5e-6;
constexpr int LongRun = 20;         // half-periods; the 3-half-period run is its beginning
constexpr int ShortRun = 3;
constexpr double Bound = 0.025;     // RMS error as a share of the reference's peak
constexpr double Capacitances[] = {0.01, 0.0047, 0.0022, 0.001, 0.00047, 0.00022, 0.0001, 0.000047, 0.000022};

struct Setting {
    double r1 = 0, rload = 0, c1 = 0, phaseDeg = 0;
    double rp = 0, l1 = 0;  // choke circuit only
};

struct Trace {
    std::vector<double> iin, uout, source;  // source: |u| at the time uout stands for
};

double Source(const Setting& s, double t)
{
    return std::sin(s.phaseDeg * std::numbers::pi / 180 + Omega * t) * Umax;
}

// |u| at every half reference step of a long run, shared by the settings of one phase.
struct SourceTable {
    SourceTable(double phaseDeg, double dt, double refStep)
    {
        const int halfSteps = 2 * static_cast<int>(std::lround(LongRun * 0.01 / refStep));
        for (int j = 0; j <= halfSteps; ++j)
            magnitude.push_back(std::fabs(Source({.phaseDeg = phaseDeg}, j * refStep / 2)));
        perStep = 2 * static_cast<int>(std::lround(dt / refStep));
    }
    double At(int step, int halfStep) const { return magnitude[step * perStep + halfStep]; }

    std::vector<double> magnitude;
    int perStep;  // half reference steps per model step
};

// The model as the run drives it: one held source value per step.
template <class Model>
Trace Simulate(Model& m, const Setting& s, int steps)
{
    m.SetC(1, s.c1);
    m.SetR(1, s.r1);
    m.SetR(2, s.rload);
    if constexpr (std::is_same_v<Model, tLCRect>) {
        m.SetR(3, s.rp);
        m.SetL(1, s.l1);
    }
    m.Reset();
    Trace t;
    for (int k = 0; k < steps; ++k) {
        m.Step(Source(s, k * m.dt));
        t.iin.push_back(m.Iin);
        t.uout.push_back(m.Uout);
    }
    return t;
}

// Capacitor circuit by RK4. Like the model, Iin is the mean bridge current over the step
// and Uout the voltage at its end.
Trace ReferenceCapacitor(const Setting& s, const SourceTable& u, int steps, double dt)
{
    const int m = u.perStep / 2;
    const double h = dt / m;
    auto bridge = [&](double uc, double a) {
        const double d = a - uc - tCRect::BridgeDrop;
        return d > 0 ? d / s.r1 : 0.0;
    };
    auto f = [&](double uc, double a) { return (bridge(uc, a) - uc / s.rload) / s.c1; };
    Trace out;
    double uc = 0;
    for (int k = 0; k < steps; ++k) {
        double charge = 0;
        for (int j = 0; j < m; ++j) {
            const double a0 = u.At(k, 2 * j), aMid = u.At(k, 2 * j + 1), a1 = u.At(k, 2 * j + 2);
            const double k1 = f(uc, a0), k2 = f(uc + h / 2 * k1, aMid);
            const double k3 = f(uc + h / 2 * k2, aMid), k4 = f(uc + h * k3, a1);
            const double next = uc + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
            charge += h / 2 * (bridge(uc, a0) + bridge(next, a1));
            uc = next;
        }
        out.iin.push_back(charge / dt);
        out.uout.push_back(uc);
        out.source.push_back(u.At(k + 1, 0));
    }
    return out;
}

// Choke circuit by RK4, the choke current held at zero as the bridge cannot reverse it.
// Like the model, every output stands for the start of its step.
Trace ReferenceChoke(const Setting& s, const SourceTable& u, int steps, double dt)
{
    const int m = u.perStep / 2;
    const double h = dt / m;
    const double inductance = s.l1 + tLCRect::ExtraInductance;
    const double share = s.rload / (s.rload + s.rp);
    struct Rate {
        double uc, il;
    };
    auto f = [&](double uc, double il, double a) {
        il = std::max(il, 0.0);
        const double ud = a > il * s.r1 ? a - il * s.r1 : 0.0;
        const double g = share * (uc + il * s.rp);
        const double dil = (ud - g) / inductance;
        return Rate{(il - g / s.rload) / s.c1, il <= 0 && dil < 0 ? 0.0 : dil};
    };
    Trace out;
    double uc = 0, il = 0;
    for (int k = 0; k < steps; ++k) {
        const double a = u.At(k, 0);
        out.iin.push_back(a > il * s.r1 ? il : a / s.r1);
        out.uout.push_back(share * (uc + il * s.rp));
        out.source.push_back(a);
        for (int j = 0; j < m; ++j) {
            const double a0 = u.At(k, 2 * j), aMid = u.At(k, 2 * j + 1), a1 = u.At(k, 2 * j + 2);
            const Rate k1 = f(uc, il, a0);
            const Rate k2 = f(uc + h / 2 * k1.uc, il + h / 2 * k1.il, aMid);
            const Rate k3 = f(uc + h / 2 * k2.uc, il + h / 2 * k2.il, aMid);
            const Rate k4 = f(uc + h * k3.uc, il + h * k3.il, a1);
            uc += h / 6 * (k1.uc + 2 * k2.uc + 2 * k3.uc + k4.uc);
            il = std::max(il + h / 6 * (k1.il + 2 * k2.il + 2 * k3.il + k4.il), 0.0);
        }
    }
    return out;
}

double Peak(const std::vector<double>& v, int n)
{
    double p = 0;
    for (int k = 0; k < n; ++k)
        p = std::max(p, std::fabs(v[k]));
    return p;
}

// RMS difference over the first n samples, as a share of the reference's peak.
double RmsError(const std::vector<double>& model, const std::vector<double>& ref, int n)
{
    double sum = 0;
    for (int k = 0; k < n; ++k)
        sum += (model[k] - ref[k]) * (model[k] - ref[k]);
    return std::sqrt(sum / n) / Peak(ref, n);
}

// Steps where the current jumps by more than 2 % of its peak one way and straight back: a
// current that flips between zero and a spike from step to step has one every step.
int Reversals(const std::vector<double>& v, double peak)
{
    int count = 0;
    for (std::size_t k = 1; k + 1 < v.size(); ++k) {
        const double before = v[k] - v[k - 1], after = v[k + 1] - v[k];
        count += before * after < 0 && std::min(std::fabs(before), std::fabs(after)) > 0.02 * peak;
    }
    return count;
}

struct Summary {
    int points = 0, subStepped = 0, largestN = 1;
    double worst = 0;
    Setting worstAt{};

    void Print(const char* circuit) const
    {
        std::cout << circuit << ": " << subStepped << " of " << points << " settings sub-stepped, largest n "
                  << largestN << ", worst RMS error " << worst * 100 << " % at R1 " << worstAt.r1 << " Rн "
                  << worstAt.rload << " C1 " << worstAt.c1 * 1e6 << " Rп " << worstAt.rp << " L1 " << worstAt.l1 * 1e3
                  << " phase " << worstAt.phaseDeg << "\n";
    }
};

// Checks one setting over both run lengths and adds it to the summary.
void Check(const Setting& s, int n, const Trace& model, const Trace& ref, double bound, Summary& summary)
{
    SCOPED_TRACE(testing::Message() << "R1 " << s.r1 << " Rн " << s.rload << " C1 " << s.c1 * 1e6 << " uF Rп " << s.rp
                                    << " L1 " << s.l1 * 1e3 << " mH phase " << s.phaseDeg << " n " << n);
    const int stepsPerHalfPeriod = static_cast<int>(model.iin.size()) / LongRun;
    for (const int halfPeriods : {ShortRun, LongRun}) {
        const int count = halfPeriods * stepsPerHalfPeriod;
        const double iin = RmsError(model.iin, ref.iin, count);
        const double uout = RmsError(model.uout, ref.uout, count);
        EXPECT_LE(iin, bound) << halfPeriods << " half-periods, Iin";
        EXPECT_LE(uout, bound) << halfPeriods << " half-periods, Uout";
        if (std::max(iin, uout) > summary.worst) {
            summary.worst = std::max(iin, uout);
            summary.worstAt = s;
        }
    }
    const double peak = Peak(ref.iin, ref.iin.size());
    // A few at the switch-on kink are not chatter; chatter makes hundreds.
    EXPECT_LE(Reversals(model.iin, peak), Reversals(ref.iin, peak) + 3) << "the current chatters";
    ++summary.points;
    summary.subStepped += n > 1;
    summary.largestN = std::max(summary.largestN, n);
}

// The programs' start-up settings take the single step, whose results other tests pin.
TEST(CircuitAccuracy, DesignedSettingsTakeOneStep)
{
    tCRect capacitor;
    capacitor.SetR(1, 0.5), capacitor.SetR(2, 300), capacitor.SetC(1, 470e-6);
    EXPECT_EQ(capacitor.SubSteps(), 1);
    tLCRect choke;
    choke.SetR(1, 0.5), choke.SetR(2, 300), choke.SetC(1, 470e-6), choke.SetR(3, 0.01), choke.SetL(1, 1e-4);
    EXPECT_EQ(choke.SubSteps(), 1);
}

// A reference at half its step agrees within 0.2 % of the peak.
template <class Reference>
void ExpectConverged(const Setting& s, Reference reference, double dt, double refStep, int steps)
{
    const Trace coarse = reference(s, SourceTable(s.phaseDeg, dt, refStep), steps, dt);
    const Trace fine = reference(s, SourceTable(s.phaseDeg, dt, refStep / 2), steps, dt);
    EXPECT_LE(RmsError(coarse.iin, fine.iin, steps), 0.002) << s.r1 << " " << s.rload;
    EXPECT_LE(RmsError(coarse.uout, fine.uout, steps), 0.002) << s.r1 << " " << s.rload;
}

// The stiffest and the most ringing settings of the grids.
TEST(CircuitAccuracy, ReferenceIsConverged)
{
    for (const Setting& s : {Setting{0.2, 1000, 22e-6, 90}, Setting{0.2, 10, 22e-6, 0}, Setting{0.2, 300, 22e-6, 0}})
        ExpectConverged(s, ReferenceCapacitor, tCRect().dt, CapacitorRefStep, LongRun * 500);
    for (const Setting& s : {Setting{50, 300, 22e-6, 0, 0.01, 1e-4}, Setting{0.2, 1000, 1e-3, 90, 0, 1e-4},
                             Setting{0.2, 10, 1e-4, 90, 1, 1e-4}})
        ExpectConverged(s, ReferenceChoke, tLCRect().dt, ChokeRefStep, LongRun * 1000);
}

TEST(CircuitAccuracy, CapacitorFilterFollowsTheCircuitEverywhere)
{
    Summary summary;
    tCRect model;
    const int steps = LongRun * 500;
    for (const double phase : {0.0, 45.0, -45.0, 90.0}) {
        const SourceTable u(phase, model.dt, CapacitorRefStep);
        for (const double r1 : {0.2, 0.3, 0.5, 2.0, 50.0})
            for (const double rload : {10.0, 300.0, 1000.0})
                for (const double c1 : Capacitances) {
                    const Setting s{r1, rload, c1, phase};
                    const Trace m = Simulate(model, s, steps);
                    const Trace ref = ReferenceCapacitor(s, u, steps, model.dt);
                    // Where R1 C1 is well below a step the bridge current rises within one step;
                    // with the source held over the step that front lands up to a step late.
                    const double bound = r1 * c1 < 0.35 * model.dt ? 0.031 : Bound;
                    Check(s, model.SubSteps(), m, ref, bound, summary);
                    // The capacitor never rises above what the source less the bridge drop
                    // allows by more than the circuit does.
                    double excess = 0, refExcess = 0;
                    for (int k = 0; k < steps; ++k) {
                        const double limit = ref.source[k] - tCRect::BridgeDrop;
                        excess = std::max(excess, m.uout[k] - limit);
                        refExcess = std::max(refExcess, ref.uout[k] - limit);
                    }
                    EXPECT_LE(excess, std::max(refExcess, 0.0) + 0.01 * Umax) << "R1 " << r1 << " C1 " << c1;
                }
    }
    summary.Print("capacitor");
}

TEST(CircuitAccuracy, ChokeFilterFollowsTheCircuitEverywhere)
{
    Summary summary;
    tLCRect model;
    const int steps = LongRun * 1000;
    for (const double phase : {0.0, 90.0}) {
        const SourceTable u(phase, model.dt, ChokeRefStep);
        for (const double r1 : {0.2, 0.5, 5.0, 50.0})
            for (const double l1 : {1e-4, 1e-3, 1e-2})
                for (const double rp : {0.0, 0.01, 0.1, 1.0})
                    for (const double rload : {10.0, 300.0, 1000.0})
                        for (const double c1 : Capacitances) {
                            const Setting s{r1, rload, c1, phase, rp, l1};
                            const Trace m = Simulate(model, s, steps);
                            Check(s, model.SubSteps(), m, ReferenceChoke(s, u, steps, model.dt), Bound, summary);
                        }
    }
    summary.Print("choke");
}

// The wider ranges a menu choice gives: L1 up to 100 mH and Rн down to 2 ohms, so that the
// choke current's continuous regime lies within reach.
TEST(CircuitAccuracy, WiderRangesFollowTheCircuit)
{
    Summary capacitorSummary;
    tCRect capacitor;
    for (const double phase : {0.0, 90.0}) {
        const SourceTable u(phase, capacitor.dt, CapacitorRefStep);
        for (const double r1 : {0.2, 0.5, 2.0, 50.0})
            for (const double rload : {2.0, 5.0})
                for (const double c1 : Capacitances) {
                    const Setting s{r1, rload, c1, phase};
                    const Trace m = Simulate(capacitor, s, LongRun * 500);
                    const double bound = r1 * c1 < 0.35 * capacitor.dt ? 0.031 : Bound;
                    Check(s, capacitor.SubSteps(), m, ReferenceCapacitor(s, u, LongRun * 500, capacitor.dt), bound,
                          capacitorSummary);
                }
    }
    capacitorSummary.Print("capacitor, wider ranges");

    Summary chokeSummary;
    tLCRect choke;
    for (const double phase : {0.0, 90.0}) {
        const SourceTable u(phase, choke.dt, ChokeRefStep);
        for (const double r1 : {0.2, 5.0, 50.0})
            for (const double l1 : {1e-2, 3e-2, 1e-1})
                for (const double rp : {0.0, 0.1, 1.0})
                    for (const double rload : {2.0, 5.0, 10.0, 300.0})
                        for (const double c1 : Capacitances) {
                            const Setting s{r1, rload, c1, phase, rp, l1};
                            const Trace m = Simulate(choke, s, LongRun * 1000);
                            Check(s, choke.SubSteps(), m, ReferenceChoke(s, u, LongRun * 1000, choke.dt), Bound, chokeSummary);
                        }
    }
    chokeSummary.Print("choke, wider ranges");
}

}  // namespace
