// The measurements: the steady state over a grid of the settings the controls reach, the
// figures of known waveforms, settling, and the limits a student can check by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <string_view>
#include <vector>

#include "models/crect.h"
#include "run/csv.h"
#include "run/measure.h"
#include "run/run.h"

namespace {

std::string Describe(const Positions& p)
{
    std::string s = p.circuit == Circuit::Choke ? "choke" : "capacitor";
    for (const SliderParam& slider : Sliders)
        if (slider.In(p.circuit))
            s += std::string(" ") + slider.name + "=" + std::to_string(p.*slider.position);
    return s + " C1=" + CFItemText(p.CF) + "uF";
}

// The accuracy test's grid of both circuits, as slider positions.
std::vector<Positions> Grid()
{
    std::vector<Positions> grid;
    for (const int phase : {0, 45, -45, 90})
        for (const int r1 : {2, 3, 5, 20, 500})
            for (const int rload : {10, 300, 1000})
                for (int cf = 0; cf < static_cast<int>(CValues.size()); ++cf)
                    grid.push_back({.circuit = Circuit::Capacitor, .R1 = r1, .Fi0 = phase, .R2 = rload, .CF = cf});
    for (const int phase : {0, 90})
        for (const int r1 : {2, 5, 50, 500})
            for (const int l1 : {1, 10, 100})
                for (const int rp : {0, 1, 10, 100})
                    for (const int rload : {10, 300, 1000})
                        for (int cf = 0; cf < static_cast<int>(CValues.size()); ++cf)
                            grid.push_back({.circuit = Circuit::Choke, .R1 = r1, .R3 = rp, .L1 = l1, .Fi0 = phase,
                                            .R2 = rload, .CF = cf});
    return grid;
}

// The model at a setting, at the start of a half-period in `state`; returns the start phase.
double Prepare(tModel& model, const Positions& p, const std::vector<double>& state)
{
    const double phase = SetElements(model, p);
    std::copy(state.begin(), state.end(), model.State.begin());
    return phase;
}

TEST(MeasureGrid, SteadyStateRepeatsAfterHalfAPeriodAndFiguresHold)
{
    double worst = 0;
    Positions worstAt;
    for (const Positions& p : Grid()) {
        SCOPED_TRACE(Describe(p));
        const Measurement m = Measure(p);
        const auto model = MakeModel(p.circuit);
        const double phase = Prepare(*model, p, m.steadyState);
        StepHalfPeriod(*model, phase);
        const double residual = StateDistance(*model, model->State, m.steadyState);
        if (residual > worst) {
            worst = residual;
            worstAt = p;
        }
        ASSERT_LE(residual, PeriodicTolerance);

        const Figures& f = m.exact;
        for (const FigureRow& row : FigureRows) {
            if (row.exact != &Figures::settlingMs) {
                ASSERT_TRUE(std::isfinite(f.*row.exact)) << row.key;
            }
        }
        EXPECT_LE(f.uoutMin, f.uoutAvg);
        EXPECT_LE(f.uoutAvg, f.uoutMax);
        EXPECT_GT(f.conductionDeg, 0);
        EXPECT_LE(f.conductionDeg, 180);
        EXPECT_GT(f.powerFactor, 0);
        EXPECT_LE(f.powerFactor, 1 + 1e-9);
        EXPECT_LE(f.powerFactor, std::fabs(f.displacementFactor) + 1e-9);  // distortion only lowers it
        EXPECT_GE(f.crestFactor, std::numbers::sqrt2 * 0.99);
        EXPECT_GE(f.inrushPeakA, f.ilinePeak);
        EXPECT_GT(f.settlingMs, -1);
    }
    std::cout << "worst periodicity residual " << worst << " at " << Describe(worstAt) << "\n";
}

// Plain repetition of the half-period from the switch-on state, where it settles within a
// few seconds of mains, lands where Newton did.
TEST(MeasureGrid, SteadyStateEqualsLongRun)
{
    constexpr int Longest = 400;
    int compared = 0;
    for (const Positions& p : Grid()) {
        if (p.Fi0 != 0)
            continue;  // the phase only shifts where the half-periods start
        SCOPED_TRACE(Describe(p));
        const Measurement m = Measure(p);
        const auto model = MakeModel(p.circuit);
        const double phase = Prepare(*model, p, {0.0, 0.0});
        model->Reset();
        std::vector<double> before;
        int k = 0;
        for (; k < Longest; ++k) {
            before = model->State;
            StepHalfPeriod(*model, phase);
            if (StateDistance(*model, model->State, before) < 1e-11)
                break;
        }
        if (k == Longest)
            continue;
        ++compared;
        // Newton stops within 1e-6 of periodic; on a slow decay that is up to a hundred times
        // as far from the fixed point.
        EXPECT_LE(StateDistance(*model, model->State, m.steadyState), 1e-4);
    }
    std::cout << compared << " settings settled by repetition and compared\n";
    EXPECT_GT(compared, 500);
}

// One period of n samples of known waveforms.
Period Waveforms(int n, double (*line)(double), double (*load)(double))
{
    Period p;
    p.dt = 0.02 / n;
    for (int k = 0; k < n; ++k) {
        const double angle = 2 * std::numbers::pi * k / n;
        p.source.push_back(311 * std::sin(angle));
        p.line.push_back(line(angle));
        p.load.push_back(load(angle));
    }
    return p;
}

TEST(PeriodFigures, KnownWaveforms)
{
    constexpr double Pi = std::numbers::pi;
    // A resistive load across the mains: a sine in phase.
    const Figures sine = PeriodFigures(Waveforms(1000, [](double a) { return 2 * std::sin(a); },
                                                 [](double a) { return 311 * std::fabs(std::sin(a)); }),
                                       155.5);
    EXPECT_NEAR(sine.thdPercent, 0, 1e-9);
    EXPECT_NEAR(sine.displacementFactor, 1, 1e-12);
    EXPECT_NEAR(sine.powerFactor, 1, 1e-12);
    EXPECT_NEAR(sine.crestFactor, std::numbers::sqrt2, 1e-9);
    EXPECT_NEAR(sine.conductionDeg, 180, 0.5);
    EXPECT_NEAR(sine.uoutAvg, 2 * 311 / Pi, 1e-3);                       // the full-wave average
    EXPECT_NEAR(sine.rippleFactor, std::sqrt(Pi * Pi / 8 - 1), 1e-4);    // 0.483 of a bare bridge
    EXPECT_NEAR(sine.iloadAvg, sine.uoutAvg / 155.5, 1e-12);

    // A sine lagging by 30°: displacement and power factor both cos 30°.
    const Figures lagging = PeriodFigures(Waveforms(1000, [](double a) { return std::sin(a - Pi / 6); },
                                                    [](double) { return 100.0; }),
                                          100);
    EXPECT_NEAR(lagging.displacementFactor, std::cos(Pi / 6), 1e-12);
    EXPECT_NEAR(lagging.powerFactor, std::cos(Pi / 6), 1e-9);
    EXPECT_NEAR(lagging.uoutRipplePp, 0, 1e-12);
    EXPECT_NEAR(lagging.efficiencyPercent, 100 * 100.0 / (311 / std::numbers::sqrt2 * std::cos(Pi / 6) / std::numbers::sqrt2), 1e-6);

    // A square wave: odd harmonics 1/h up to the 39th, power factor 2√2/π, crest factor 1.
    const Figures square = PeriodFigures(Waveforms(1000, [](double a) { return a < Pi ? 1.0 : -1.0; },
                                                   [](double) { return 100.0; }),
                                         100);
    double harmonics = 0;
    for (int h = 3; h <= 39; h += 2)
        harmonics += 1.0 / (h * h);
    EXPECT_NEAR(square.thdPercent, 100 * std::sqrt(harmonics), 0.05);
    EXPECT_NEAR(square.powerFactor, 2 * std::numbers::sqrt2 / Pi, 1e-4);
    EXPECT_NEAR(square.crestFactor, 1, 1e-12);
    EXPECT_NEAR(square.displacementFactor, 1, 1e-5);

    // A finer peak than the samples show replaces theirs.
    const Figures finer = PeriodFigures(Waveforms(1000, [](double a) { return std::sin(a); },
                                                  [](double) { return 1.0; }),
                                        1, 2.0);
    EXPECT_EQ(finer.ilinePeak, 2.0);
    EXPECT_NEAR(finer.crestFactor, 2 * std::numbers::sqrt2, 1e-9);
}

TEST(Settling, FirstHalfPeriodFromWhichOnMeansStayInTheBand)
{
    struct Case {
        std::vector<double> means;
        int settled;
    };
    const Case cases[] = {
        {{100, 100, 100}, 0},
        {{50, 90, 98, 99, 100}, 2},        // 98 is inside 2 % of 99.9, 97.9 would not be
        {{50, 99, 90, 99.5, 100}, 3},      // back out of the band once: counted from after it
        {{50, 70, 80, 90}, -1},            // still outside at the end
        {{101, 102.5, 100}, 2},            // above the band counts as outside too
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettledFrom(c.means, 99.9), c.settled) << ::testing::PrintToString(c.means);
}

// What a student can check by hand.
TEST(MeasureLimits, TextbookCases)
{
    Positions p = DesignedPositions(Circuit::Capacitor);

    // A large capacitor at a light load: the ripple is Id/(2fC1) but for the part of the
    // half-period in which the bridge conducts, when the capacitor does not discharge.
    p.R1 = 2;
    p.CF = 0;
    p.R2 = 1000;
    Measurement m = Measure(p);
    EXPECT_LT(m.exact.uoutRipplePp, m.approx.uoutRipplePp);
    EXPECT_NEAR(m.exact.uoutRipplePp / m.approx.uoutRipplePp, 1, 0.07);
    EXPECT_NEAR(m.exact.uoutRipplePp, m.approx.uoutRipplePp * (1 - m.exact.conductionDeg / 180), 0.01 * m.exact.uoutRipplePp);
    EXPECT_NEAR(m.exact.uoutAvg, m.approx.uoutAvg, 0.01 * m.approx.uoutAvg);

    // A large R1 before a small capacitor: the line current follows the source, as into a resistor.
    p = DesignedPositions(Circuit::Capacitor);
    p.R1 = 500;
    p.R2 = 10;
    p.CF = 8;
    m = Measure(p);
    EXPECT_GT(m.exact.powerFactor, 0.999);
    EXPECT_LT(m.exact.thdPercent, 1);
    EXPECT_GT(m.exact.displacementFactor, 0.999);

    // Switched on at the crest with an empty capacitor: the first instant draws
    // (Um - bridge drop) / R1, far above what a step's mean shows.
    p = DesignedPositions(Circuit::Capacitor);
    p.R1 = 2;
    p.R2 = 1000;
    p.CF = 8;
    p.Fi0 = 90;
    m = Measure(p);
    const double first = (std::sqrt(2.0) * Run::Urms - tCRect::BridgeDrop) / 0.2;
    EXPECT_NEAR(m.exact.inrushPeakA, first, 0.001 * first);

    // Even the largest choke at the heaviest load stays below the critical inductance, and the
    // choke current does stop, as the rule says; but it flows much longer than with the smallest.
    p = DesignedPositions(Circuit::Choke);
    p.R2 = 10;
    p.CF = 0;
    p.L1 = 100;
    const Measurement large = Measure(p);
    p.L1 = 1;
    const Measurement small = Measure(p);
    for (const Measurement& choke : {large, small}) {
        EXPECT_LT(choke.l1MH, choke.approx.l1CriticalMH);
        EXPECT_FALSE(choke.chokeContinuous);
    }
    EXPECT_GT(large.exact.conductionDeg, 150);
    EXPECT_LT(small.exact.conductionDeg, 90);
    // Nearly continuous, the average comes near the bridge's 2Um/π less the drop across R1.
    EXPECT_NEAR(large.exact.uoutAvg, large.approx.uoutAvg, 0.03 * large.approx.uoutAvg);
}

TEST(PanelRows, TextsInTheProgramsFormat)
{
    Measurement m;
    m.circuit = Circuit::Capacitor;
    m.exact.uoutAvg = 299.46;
    m.approx.uoutAvg = 299.12;
    m.exact.uoutRipplePp = 18.28;
    m.approx.uoutRipplePp = 21.214;
    m.exact.settlingMs = INFINITY;
    const std::vector<PanelRow> rows = PanelRows(m, nullptr, Lang::Ru, ",");
    ASSERT_EQ(rows.size(), std::size(FigureRows));
    EXPECT_EQ(rows[0].value, "299,5 В");
    EXPECT_EQ(rows[0].difference, "-0,1 %");
    EXPECT_EQ(rows[4].rule, "Id/(2fC1) = 21,21 В");
    EXPECT_EQ(rows[4].difference, "+16,1 %");
    EXPECT_EQ(rows[5].rule, "");  // no rule of the capacitor filter estimates the ripple factor
    EXPECT_EQ(rows.back().value, "более 2000 мс");

    const std::string text = PanelText(Lang::Ru, rows, "R1 0,5, C1 470 мк");
    EXPECT_TRUE(text.starts_with("R1 0,5, C1 470 мк\nВеличина\tЗначение\tОценка по формуле\tОтличие\n"));
    EXPECT_NE(text.find("Среднее напряжение Ud\t299,5 В\tUm − Uмоста − ΔU/2 = 299,1 В\t-0,1 %\n"), std::string::npos);

    m.circuit = Circuit::Choke;
    m.l1MH = 0.1;
    m.approx.l1CriticalMH = 0.95;
    m.chokeContinuous = true;
    const PanelRow choke = PanelRows(m, nullptr, Lang::Ru, ".").back();
    EXPECT_EQ(choke.value, "непрерывный");
    EXPECT_EQ(choke.rule, "Lкр = Rн/(3ω) = 0.95 мГн, L1 меньше: прерывистый");
    EXPECT_EQ(choke.difference, "не совпадает");

    // The LC formulas always give their value and difference, and beside the difference each
    // assumption that fails: here 12ω²L1C1 = 0 at the least, and the current where it stops.
    m.exact.rippleFactor = 0.0185;
    m.approx.rippleFactor = 25.406;
    m.approx.uoutAvg = 197.7;
    for (const bool continuous : {true, false}) {
        m.chokeContinuous = continuous;
        const std::vector<PanelRow> lc = PanelRows(m, nullptr, Lang::Ru, ",");
        EXPECT_EQ(lc[5].rule, "√2/(12ω²L1C1) = 25,4060");
        EXPECT_EQ(lc[0].rule, "2Um/π · Rн/(Rн+Rд) = 197,7 В");  // Rд, as the choke filter's slider names it
        EXPECT_EQ(lc[5].difference, continuous ? "+137229,7 % — LC-фильтр не подавляет 100 Гц"
                                               : "+137229,7 % — ток дросселя прерывается; LC-фильтр не подавляет 100 Гц");
        EXPECT_EQ(lc[0].difference, continuous ? "-34,0 %" : "-34,0 % — ток дросселя прерывается");
        // The rule's cells say what it assumes, with the thresholds; rows without a rule nothing.
        EXPECT_EQ(lc[5].ruleTip, "Формула предполагает: ток дросселя не прерывается; "
                                 "12ω²L1C1 не менее 30: LC-фильтр подавляет 100 Гц");
        EXPECT_EQ(lc[0].ruleTip, "Формула предполагает: ток дросселя не прерывается");
        EXPECT_EQ(lc[1].ruleTip, "");
        EXPECT_EQ(lc.back().ruleTip, "");  // the critical inductance: a threshold, no estimate
    }
    m.chokeContinuous = false;
    const std::vector<PanelRow> english = PanelRows(m, nullptr, Lang::En, ".");
    EXPECT_EQ(english[5].difference, "+137229.7 % — choke current stops; LC filter does not suppress 100 Hz");
    EXPECT_EQ(english[0].rule, "2Um/π · RL/(RL+Rs) = 197.7 V");
    EXPECT_EQ(english[5].ruleTip, "The rule assumes: the choke current never stops; "
                                  "12ω²L1C1 at least 30: the LC filter suppresses 100 Hz");

    // The capacitor filter's rules where the ripple is not small: the difference stands, the
    // assumption beside it.
    m.circuit = Circuit::Capacitor;
    m.exact.uoutAvg = 150;
    m.exact.uoutRipplePp = 200;
    m.approx.uoutRipplePp = 424;
    const std::vector<PanelRow> large = PanelRows(m, nullptr, Lang::Ru, ",");
    EXPECT_EQ(large[4].difference, "+112,0 % — пульсации не малы");
    EXPECT_EQ(large[4].ruleTip, "Формула предполагает: размах пульсаций не более 20 % от Ud; R1 не более 2 % от Rн");
}

// A measurement of a filter with its assumptions' quantities set: the ripple's share of Ud,
// R1's of Rн, whether the choke current stops, and 12ω²L1C1.
Measurement Judged(Circuit circuit, double rippleShare, double r1Share, bool continuous, double lcFactor)
{
    Measurement m;
    m.circuit = circuit;
    m.exact.uoutAvg = 300;
    m.exact.uoutRipplePp = rippleShare * 300;
    m.rloadOhm = 100;
    m.r1Ohm = r1Share * m.rloadOhm;
    m.chokeContinuous = continuous;
    m.c1UF = 10000;
    const double omega = 2 * std::numbers::pi * Run::Freq;
    m.l1MH = lcFactor / (12 * omega * omega * m.c1UF * 1e-6) * 1000;
    return m;
}

const RuleRow& RuleOf(Circuit circuit, std::string_view key)
{
    const auto rule = std::find_if(std::begin(RuleRows), std::end(RuleRows),
                                   [&](const RuleRow& r) { return r.circuit == circuit && key == r.key; });
    EXPECT_NE(rule, std::end(RuleRows)) << key;
    return *rule;
}

// Each rule's assumptions, where they hold and where each of them fails, at the thresholds.
TEST(RuleAssumptions, ThresholdsInATable)
{
    using enum Assumption;
    const Circuit cap = Circuit::Capacitor, choke = Circuit::Choke;
    const struct {
        Circuit circuit;
        const char* rule;
        double rippleShare;
        double r1Share;
        bool continuous;
        double lcFactor;
        std::vector<Assumption> failing;
    } cases[] = {
        // The capacitor filter: the ripple peak-to-peak at most a fifth of Ud, R1 at most 2 % of Rн.
        {cap, "approx_uout_avg_V", 0.05, 0.002, false, 0, {}},
        {cap, "approx_uout_avg_V", 0.2, 0.02, false, 0, {}},
        {cap, "approx_uout_avg_V", 0.201, 0.002, true, 100, {SmallRipple}},
        {cap, "approx_uout_avg_V", 1.5, 0.002, true, 100, {SmallRipple}},
        {cap, "approx_uout_avg_V", 0.05, 0.021, true, 100, {SmallR1}},
        {cap, "approx_uout_avg_V", 0.05, 1, true, 100, {SmallR1}},
        {cap, "approx_uout_avg_V", 0.201, 0.021, true, 100, {SmallRipple, SmallR1}},
        {cap, "approx_uout_ripple_pp_V", 0.05, 0.002, false, 0, {}},
        {cap, "approx_uout_ripple_pp_V", 0.2, 0.02, false, 0, {}},
        {cap, "approx_uout_ripple_pp_V", 0.201, 0.002, true, 100, {SmallRipple}},
        {cap, "approx_uout_ripple_pp_V", 0.05, 0.021, true, 100, {SmallR1}},
        // The choke filter's Ud: the current continuous, whatever the ripple and the LC filter;
        // its rule takes Rд in, so Rд as large as the load is no assumption of it.
        {choke, "approx_uout_avg_V", 1.5, 1, true, 0.1, {}},
        {choke, "approx_uout_avg_V", 0.01, 0.002, false, 100, {ChokeContinuous}},
        // Its ripple factor: the current continuous and 12ω²L1C1 at least 30.
        {choke, "approx_ripple_factor", 0.5, 0.002, true, 30, {}},
        {choke, "approx_ripple_factor", 0.01, 0.002, true, 1000, {}},
        {choke, "approx_ripple_factor", 0.01, 0.002, true, 29.9, {LcSuppresses}},
        {choke, "approx_ripple_factor", 0.01, 0.002, true, 1, {LcSuppresses}},
        {choke, "approx_ripple_factor", 0.01, 0.002, false, 100, {ChokeContinuous}},
        {choke, "approx_ripple_factor", 0.01, 0.002, false, 1, {ChokeContinuous, LcSuppresses}},
        // The critical inductance is a threshold, and assumes nothing.
        {choke, "approx_l1_critical_mH", 1.5, 1, false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " ripple " + std::to_string(c.rippleShare) + " R1/Rн " +
                     std::to_string(c.r1Share) + " continuous " + std::to_string(c.continuous) + " 12w2LC " +
                     std::to_string(c.lcFactor));
        const Measurement m = Judged(c.circuit, c.rippleShare, c.r1Share, c.continuous, c.lcFactor);
        EXPECT_NEAR(LcFactor(m), c.lcFactor, 1e-9 * c.lcFactor);
        EXPECT_EQ(FailingAssumptions(RuleOf(c.circuit, c.rule), m), c.failing);
    }
    // Every rule that estimates a figure names what it assumes; the threshold does not.
    for (const RuleRow& r : RuleRows)
        EXPECT_EQ(FigureOf(r) != nullptr, r.assumes[0] != Assumption::None) << r.key;
}

// The assumptions judged in the simulated steady state at slider settings: where each rule
// holds and where each assumption fails, and what the panel's row says there.
TEST(RuleAssumptions, JudgedInTheSteadyState)
{
    const auto row = [](const Measurement& m, std::size_t figure) { return PanelRows(m, nullptr, Lang::Ru, ",")[figure]; };
    const auto failing = [](const Measurement& m, std::string_view key) {
        return FailingAssumptions(RuleOf(m.circuit, key), m);
    };
    constexpr std::size_t Ud = 0, Ripple = 4, RippleFactor = 5;

    // The capacitor filter as designed (470 µF, 300 Ω): the ripple 6 % of Ud, both rules hold.
    Positions p = DesignedPositions(Circuit::Capacitor);
    Measurement m = Measure(p);
    EXPECT_TRUE(failing(m, "approx_uout_ripple_pp_V").empty());
    EXPECT_TRUE(failing(m, "approx_uout_avg_V").empty());
    EXPECT_EQ(row(m, Ripple).difference, "+16,1 %");
    // 22 µF at 100 Ω: the ripple is most of Ud, and its rule gives more than the mains peak.
    p.CF = 8;
    p.R2 = 100;
    m = Measure(p);
    EXPECT_GT(m.approx.uoutRipplePp, std::sqrt(2.0) * Run::Urms);
    EXPECT_EQ(failing(m, "approx_uout_ripple_pp_V"), std::vector{Assumption::SmallRipple});
    EXPECT_EQ(failing(m, "approx_uout_avg_V"), std::vector{Assumption::SmallRipple});
    EXPECT_TRUE(row(m, Ripple).difference.ends_with(" % — пульсации не малы")) << row(m, Ripple).difference;

    // The choke filter with the largest choke, the smallest C1 and the heaviest load, through 0.2 Ω: the
    // choke current flows all the time, so Ud is the bridge's average, but the LC corner lies
    // above 100 Hz and the ripple-factor rule is off by more than tenfold.
    p = DesignedPositions(Circuit::Choke);
    p.R1 = 2;
    p.L1 = 100;
    p.CF = 8;
    p.R2 = 10;
    m = Measure(p);
    EXPECT_TRUE(m.chokeContinuous);
    EXPECT_TRUE(failing(m, "approx_uout_avg_V").empty());
    EXPECT_EQ(row(m, Ud).difference, "0,0 %");
    EXPECT_EQ(failing(m, "approx_ripple_factor"), std::vector{Assumption::LcSuppresses});
    EXPECT_EQ(row(m, RippleFactor).difference, "+1152,0 % — LC-фильтр не подавляет 100 Гц");
    // The largest C1 there: 12ω²L1C1 = 118, the choke current stops, and yet the ripple
    // factor's rule comes within half a per cent: the lesson, so the difference stays.
    p.CF = 0;
    m = Measure(p);
    EXPECT_FALSE(m.chokeContinuous);
    EXPECT_GT(LcFactor(m), 100);
    EXPECT_EQ(failing(m, "approx_ripple_factor"), std::vector{Assumption::ChokeContinuous});
    EXPECT_EQ(failing(m, "approx_uout_avg_V"), std::vector{Assumption::ChokeContinuous});
    EXPECT_NEAR(m.approx.rippleFactor / m.exact.rippleFactor, 1, 0.01);
    EXPECT_TRUE(row(m, RippleFactor).difference.ends_with(" % — ток дросселя прерывается")) << row(m, RippleFactor).difference;
    // The choke filter as designed: both fail.
    m = Measure(DesignedPositions(Circuit::Choke));
    EXPECT_EQ(failing(m, "approx_ripple_factor"), (std::vector{Assumption::ChokeContinuous, Assumption::LcSuppresses}));
    EXPECT_TRUE(row(m, RippleFactor).difference.ends_with(" % — ток дросселя прерывается; LC-фильтр не подавляет 100 Гц"))
        << row(m, RippleFactor).difference;
}

// Over the capacitor filter's sliders (Rн down to the wider ranges' 2 Ω): wherever a rule's
// assumptions all hold, it lies within its bound of the figure (Ud's within 11 %, the
// ripple's above the figure by up to a half); and a series resistance as large as the load,
// whose ripple is small, is named.
TEST(RuleAssumptions, CapacitorRulesWithinTheirBoundsWhereTheyApply)
{
    const RuleRow& udRule = RuleOf(Circuit::Capacitor, "approx_uout_avg_V");
    const RuleRow& rippleRule = RuleOf(Circuit::Capacitor, "approx_uout_ripple_pp_V");
    int applied = 0;
    for (const int r1 : {2, 5, 10, 20, 50, 100, 200, 500})
        for (const int rload : {2, 10, 30, 100, 300, 1000})
            for (int cf = 0; cf < static_cast<int>(CValues.size()); ++cf) {
                const Positions p{.circuit = Circuit::Capacitor, .R1 = r1, .R2 = rload, .CF = cf, .wide = true};
                SCOPED_TRACE(Describe(p));
                const Measurement m = Measure(p);
                if (FailingAssumptions(udRule, m).empty()) {
                    ++applied;
                    EXPECT_NEAR(m.approx.uoutAvg / m.exact.uoutAvg, 1, 0.11);
                }
                if (FailingAssumptions(rippleRule, m).empty()) {
                    EXPECT_GT(m.approx.uoutRipplePp, m.exact.uoutRipplePp);
                    EXPECT_LT(m.approx.uoutRipplePp / m.exact.uoutRipplePp, 1.55);
                }
            }
    EXPECT_GT(applied, 50);  // the grid reaches where the rules hold, not only where they fail

    // R1 10 Ω, Rн 10 Ω, 10000 µF: the ripple 3.4 % of Ud, yet Ud's rule is off sevenfold.
    const Measurement m = Measure({.circuit = Circuit::Capacitor, .R1 = 100, .R2 = 10, .CF = 0});
    EXPECT_LT(m.exact.uoutRipplePp, 0.05 * m.exact.uoutAvg);
    EXPECT_EQ(FailingAssumptions(udRule, m), std::vector{Assumption::SmallR1});
    EXPECT_EQ(FailingAssumptions(rippleRule, m), std::vector{Assumption::SmallR1});
    const std::vector<PanelRow> rows = PanelRows(m, nullptr, Lang::Ru, ",");
    EXPECT_TRUE(rows[0].difference.ends_with(" % — R1 не мал по сравнению с Rн")) << rows[0].difference;
    EXPECT_EQ(PanelRows(m, nullptr, Lang::En, ".")[4].ruleTip,
              "The rule assumes: ripple peak-to-peak at most 20 % of Ud; R1 at most 2 % of RL");
}

// A settling within the first half-period in words wherever a person reads it (the panel's
// value and pinned columns, and so the report and the page), and as 0 where a program does.
TEST(PanelRows, SettlingWithinTheFirstHalfPeriodInWords)
{
    Measurement settled, later;
    settled.exact.settlingMs = 0;
    later.exact.settlingMs = 30;
    const std::size_t settling = std::size(FigureRows) - 1;
    ASSERT_EQ(FigureRows[settling].exact, &Figures::settlingMs);
    const struct {
        Lang lang;
        const char* words;
        const char* later;
    } cases[] = {{Lang::Ru, "в первом полупериоде", "30 мс"}, {Lang::En, "within the first half-period", "30 ms"}};
    for (const auto& c : cases) {
        const PanelRow live = PanelRows(settled, &later, c.lang, ",")[settling];
        EXPECT_EQ(live.value, c.words);
        EXPECT_EQ(live.reference, c.later);
        EXPECT_EQ(live.change, std::string("-") + c.later);
        const PanelRow pinned = PanelRows(later, &settled, c.lang, ",")[settling];
        EXPECT_EQ(pinned.value, c.later);
        EXPECT_EQ(pinned.reference, c.words);
    }
    EXPECT_NE(MeasurementCsv(settled).find("\nsettling_ms,0,ms\n"), std::string::npos);
}

}  // namespace

