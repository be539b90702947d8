// The run on both circuits: start-up, sweep length, inputs, captions and the readout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "models/crect.h"
#include "models/lcrect.h"
#include "run/run.h"

namespace {

struct CircuitCase {
    const char* name;
    Circuit circuit;
    int stepsPerHalfPeriod;
    double peakCurrent;
    double endVoltage;
};

const CircuitCase Circuits[] = {
    {"capacitor", Circuit::Capacitor, 500, 44.1, 298.3},
    {"choke", Circuit::Choke, 1000, 51.7, 301.3},
};

// A run state on its own model, started up at the designed positions.
struct Started {
    // Members are initialized in declaration order, so model exists before run is built on *model,
    // and StartUp runs in the body only after positions holds the circuit's designed positions.
    explicit Started(Circuit circuit, std::string sep = ",")
        : model(MakeModel(circuit)), run(*model, Lang::Ru, std::move(sep)), positions(DesignedPositions(circuit))
    {
        run.StartUp(positions);
    }
    std::unique_ptr<tModel> model;
    Run run;
    Positions positions;
};

// Takes the largest stored Y of the series. It assumes the series holds at least one sample, since
// max_element on an empty range returns end.
double Peak(const SampleSeries& s)
{
    return *std::max_element(s.StoredY().begin(), s.StoredY().end());
}

// After start-up, each of the three series has 3 half-periods of samples. X is scaled by dt*1000,
// so it reads in milliseconds.
TEST(Run, StartUpFillsThreeSeriesInMilliseconds)
{
    for (const CircuitCase& c : Circuits) {
        SCOPED_TRACE(c.name);
        Started s(c.circuit);
        const int n = 3 * c.stepsPerHalfPeriod;
        EXPECT_EQ(s.run.halfPeriods(), 3);
        EXPECT_EQ(s.run.stepCount(), n);
        for (const SampleSeries* series : {&s.run.Series1(), &s.run.Series2(), &s.run.Series3()}) {
            ASSERT_EQ(series->Count(), static_cast<std::size_t>(n));
            EXPECT_DOUBLE_EQ(series->XMultiplier, s.model->dt * 1000);
            EXPECT_EQ(series->XValue(0), 0.0);
            // One half-period spans 10 ms on the x axis. For the capacitor, 500 steps per
            // half-period gives n = 1500 samples, and the last x is 30 - 10/500 = 29.98 ms.
            EXPECT_NEAR(series->XValue(n - 1), 30.0 - 10.0 / c.stepsPerHalfPeriod, 1e-9);
        }
        EXPECT_NEAR(Peak(s.run.Series1()), c.peakCurrent, 0.05);
        EXPECT_NEAR(s.run.Series3().StoredY().back(), c.endVoltage, 0.05);
    }
}

// R1 positions are tenths of an ohm, so position 2 gives 0.2 ohm.
TEST(Run, MendedChokeCircuitMatchesTheCircuit)
{
    Started low(Circuit::Choke);
    low.positions.R1 = 2;  // 0.2 ohm
    low.run.Restart(low.positions);
    EXPECT_NEAR(Peak(low.run.Series1()), 67.6, 0.5);  // the circuit's; a single step per sample gave 69.3

    // R3 positions are hundredths of an ohm, so 100 gives 1 ohm. The changed R2 and R3 reach the
    // run only through GrowButtonClick's argument, and 3 + 17 clicks make 20 half-periods.
    Started heavy(Circuit::Choke);
    heavy.positions.R2 = 10;
    heavy.positions.R3 = 100;  // 1 ohm
    for (int k = 0; k < 17; ++k)
        heavy.run.GrowButtonClick(heavy.positions);
    EXPECT_NEAR(heavy.run.Series3().StoredY().back(), 137.7, 0.1);
}

// The sweep length stays within 1..20 half-periods. From the start-up length of 3, two shrinks
// reach 1, where Shrink is disabled; at 20, Grow is disabled.
TEST(Run, SweepLengthStaysWithinItsBounds)
{
    for (const CircuitCase& c : Circuits) {
        SCOPED_TRACE(c.name);
        Started s(c.circuit);
        EXPECT_TRUE(s.run.ShrinkEnabled());
        EXPECT_TRUE(s.run.GrowEnabled());

        s.run.ShrinkButtonClick(s.positions);
        s.run.ShrinkButtonClick(s.positions);
        EXPECT_EQ(s.run.halfPeriods(), 1);
        EXPECT_FALSE(s.run.ShrinkEnabled());
        EXPECT_EQ(s.run.Series1().Count(), static_cast<std::size_t>(c.stepsPerHalfPeriod));
        // With a single half-period, every sample lies before 10 ms.
        EXPECT_LT(s.run.Series1().XValue(s.run.Series1().Count() - 1), 10.0);
        s.run.ShrinkButtonClick(s.positions);  // past the bound: stays
        EXPECT_EQ(s.run.halfPeriods(), 1);

        s.run.GrowButtonClick(s.positions);
        EXPECT_TRUE(s.run.ShrinkEnabled());
        EXPECT_EQ(s.run.halfPeriods(), 2);

        // The buffer is taken at 2 half-periods. Growing to 20 must leave the same data pointer,
        // so Series3's storage already holds room for the longest run.
        const double* storage = s.run.Series3().StoredY().data();
        for (int k = 0; k < 18; ++k)
            s.run.GrowButtonClick(s.positions);
        EXPECT_EQ(s.run.halfPeriods(), 20);
        EXPECT_FALSE(s.run.GrowEnabled());
        EXPECT_TRUE(s.run.ShrinkEnabled());
        const std::size_t n = 20u * c.stepsPerHalfPeriod;
        EXPECT_EQ(s.run.Series2().Count(), n);
        EXPECT_NEAR(s.run.Series2().XValue(n - 1), 200.0 - 10.0 / c.stepsPerHalfPeriod, 1e-9);
        EXPECT_EQ(s.run.Series3().StoredY().data(), storage) << "the longest run reallocated";
    }
}

// Sample 0 of Series2 is the source at the initial phase. At 0° and 180° it is 0, at +90° it is
// +311.127 and at -90° it is -311.127, all within 1e-3.
TEST(Run, FirstSampleIsTheSourceAtTheInitialPhase)
{
    const struct {
        int degrees;
        double uin;
    } cases[] = {{0, 0.0}, {90, 311.127}, {-90, -311.127}, {180, 0.0}};
    for (const auto& c : cases) {
        Started s(Circuit::Capacitor);
        s.positions.Fi0 = c.degrees;
        s.run.Restart(s.positions);
        EXPECT_NEAR(s.run.Series2().YValue(0), c.uin, 1e-3) << c.degrees;
    }
}

// After changing three inputs and restoring them, the stored samples must compare exactly equal to
// the first run. So Restart keeps no state from the run before it. Fi0 is among the changes so
// that Series3 surely differs in between.
TEST(Run, ChangeAndBackReproducesTheRunExactly)
{
    for (const CircuitCase& c : Circuits) {
        SCOPED_TRACE(c.name);
        Started s(c.circuit);
        const SampleSeries before1 = s.run.Series1(), before3 = s.run.Series3();
        Positions changed = s.positions;
        changed.R2 = 150;
        changed.CF = 8;
        changed.Fi0 = 45;
        s.run.Restart(changed);
        EXPECT_NE(s.run.Series3().StoredY(), before3.StoredY());
        s.run.Restart(s.positions);
        EXPECT_EQ(s.run.Series1().StoredY(), before1.StoredY());
        EXPECT_EQ(s.run.Series3().StoredY(), before3.StoredY());
    }
}

// StartUp begins from rest, where the readout shows Uн=0,0 at sample 0. Recalc instead continues
// from the end of the last run, so its first load voltage is already above 200 V.
TEST(Run, RecalcWithoutResetContinuesFromTheLastState)
{
    Started s(Circuit::Capacitor);
    s.run.Recalc(s.positions);
    EXPECT_GT(s.run.Series3().YValue(0), 200.0);
}

// Clamp raises positions below a slider's lower limit: 2 for R1, 10 for R2 and 1 for L1. R3 keeps
// 0, Fi0 keeps both ends of -180..180, and values above the limit pass through.
TEST(Params, ClampKeepsTheLowerLimits)
{
    const struct {
        const SliderParam& param;
        int position;
        int kept;
    } cases[] = {
        {SliderOf(Input::R1), 0, 2}, {SliderOf(Input::R1), 1, 2}, {SliderOf(Input::R1), 2, 2}, {SliderOf(Input::R1), 3, 3}, {SliderOf(Input::R1), 500, 500},
        {SliderOf(Input::R2), 0, 10}, {SliderOf(Input::R2), 9, 10}, {SliderOf(Input::R2), 10, 10}, {SliderOf(Input::R2), 1000, 1000},
        {SliderOf(Input::L1), 0, 1}, {SliderOf(Input::L1), 1, 1}, {SliderOf(Input::L1), 100, 100},
        {SliderOf(Input::R3), 0, 0}, {SliderOf(Input::Fi0), -180, -180}, {SliderOf(Input::Fi0), 180, 180},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.param.Clamp(c.position), c.kept) << c.param.name << " at " << c.position;
}

// Conversions: R1 is position/10 ohm, R2 is the position in ohms, R3 is position/100 ohm, L1 is
// 1e-4 H per position and Fi0 is degrees in radians. The nine CF items list microfarads from 10000
// down to 22, and the designed item is 470 µF.
TEST(Params, PositionsMapToCircuitValues)
{
    EXPECT_EQ(R1Ohm(5), 0.5);
    EXPECT_EQ(R1Ohm(500), 50.0);
    EXPECT_EQ(R2Ohm(300), 300.0);
    EXPECT_EQ(R3Ohm(1), 0.01);
    EXPECT_EQ(L1Henry(1), 1e-4);
    EXPECT_DOUBLE_EQ(Fi0Rad(-180), -3.141592653589793);
    const char* items[] = {"10000", "4700", "2200", "1000", "470", "220", "100", "47", "22"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(CFItemText(i), items[i]);
    EXPECT_EQ(CValues[CFDesignedItem], 0.00047);
    EXPECT_EQ(DesignedPositions(Circuit::Capacitor).R1, 5);
    EXPECT_EQ(DesignedPositions(Circuit::Choke).L1, 1);
}

// The decimal separator comes from the separator given to Run: "," by default, "." for the choke
// here. The capacitor circuit leaves Label5 and Label6 empty.
TEST(Captions, StartUpTexts)
{
    Started cap(Circuit::Capacitor);
    EXPECT_EQ(cap.run.captions().Label1, "R1 0,5");
    EXPECT_EQ(cap.run.captions().Label3, "Rн 300");
    EXPECT_EQ(cap.run.captions().Label2, "C1 470 мк");
    EXPECT_EQ(cap.run.captions().Label4, "Начальная фаза 0 град.");
    EXPECT_EQ(cap.run.captions().Label5, "");
    EXPECT_EQ(cap.run.captions().Label6, "");

    Started choke(Circuit::Choke, ".");
    EXPECT_EQ(choke.run.captions().Label1, "R1 0.5");
    EXPECT_EQ(choke.run.captions().Label5, "Rп 0.01");
    EXPECT_EQ(choke.run.captions().Label6, "L1 0.1 мГн");
}

// Each case applies one change to the choke's designed positions, restarts, and reads one caption
// through a pointer to member. R1 shows one decimal, so 500 gives "50,0".
TEST(Captions, FollowEveryChange)
{
    const struct {
        void (*change)(Positions&);
        std::string Captions::*label;
        const char* text;
    } cases[] = {
        {[](Positions& p) { p.R1 = 2; }, &Captions::Label1, "R1 0,2"},
        {[](Positions& p) { p.R1 = 500; }, &Captions::Label1, "R1 50,0"},
        {[](Positions& p) { p.R2 = 10; }, &Captions::Label3, "Rн 10"},
        {[](Positions& p) { p.CF = 8; }, &Captions::Label2, "C1 22 мк"},
        {[](Positions& p) { p.CF = 0; }, &Captions::Label2, "C1 10000 мк"},
        {[](Positions& p) { p.Fi0 = -180; }, &Captions::Label4, "Начальная фаза -180 град."},
        {[](Positions& p) { p.Fi0 = 37; }, &Captions::Label4, "Начальная фаза 37 град."},
    };
    for (const auto& c : cases) {
        Started s(Circuit::Choke);
        c.change(s.positions);
        s.run.Restart(s.positions);
        EXPECT_EQ(s.run.captions().*c.label, c.text);
    }

    // Rп shows two decimals, so R3 = 0 gives "0,00". L1 = 100 positions × 1e-4 H = 0.01 H, shown
    // as 10,0 mH.
    Started s(Circuit::Choke);
    s.positions.R3 = 0;
    s.positions.L1 = 100;
    s.run.Restart(s.positions);
    EXPECT_EQ(s.run.captions().Label5, "Rп 0,00");
    EXPECT_EQ(s.run.captions().Label6, "L1 10,0 мГн");
}

// Sample 50 of the capacitor run falls at 50 × 0.02 ms = 1,0 ms. Its line gives the input current,
// source voltage and load voltage of that same index.
TEST(Readout, TextOfAStartUpSample)
{
    Started s(Circuit::Capacitor);
    const SampleSeries& hit = s.run.Series2();
    EXPECT_EQ(ReadoutText(s.run, hit, 50), "t=1,0 мc,  Iвх=44,1 A,  Uвх=96,1 В,  Uн=74,6 В");
    EXPECT_EQ(ReadoutText(s.run, hit, 0), "t=0,0 мc,  Iвх=0,0 A,  Uвх=0,0 В,  Uн=0,0 В");
    // Any of the three series names the same sample.
    EXPECT_EQ(ReadoutText(s.run, s.run.Series3(), 50), ReadoutText(s.run, s.run.Series1(), 50));

    Started point(Circuit::Choke, ".");
    EXPECT_EQ(ReadoutText(point.run, point.run.Series1(), 0), "t=0.0 мc,  Iвх=0.0 A,  Uвх=0.0 В,  Uн=0.0 В");
}

// The crossing index 2·stepsPerHalfPeriod is t = 20 ms. There the source value is slightly
// negative, yet it must print as 0,0, and no sample anywhere may print "-0,0 ".
TEST(Readout, NeverShowsANegativeZero)
{
    for (const CircuitCase& c : Circuits) {
        Started s(c.circuit);
        // At the zero crossings the source lands a hair below zero.
        const std::size_t crossing = 2 * c.stepsPerHalfPeriod;
        ASSERT_LT(s.run.Series2().YValue(crossing), 0.0);
        EXPECT_NE(ReadoutText(s.run, s.run.Series2(), crossing).find("Uвх=0,0 В"), std::string::npos);
        for (std::size_t i = 0; i < s.run.Series1().Count(); ++i)
            ASSERT_EQ(ReadoutText(s.run, s.run.Series1(), i).find("-0,0 "), std::string::npos) << i;
    }
}

}  // namespace
