// The pinned run, the cursors' texts and rows, and the panel beside a pinned run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "run/compare.h"

namespace {

struct LiveRun {
    explicit LiveRun(const Positions& p) : model(MakeModel(p.circuit)), run(*model, Lang::Ru, ",") { run.StartUp(p); }
    std::unique_ptr<tModel> model;
    Run run;
};

TEST(PinnedRun, KeepsItsSettingAndFollowsTheSweep)
{
    Positions p = DesignedPositions(Circuit::Capacitor);
    PinnedRun pinned(p, 7, Lang::Ru, ",");
    const LiveRun same(p);
    EXPECT_EQ(pinned.run().halfPeriods(), 7);
    EXPECT_EQ(pinned.run().Series1().Count(), 7u * 500u);
    // Its samples are those of a live run of the setting: the first three half-periods alike.
    for (std::size_t i = 0; i < same.run.Series3().Count(); ++i)
        ASSERT_EQ(pinned.run().Series3().YValue(i), same.run.Series3().YValue(i)) << i;

    pinned.SweepTo(2);
    EXPECT_EQ(pinned.run().Series1().Count(), 2u * 500u);
    pinned.SweepTo(99);  // held to the sweep's bounds
    EXPECT_EQ(pinned.run().halfPeriods(), Run::MaxHalfPeriods);
    EXPECT_EQ(pinned.positions().R2, p.R2);
    EXPECT_GT(pinned.measurement().exact.uoutAvg, 250);
}

TEST(CursorText, ReadoutFormatWithTheRegionalSeparator)
{
    Positions p = DesignedPositions(Circuit::Capacitor);
    const LiveRun live(p);
    const ::Run& r = live.run;
    const std::size_t i = 617;  // 12.34 ms
    const auto one = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", v);
        std::string s = text;
        std::ranges::replace(s, '.', ',');
        return s == "-0,0" ? std::string("0,0") : s;
    };
    EXPECT_EQ(CursorText(r, i), "t 12,3 мс: Iвх " + one(r.Series1().YValue(i)) + " А, Uвх " + one(r.Series2().YValue(i)) +
                                    " В, Uн " + one(r.Series3().YValue(i)) + " В");
    // Beyond the run it gives the last sample, never reads past the series.
    EXPECT_EQ(CursorText(r, 1u << 30), CursorText(r, r.Series1().Count() - 1));
}

TEST(CursorRows, DifferencesFromBToAForTheRunAndThePinnedRun)
{
    Positions p = DesignedPositions(Circuit::Capacitor);
    const LiveRun live(p);
    p.CF = 0;
    const PinnedRun pinned(p, Run::StartHalfPeriods, Lang::Ru, ",");
    const ::Run& r = live.run;

    EXPECT_TRUE(CursorRows(r, Cursors{.a = 10}, nullptr).empty());  // no B, nothing to compare

    const Cursors c{.a = 750, .b = 250};
    const std::vector<PanelRow> rows = CursorRows(r, c, &pinned.run());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].value, "10,00 мс");
    const double du = r.Series3().YValue(750) - r.Series3().YValue(250);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f В", du);
    std::string expected = text;
    std::ranges::replace(expected, '.', ',');
    EXPECT_EQ(rows[3].value, expected);
    EXPECT_FALSE(rows[3].reference.empty());
    EXPECT_NE(rows[3].reference, rows[3].value);  // 10000 µF charges otherwise than 470 µF
    EXPECT_TRUE(CursorRows(r, c, nullptr)[3].reference.empty());

    const std::string heading = PanelHeading(r, &pinned.run(), &c);
    EXPECT_NE(heading.find("\nСравнение: R1 0,5, C1 10000 мк"), std::string::npos) << heading;
    EXPECT_NE(heading.find("\nКурсор A: 15,00 мс, курсор B: 5,00 мс"), std::string::npos) << heading;
}

TEST(PanelRows, ThePinnedRunsFiguresBesideWithTheirChange)
{
    Measurement live, pinned;
    live.exact.uoutAvg = 299.46;
    pinned.exact.uoutAvg = 280.0;
    live.exact.settlingMs = 120;
    pinned.exact.settlingMs = INFINITY;
    const std::vector<PanelRow> rows = PanelRows(live, &pinned, Lang::Ru, ",");
    EXPECT_EQ(rows[0].reference, "280,0 В");
    EXPECT_EQ(rows[0].change, "+19,5 В");
    EXPECT_EQ(rows.back().reference, "более 2000 мс");
    EXPECT_EQ(rows.back().change, "");  // no number for "more than" less a figure

    // The pinned columns stand second and third, and only while a run is pinned.
    const std::string text = PanelText(Lang::Ru, rows, "heading", ShownColumns(true));
    EXPECT_TRUE(text.starts_with("heading\nВеличина\tЗначение\tСравнение\tРазница\tОценка по формуле\tОтличие\n"));
    EXPECT_NE(text.find("Среднее напряжение Ud\t299,5 В\t280,0 В\t+19,5 В\t"), std::string::npos);
    EXPECT_EQ(ShownColumns(false).size(), std::size(PanelColumns) - 4);
    EXPECT_EQ(ShownColumns(false, true).size(), std::size(PanelColumns) - 2);
}

}  // namespace

namespace {

// A run that reads the mains back from the one before gives the very samples of a run from
// scratch, whatever changed in between: an element, the phase, the sweep length.
TEST(Run, MainsReadBackGiveTheSamplesOfAFreshRun)
{
    for (const Circuit circuit : {Circuit::Capacitor, Circuit::Choke}) {
        Positions p = DesignedPositions(circuit);
        LiveRun reused(p);
        const auto check = [&](const char* what) {
            const LiveRun fresh(p);
            LiveRun& r = reused;
            r.run.SweepTo(fresh.run.halfPeriods(), p);
            EXPECT_EQ(r.run.Series2().StoredY(), fresh.run.Series2().StoredY()) << what;
            EXPECT_EQ(r.run.Series3().StoredY(), fresh.run.Series3().StoredY()) << what;
        };
        p.R2 = 120;
        reused.run.Restart(p);
        check("load");
        p.Fi0 = 30;
        reused.run.Restart(p);
        check("phase");
        reused.run.SweepTo(7, p);
        reused.run.Restart(p);
        p.R2 = 300;
        check("back at the start's length");
    }
}

}  // namespace