namespace {

// The start-up run stops early, once settled or plainly not settling by the cap; over a grid
// of both circuits' settings, the settling time is the one a run to the cap gives.
TEST(Settling, AnEarlyStopGivesTheTimeOfARunToTheCap)
{
    std::vector<Positions> grid;
    for (const int r1 : {2, 50, 200, 500})
        for (int cf = 0; cf < static_cast<int>(CValues.size()); ++cf)
            for (const int rload : {10, 100, 300, 1000})
                for (const int phase : {-90, 0, 90})
                    grid.push_back({.circuit = Circuit::Capacitor, .R1 = r1, .Fi0 = phase, .R2 = rload, .CF = cf});
    for (const int r1 : {2, 50, 500})
        for (const int rp : {0, 50})
            for (const int l1 : {1, 10, 100})
                for (const int cf : {0, 4, 8})
                    for (const int rload : {10, 300, 1000})
                        for (const int phase : {0, 90})
                            grid.push_back({.circuit = Circuit::Choke, .R1 = r1, .R3 = rp, .L1 = l1, .Fi0 = phase,
                                            .R2 = rload, .CF = cf});
    int unsettled = 0;
    for (const Positions& p : grid) {
        const double early = Measure(p).exact.settlingMs;
        const double capped = Measure(p, {}, Settling::ToTheCap).exact.settlingMs;
        unsettled += std::isinf(capped);
        EXPECT_EQ(early, capped) << SettingText(Captions{}) << " circuit " << static_cast<int>(p.circuit) << " R1 " << p.R1
                                 << " Rp " << p.R3 << " L1 " << p.L1 << " C1 item " << p.CF << " Rload " << p.R2
                                 << " phase " << p.Fi0;
    }
    // The grid holds settings that do not settle within the cap, where the early stop matters most.
    EXPECT_GT(unsettled, 0);
}

}  // namespace
