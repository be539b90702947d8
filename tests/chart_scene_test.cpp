// What the chart's players draw, as data: the command rows an edition handles, the marks
// where curves leave the plot, and the scene in each state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "run/series.h"
#include "tests/chart_runs.h"
#include "tests/fixed_metrics.h"
#include "tests/xml_reader.h"
#include "view/chart_frame.h"
#include "view/chart_marks.h"
#include "view/chart_scene.h"
#include "view/chart_svg.h"
#include "view/layout.h"

namespace {

// What an edition names as it starts, by the commands its handler table carries.
TEST(ChartCommands, TheRowsWithoutAHandlerAreNamedInTheMenusOrder)
{
    std::vector<ChartCommand> all;
    for (const ChartCommandRow& row : ChartCommands)
        all.push_back(row.command);
    const auto without = [&](std::initializer_list<ChartCommand> left) {
        std::vector<ChartCommand> handled;
        std::copy_if(all.begin(), all.end(), std::back_inserter(handled),
                     [&](ChartCommand c) { return std::find(left.begin(), left.end(), c) == left.end(); });
        return handled;
    };
    const struct {
        std::vector<ChartCommand> handled;
        std::vector<std::string_view> named;
    } cases[] = {
        {all, {}},
        {without({ChartCommand::Pin}), {"Pin"}},
        {without({ChartCommand::ContrastLines, ChartCommand::Measurements}), {"Measurements", "ContrastLines"}},
    };
    for (const auto& [handled, named] : cases)
        EXPECT_EQ(UnhandledCommands(handled), named);
    EXPECT_EQ(UnhandledCommands({}).size(), std::size(ChartCommands));
}

// Samples at 0.1 ms over 30 ms, from a function of the time in ms; null for none.
SampleSeries Sampled(double (*y)(double ms))
{
    SampleSeries s;
    s.XMultiplier = 0.1;
    for (int i = 0; i <= 300; ++i)
        s.Add(y(i * 0.1));
    return s;
}

// Where curves leave the plot: one mark per excursion at its extreme's column, on the edge it
// leaves by, its text the extreme as the program writes numbers; nothing where all stays inside.
TEST(OffScaleMarks, OneMarkPerExcursionAtItsExtremeWithTheValueBesideIt)
{
    ChartFrame f;
    LayOutVertical(f, {505, 250}, FixedMetrics(), Plain, 800, ImaxValues);
    LayOutTime(f, 0, 30, FixedMetrics(), Plain);
    const Rect& plot = f.plot;
    struct Expected {
        int series;
        bool above;
        double ms;  // the extreme's time
        const char* text;
    };
    const struct {
        const char* what;
        double (*current)(double);
        double (*voltage)(double);
        std::vector<Expected> marks;
    } cases[] = {
        {"inside", [](double t) { return 700 * std::fabs(std::sin(t)); }, [](double t) { return 390 * std::cos(t); }, {}},
        {"at the axis ends exactly", [](double) { return 800.0; }, [](double t) { return t < 15 ? 400.0 : -400.0; }, {}},
        {"switch-on peak at the first instant", [](double t) { return 1548.63 * std::exp(-t); },
         [](double) { return 0.0; }, {{0, true, 0.0, "1549 А"}}},
        {"a voltage dip below, then two peaks above",
         [](double) { return 0.0; },
         [](double t) { return t < 10 ? -300 - 160 * std::sin(t * 0.3141) : 300 + 120 * std::sin((t - 10) * 0.6283); },
         {{2, false, 5.0, "-460 В"}, {2, true, 12.5, "420 В"}, {2, true, 22.5, "420 В"}}},
        {"a NaN is not off the scale", [](double t) { return t > 5 && t < 6 ? std::nan("") : 100.0; },
         [](double) { return 0.0; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SampleSeries current = Sampled(c.current), source = Sampled([](double) { return 0.0; }),
                           load = Sampled(c.voltage);
        const std::vector<OffScaleMark> marks =
            PlaceOffScaleMarks(f, {&current, &source, &load}, FixedMetrics(), ",");
        ASSERT_EQ(marks.size(), c.marks.size());
        for (std::size_t k = 0; k < marks.size(); ++k) {
            const OffScaleMark& m = marks[k];
            const Expected& e = c.marks[k];
            EXPECT_EQ(m.series, e.series);
            EXPECT_EQ(m.above, e.above);
            EXPECT_EQ(m.text, e.text);
            const int column = f.bottom.PixelOf(e.ms);
            EXPECT_LE(std::abs(m.x - column), m.box.width / 2 + 1) << "the mark stands at its extreme's column";
            const MarkTriangle t = TriangleOf(m);
            EXPECT_EQ(t.tip.y, e.above ? plot.y : plot.bottom()) << "its tip on the edge it leaves by";
            EXPECT_EQ(t.tip.x, m.x);
            EXPECT_EQ(t.left.y, t.right.y);
            EXPECT_TRUE(e.above ? t.left.y > t.tip.y : t.left.y < t.tip.y) << "pointing outwards";
            // Wholly inside the plot, clear of its side lines and of the bottom axis line,
            // which keeps it off every axis label.
            for (const Rect& r : {m.box, m.textBox}) {
                EXPECT_GT(r.x, plot.x);
                EXPECT_LT(r.right(), plot.right());
                EXPECT_GE(r.y, plot.y);
                EXPECT_LT(r.bottom(), plot.bottom() + (r == m.box ? 1 : 0));
            }
            EXPECT_EQ(m.textBox.width, FixedMetrics().width(m.text));
        }
        // The exported picture has them too: a polygon in the curve's colour and the text.
        const std::optional<std::vector<Element>> svg = ParseXml(ChartSvg(
            f, SceneOf(f, FixedMetrics(), Plain, {.marks = marks}), 14, ChartRuns::Palette, {&current, &source, &load}, nullptr));
        ASSERT_TRUE(svg);
        std::vector<std::string> fills, texts;
        for (const Element& e : *svg) {
            bool inMarks = false;
            for (int up = e.parent; up >= 0 && !inMarks; up = (*svg)[up].parent)
                inMarks = (*svg)[up].attributes.count("class") && (*svg)[up].attributes.at("class") == "off-scale";
            if (e.name == "polygon" && inMarks)
                fills.push_back(e.attributes.at("fill"));
            if (e.name == "text" && inMarks)
                texts.push_back(e.text);
        }
        ASSERT_EQ(fills.size(), c.marks.size());
        for (std::size_t k = 0; k < fills.size(); ++k) {
            EXPECT_EQ(fills[k], c.marks[k].series == 0 ? "#ff0000" : "#ffff00");
            EXPECT_EQ(texts.at(k), c.marks[k].text);
        }
    }
}

// Crowded excursions: a mark never overlaps another or a text, moving beside one where it
// can and left out where it cannot; a text goes left of its mark at the plot's right end
// and is left out where no side has room.
TEST(OffScaleMarks, NothingOverlaps)
{
    ChartFrame f;
    LayOutVertical(f, {505, 250}, FixedMetrics(), Plain, 800, ImaxValues);
    LayOutTime(f, 0, 30, FixedMetrics(), Plain);
    // The current and the load voltage leave together at 15 ms; the voltage leaves again
    // every 0.2 ms over the first 8 ms and once at the very end.
    const SampleSeries current = Sampled([](double t) { return std::fabs(t - 15) < 0.3 ? 900.0 : 0.0; });
    const SampleSeries source = Sampled([](double) { return 0.0; });
    const SampleSeries load = Sampled([](double t) {
        const int i = static_cast<int>(std::lround(t * 10));
        return (t < 8 && i % 2 == 0) || std::fabs(t - 15) < 0.3 || t > 29.95 ? 500.0 : 0.0;
    });
    const std::vector<OffScaleMark> marks = PlaceOffScaleMarks(f, {&current, &source, &load}, FixedMetrics(), ",");
    std::vector<Rect> boxes;
    int labelled = 0;

    for (const OffScaleMark& m : marks) {
        boxes.push_back(m.box);
        if (!m.text.empty()) {
            boxes.push_back(m.textBox);
            ++labelled;
        }
    }
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].x <= boxes[b].right() && boxes[b].x <= boxes[a].right() &&
                         boxes[a].y <= boxes[b].bottom() && boxes[b].y <= boxes[a].bottom())
                << "boxes " << a << " and " << b << " overlap";
    // 40 excursions near the start, the pair at 15 ms and the one at the end: far fewer
    // marks than excursions near the start, both of the pair, and the last one.
    EXPECT_LT(marks.size(), 10u);
    const auto at15 = std::count_if(marks.begin(), marks.end(), [&](const OffScaleMark& m) {
        return std::abs(m.x - f.bottom.PixelOf(15)) <= 2 * m.box.width;
    });
    EXPECT_EQ(at15, 2) << "the current's and the voltage's, side by side";
    ASSERT_FALSE(marks.empty());
    const OffScaleMark& last = marks.back();
    EXPECT_EQ(last.text, "500 В");
    EXPECT_LT(last.textBox.right(), last.box.x) << "left of its mark at the plot's right end";
    EXPECT_LT(labelled, static_cast<int>(marks.size())) << "some marks near the start have no room for a text";
}

// The chart's scene in the states the painters meet. Every case checks what each player
// relies on: the frame's texts stand outside the plot and inside the chart without overlapping,
// in the order they are read; the curves lie in their own layer, a pinned run's under the live
// one; and the case's own point.
TEST(ChartScene, WhatEachStateDraws)
{
    ChartFrame f;
    LayOutVertical(f, {505, 250}, FixedMetrics(), Plain, 800, ImaxValues);
    LayOutTime(f, 0, 30, FixedMetrics(), Plain);
    const SampleSeries time = Sampled([](double) { return 0.0; });
    const SampleSeries peak = Sampled([](double t) { return std::fabs(t - 15) < 0.3 ? 900.0 : 0.0; });
    const std::vector<OffScaleMark> marks = PlaceOffScaleMarks(f, {&peak, &time, &time}, FixedMetrics(), ".");
    ASSERT_EQ(marks.size(), 1u);
    const Cursors aAndB{.a = 100, .b = 250};
    // Both cursors at the middle column of the mark's value.
    const Rect& value = marks[0].textBox;
    std::size_t onValue = 0;
    while (onValue < time.Count() && f.bottom.PixelOf(time.XValue(onValue)) < value.x + value.width / 2)
        ++onValue;

    const auto texts = [](const std::vector<SceneItem>& layer) {
        std::vector<const TextItem*> found;
        for (const SceneItem& item : layer)
            if (const auto* t = std::get_if<TextItem>(&item))
                found.push_back(t);
        return found;
    };
    const auto lines = [](const std::vector<SceneItem>& layer, Dash dash) {
        std::vector<LineItem> found;
        for (const SceneItem& item : layer)
            if (const auto* l = std::get_if<LineItem>(&item); l && l->dash == dash)
                found.push_back(*l);
        return found;
    };
    // The box a text takes at its anchor, in the fixed metrics' letters.
    const auto boxOf = [](const TextItem& t) {
        const double w = FixedMetrics().width(t.text), h = FixedMetrics().height;
        const double along = t.anchor == TextAnchor::Centre ? w / 2 : t.anchor == TextAnchor::Right ? w : 0;
        const double across = t.anchor == TextAnchor::TopLeft ? 0 : h / 2;
        return t.rotation == 0 ? std::array<double, 4>{t.at.x - along, t.at.y - across, w, h}
                               : std::array<double, 4>{t.at.x - across, t.at.y - w + along, h, w};  // reads upwards
    };

    const struct {
        const char* what;
        ChartSceneState state;
        std::function<void(const ChartScene&)> check;
    } cases[] = {
        {"at start-up: the frame's labels and titles, the live curves 2 pixels wide, no mark, no cursor",
         {.time = &time},
         [&](const ChartScene& scene) {
             EXPECT_EQ(texts(scene[Layer::Frame]).size(),
                       f.bottomTicks.values.size() + f.leftTicks.values.size() + f.rightTicks.values.size() + 3);
             EXPECT_TRUE(scene[Layer::Marks].empty());
             EXPECT_TRUE(scene[Layer::Cursors].empty());
             ASSERT_EQ(scene[Layer::Curves].size(), 1u);
             EXPECT_EQ(std::get<CurvesItem>(scene[Layer::Curves][0]).stroke, 2);
             EXPECT_EQ(std::get<CurvesItem>(scene[Layer::Curves][0]).edge, 0);
             // The grid dotted at every time and voltage label.
             EXPECT_EQ(lines(scene[Layer::Frame], Dash::Dotted).size(),
                       f.bottomTicks.values.size() + f.rightTicks.values.size());
         }},
        {"a peak beyond the scale: a triangle in the current's colour on the top edge, its value beside it",
         {.marks = marks, .time = &time},
         [&](const ChartScene& scene) {
             ASSERT_EQ(scene[Layer::Marks].size(), 2u);
             const auto& triangle = std::get<PolygonItem>(scene[Layer::Marks][0]);
             EXPECT_EQ(triangle.fill, Ink::Series1);
             EXPECT_EQ(triangle.edge, Ink::Lettering);
             EXPECT_EQ(triangle.corners[0], (ScenePoint{marks[0].x + 0.5, f.plot.y + 0.5})) << "tip on the edge";
             EXPECT_EQ(std::get<TextItem>(scene[Layer::Marks][1]).text, "900 А");
         }},
        {"cursors A and B with the keyboard on the chart: A solid, B dashed, each named, and the focus frame",
         {.time = &time, .cursors = aAndB, .focused = true},
         [&](const ChartScene& scene) {
             const std::vector<LineItem> b = lines(scene[Layer::Cursors], Dash::Dashed),
                                         a = lines(scene[Layer::Cursors], Dash::Solid);
             ASSERT_EQ(a.size(), 1u);
             ASSERT_EQ(b.size(), 1u);
             EXPECT_EQ(a[0].from, (Point{f.bottom.PixelOf(10.0), f.plot.y}));
             EXPECT_EQ(a[0].to, (Point{f.bottom.PixelOf(10.0), f.plot.bottom()}));
             EXPECT_EQ(b[0].from.x, f.bottom.PixelOf(25.0));
             std::vector<std::string> names;
             for (const TextItem* t : texts(scene[Layer::Cursors]))
                 names.push_back(t->text);
             EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
             EXPECT_TRUE(std::holds_alternative<FocusItem>(scene[Layer::Cursors].back()));
         }},
        {"both cursors across a mark's value: their lines stop short of it, their names below it",
         {.marks = marks, .time = &time, .cursors = {.a = onValue, .b = onValue}, .focused = true},
         [&](const ChartScene& scene) {
             int drawn = 0, onTheValue = 0;
             for (const Dash dash : {Dash::Solid, Dash::Dashed}) {
                 const std::vector<LineItem> line = lines(scene[Layer::Cursors], dash);
                 ASSERT_FALSE(line.empty());
                 EXPECT_EQ(line.front().from.y, value.bottom() + 2) << "starts a pixel clear below the value";
                 EXPECT_EQ(line.back().to.y, f.plot.bottom()) << "and runs on to the plot's bottom";
                 for (const LineItem& l : line) {
                     ASSERT_EQ(l.from.x, l.to.x);
                     ASSERT_GE(l.from.x, value.x);
                     ASSERT_LE(l.from.x, value.right());
                     for (int y = l.from.y; y <= l.to.y; ++y, ++drawn)
                         onTheValue += value.contains(l.from.x, y);
                 }
             }
             EXPECT_EQ(onTheValue, 0) << "pixels of the lines on the value";
             EXPECT_GT(drawn, 2 * (f.plot.height - value.height - 3));
             for (const TextItem* name : texts(scene[Layer::Cursors])) {
                 const auto [x, y, w, h] = boxOf(*name);
                 EXPECT_FALSE(x < value.right() + 1 && value.x < x + w && y < value.bottom() + 1 && value.y < y + h)
                     << name->text << " on the value";
             }
         }},
        {"cursor B alone once the chart lets the keyboard go: no A and no focus frame",
         {.time = &time, .cursors = aAndB},
         [&](const ChartScene& scene) {
             EXPECT_TRUE(lines(scene[Layer::Cursors], Dash::Solid).empty());
             EXPECT_EQ(lines(scene[Layer::Cursors], Dash::Dashed).size(), 1u);
             EXPECT_FALSE(std::holds_alternative<FocusItem>(scene[Layer::Cursors].back()));
         }},
        {"a pinned run: its curves under the live ones",
         {.pinned = true, .time = &time},
         [&](const ChartScene& scene) {
             ASSERT_EQ(scene[Layer::Curves].size(), 2u);
             EXPECT_TRUE(std::get<CurvesItem>(scene[Layer::Curves][0]).pinned);
             EXPECT_FALSE(std::get<CurvesItem>(scene[Layer::Curves][1]).pinned);
         }},
        {"zoomed to 200 % with contrast lines: the curves 6 device pixels wide and edged 2 each side",
         {.ratio = 2.0, .contrast = true, .time = &time},
         [&](const ChartScene& scene) {
             EXPECT_EQ(std::get<CurvesItem>(scene[Layer::Curves][0]).stroke, 6);
             EXPECT_EQ(std::get<CurvesItem>(scene[Layer::Curves][0]).edge, 2);
         }},
    };
    const std::vector<SceneItem> atRatio1 = FrameScene(f, FixedMetrics(), Plain);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartScene scene = SceneOf(f, FixedMetrics(), Plain, c.state);
        EXPECT_EQ(scene.size, f.size);
        EXPECT_EQ(scene[Layer::Frame].size(), atRatio1.size()) << "the frame is in logical pixels at any ratio";
        ASSERT_FALSE(scene[Layer::Frame].empty());
        const auto* ground = std::get_if<FillItem>(&scene[Layer::Frame][0]);
        ASSERT_TRUE(ground) << "the ground first";
        EXPECT_EQ(ground->box, (Rect{0, 0, 505, 250}));

        std::vector<std::array<double, 4>> boxes;
        for (const TextItem* t : texts(scene[Layer::Frame])) {
            const auto [x, y, w, h] = boxOf(*t);
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 505 && y + h <= 250) << t->text << " inside the chart";
            EXPECT_TRUE(x + w <= f.plot.x || x >= f.plot.right() + 1 || y >= f.plot.bottom() + 1)
                << t->text << " outside the plot";
            for (const auto& [bx, by, bw, bh] : boxes)
                EXPECT_FALSE(x < bx + bw && bx < x + w && y < by + bh && by < y + h) << t->text << " overlaps a text";
            boxes.push_back({x, y, w, h});
        }
        // Each time label centred within half a pixel of its tick's middle.
        const std::vector<const TextItem*> frameTexts = texts(scene[Layer::Frame]);
        for (std::size_t k = 0; k < f.bottomTicks.values.size(); ++k) {
            EXPECT_EQ(frameTexts[k]->anchor, TextAnchor::Centre);
            EXPECT_NEAR(frameTexts[k]->at.x, f.bottom.PixelOf(f.bottomTicks.values[k]) + 0.5, 0.5);
        }
        c.check(scene);
    }
}

}  // namespace
