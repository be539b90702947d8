// What a run costs beside the bare arithmetic it performs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "models/crect.h"
#include "models/lcrect.h"
#include "run/measure.h"
#include "run/dependence.h"
#include "run/run.h"

namespace {

constexpr int HalfPeriods = Run::MaxHalfPeriods;

// A run state at the longest sweep.
struct Longest {
    explicit Longest(const Positions& p) : model(MakeModel(p.circuit))
    {
        run.StartUp(p);
        run.SweepTo(HalfPeriods, p);
    }
    std::unique_ptr<tModel> model;
    Run run{*model, Lang::Ru, ","};
};

void RecalcLongest(benchmark::State& state, const Positions& p)
{
    Longest longest(p);
    Run& run = longest.run;
    for (auto _ : state) {
        run.Restart(p);
        benchmark::DoNotOptimize(run.Series3().StoredY().data());
    }
    state.SetItemsProcessed(state.iterations() * run.stepCount());
}

// The same source and circuit formulas, inlined, into arrays allocated once.
struct Out {
    explicit Out(int n) : i(n), u(n), uo(n) {}
    std::vector<double> i, u, uo;
};

// The bare loop must still compute what the library computes at the designed positions,
// or the ratio between them compares unlike things.
void CheckSameAsRecalc(benchmark::State& state, const Out& out, Circuit circuit)
{
    const Longest longest(DesignedPositions(circuit));
    const Run& run = longest.run;
    if (out.i != run.Series1().StoredY() || out.u != run.Series2().StoredY() || out.uo != run.Series3().StoredY())
        state.SkipWithError("the bare loop no longer computes what Recalc computes");
}

void BareCapacitor(benchmark::State& state)
{
    const double dt = 2e-5, r1 = 0.5, r2 = 300, c1 = 470e-6;
    const double umax = std::sqrt(2.0) * 220, dfi = 2 * std::numbers::pi * 50 * dt;
    const int n = static_cast<int>(std::lround(HalfPeriods / (2.0 * 50 * dt)));
    Out out(n);
    for (auto _ : state) {
        double uc = 0, fi = 0;
        for (int k = 0; k < n; ++k) {
            const double u = std::sin(fi) * umax;
            const double d = std::fabs(u) - uc;
            const double i = d <= 1.4 ? 0.0 : (d - 1.4) / r1;
            uc = uc + dt * (i - uc / r2) / c1;
            out.i[k] = i;
            out.u[k] = u;
            out.uo[k] = uc;
            fi += dfi;
        }
        benchmark::DoNotOptimize(out.uo.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    CheckSameAsRecalc(state, out, Circuit::Capacitor);
}

void BareChoke(benchmark::State& state)
{
    const double dt = 1e-5, r1 = 0.5, r2 = 300, r3 = 0.01, c1 = 470e-6, l1 = 1e-4;
    const double umax = std::sqrt(2.0) * 220, dfi = 2 * std::numbers::pi * 50 * dt;
    const int n = static_cast<int>(std::lround(HalfPeriods / (2.0 * 50 * dt)));
    Out out(n);
    for (auto _ : state) {
        double uc = 0, il = 0, fi = 0;
        for (int k = 0; k < n; ++k) {
            const double u = std::sin(fi) * umax;
            const double a = std::fabs(u);
            double i, ud;
            if (a > il * r1) {
                i = il;
                ud = a - il * r1;
            } else {
                i = a / r1;
                ud = 0;
            }
            const double g = r2 / (r2 + r3) * (uc + il * r3);
            const double ucNew = uc + dt * (il - g / r2) / c1;
            double ilNew = il + (ud - g) * dt / (l1 + 1e-6);
            if (ilNew < 0)
                ilNew = 0;
            uc = ucNew;
            il = ilNew;
            out.i[k] = i;
            out.u[k] = u;
            out.uo[k] = g;
            fi += dfi;
        }
        benchmark::DoNotOptimize(out.uo.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    CheckSameAsRecalc(state, out, Circuit::Choke);
}

void RecalcCapacitor(benchmark::State& state)
{
    RecalcLongest(state, DesignedPositions(Circuit::Capacitor));
}

void RecalcChoke(benchmark::State& state)
{
    RecalcLongest(state, DesignedPositions(Circuit::Choke));
}

// The settings that take the most sub-steps: R1 0.2 ohm, C1 22 uF, and for the capacitor
// filter Rн 10 ohm (five sub-steps); every sub-stepped choke setting takes two.
void RecalcCapacitorWorst(benchmark::State& state)
{
    Positions p = DesignedPositions(Circuit::Capacitor);
    p.R1 = 2, p.R2 = 10, p.CF = 8;
    RecalcLongest(state, p);
}

void RecalcChokeWorst(benchmark::State& state)
{
    Positions p = DesignedPositions(Circuit::Choke);
    p.R1 = 2, p.CF = 8;
    RecalcLongest(state, p);
}

// The measurements of a setting: the steady state, its figures and the settling run.
void MeasureAt(benchmark::State& state, const Positions& p)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Measure(p).exact.settlingMs);
}

// A figure against R1: every figure at 25 points of R1 over its range, the rest as designed.
void DependenceR1(benchmark::State& state, Circuit circuit)
{
    const DependenceAxis axis = *DependenceAxisOf("r1", DesignedPositions(circuit));
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureDependence(axis).back().exact.settlingMs);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(axis.points.size()));
}

// The most expensive settings found over the grid of the accuracy test: a large R1 before
// 10000 uF, which has not settled when the settling run stops at 2 s.
Positions SlowestSettling(Circuit circuit)
{
    Positions p = DesignedPositions(circuit);
    p.R1 = 500, p.CF = 0;
    if (circuit == Circuit::Choke)
        p.R3 = 10, p.L1 = 1, p.Fi0 = 90, p.R2 = 300;
    else
        p.Fi0 = -45, p.R2 = 1000;
    return p;
}

BENCHMARK(RecalcCapacitor)->Name("Recalc/capacitor")->Unit(benchmark::kMicrosecond);
BENCHMARK(RecalcChoke)->Name("Recalc/choke")->Unit(benchmark::kMicrosecond);
BENCHMARK(RecalcCapacitorWorst)->Name("Recalc/capacitor/worst")->Unit(benchmark::kMicrosecond);
BENCHMARK(RecalcChokeWorst)->Name("Recalc/choke/worst")->Unit(benchmark::kMicrosecond);
// A run at the slowest-settling settings, for the cost of a measurement beside a run of its own setting.
BENCHMARK_CAPTURE(RecalcLongest, capacitor, SlowestSettling(Circuit::Capacitor))
    ->Name("Recalc/capacitor/slowest-settling")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RecalcLongest, choke, SlowestSettling(Circuit::Choke))
    ->Name("Recalc/choke/slowest-settling")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MeasureAt, capacitor, DesignedPositions(Circuit::Capacitor))
    ->Name("Measure/capacitor")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MeasureAt, choke, DesignedPositions(Circuit::Choke))->Name("Measure/choke")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MeasureAt, capacitorWorst, SlowestSettling(Circuit::Capacitor))
    ->Name("Measure/capacitor/worst")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MeasureAt, chokeWorst, SlowestSettling(Circuit::Choke))
    ->Name("Measure/choke/worst")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DependenceR1, capacitor, Circuit::Capacitor)->Name("Sweep/capacitor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DependenceR1, choke, Circuit::Choke)->Name("Sweep/choke")->Unit(benchmark::kMillisecond);
BENCHMARK(BareCapacitor)->Name("BareLoop/capacitor")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareChoke)->Name("BareLoop/choke")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
