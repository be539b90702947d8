// The chart as the SVG both editions export, read back as XML, and the one ink table every
// player draws in.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "programs/layouts.h"
#include "run/run.h"
#include "tests/chart_runs.h"
#include "tests/fixed_metrics.h"
#include "tests/xml_reader.h"
#include "view/chart_frame.h"
#include "view/chart_scene.h"
#include "view/layout.h"
#include "web/page.h"

namespace {

// Each bad string breaks one rule of well-formed XML: crossed nesting, an unclosed element, an
// unquoted attribute, a repeated attribute, a bare ampersand, two roots, and a raw less-than sign
// in an attribute or in text.
TEST(ParseXml, RefusesWhatIsNotWellFormed)
{
    EXPECT_TRUE(ParseXml(R"(<a x="1 &amp; 2"><b/>t &lt; u</a>)"));
    for (const char* bad : {"<a><b></a></b>", "<a>", "<a x=1/>", R"(<a x="1" x="2"/>)", "<a>R&D</a>", "<a/><b/>",
                            R"(<a x="<"/>)", "<a>1 < 2</a>"})
        EXPECT_FALSE(ParseXml(bad)) << bad;
}

// Where v lands on an axis, in logical pixels, unrounded.
double Exact(const AxisMap& m, double v)
{
    // Maps linearly from [min, max] to [first, last]. For example, with first 50, last 450, min 0
    // and max 20, v = 5 lands at 50 + 5 · 400 / 20 = 150.
    return m.first + (v - m.min) * (m.last - m.first) / (m.max - m.min);
}

double Attribute(const Element& e, const char* key)
{
    // A missing key throws from at(), and text that is not a number throws from stod; gtest
    // reports either as a failure of the test.
    return std::stod(e.attributes.at(key));
}

// A point in logical pixels.
using XY = std::pair<double, double>;

// A path's vertices, or nothing where its data is not "M x y L x y x y …" with numbers of at
// most two decimals.
std::optional<std::vector<XY>> PathPoints(const std::string& d)
{
    // Skips an 'M' only at the very start, an 'L' only right after the first two numbers, and
    // spaces anywhere after the start. Any other letter reaches from_chars, fails, and rejects the
    // whole path. For example, "M 1 2 L 3 4 5 6" gives (1,2), (3,4), (5,6).
    std::vector<double> numbers;
    std::size_t i = 0;
    while (i < d.size()) {
        if ((i == 0 && d[i] == 'M') || (numbers.size() == 2 && d[i] == 'L') || (i > 0 && d[i] == ' ')) {
            ++i;
            continue;
        }
        double value = 0.0;
        const auto [end, error] = std::from_chars(d.data() + i, d.data() + d.size(), value);
        const std::string_view text(d.data() + i, end);
        // Counts the digits after the point: "12.34" has size 5 and its dot at 2, so 5 − 2 = 3
        // passes, while "12.345" gives 4 and is refused.
        if (error != std::errc() || (text.find('.') != std::string_view::npos && text.size() - text.find('.') > 3))
            return std::nullopt;
        numbers.push_back(value);
        i = end - d.data();
    }
    // An odd count leaves an x without its y, so it is refused along with an empty path.
    if (numbers.size() < 2 || numbers.size() % 2 != 0)
        return std::nullopt;
    std::vector<XY> points;
    for (std::size_t k = 0; k < numbers.size(); k += 2)
        points.emplace_back(numbers[k], numbers[k + 1]);
    return points;
}

// Projects p onto the line through a and b, clamps the projection to the segment, and measures to
// that foot. A zero-length segment measures to a. For example, p (1,1), a (0,0), b (2,0) give t =
// 2/4 = 0.5 and a distance of 1.
double DistanceToSegment(XY p, XY a, XY b)
{
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double length2 = dx * dx + dy * dy;
    const double along = (p.first - a.first) * dx + (p.second - a.second) * dy;
    const double t = length2 > 0 ? std::clamp(along / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.first - a.first - t * dx, p.second - a.second - t * dy);
}

TEST(ChartSvg, EachSeriesIsOnePathInItsColourThroughEverySampleInsideThePlot)
{
    // A short run and a long run, each drawn alone and then over its reference.
    for (const int halfPeriods : {3, 20}) {
        const ChartRuns runs(halfPeriods);
        const Rect& plot = runs.frame.plot;
        for (const bool withReference : {false, true}) {
            SCOPED_TRACE(testing::Message() << halfPeriods << " half-periods, reference " << withReference);
            const std::optional<std::vector<Element>> doc = ParseXml(runs.Svg(Russian, withReference));
            ASSERT_TRUE(doc);
            const Element& svg = doc->front();
            EXPECT_EQ(svg.attributes.at("viewBox"), "0 0 505 250");

            // Only class-bearing paths count as series curves, so grid and axis paths must carry
            // no class.
            std::vector<const Element*> curves;
            for (const Element& e : *doc)
                if (e.name == "path" && e.attributes.contains("class"))
                    curves.push_back(&e);
            ASSERT_EQ(curves.size(), withReference ? 6u : 3u);
            for (std::size_t k = 0; k < curves.size(); ++k) {
                const Element& path = *curves[k];
                // The reference paths come first in document order; because SVG paints later
                // elements on top, the live ones cover them.
                const bool isReference = withReference && k < 3;  // under the live ones
                const int s = static_cast<int>(k % 3);
                const ::Run& run = isReference ? runs.reference : runs.live;
                SCOPED_TRACE(testing::Message() << "path " << k);
                EXPECT_EQ(path.attributes.at("class"), isReference ? "reference" : "live");
                char colour[8];
                // The buffer holds '#', six hex digits and the terminator, so 0xffff00 becomes
                // "#ffff00".
                std::snprintf(colour, sizeof colour, "#%06x", SeriesColours[s]);
                EXPECT_EQ(path.attributes.at("stroke"), colour);
                EXPECT_EQ(path.attributes.at("stroke-width"), "2");
                EXPECT_EQ(path.attributes.at("fill"), "none");
                // A missing dash array reads as empty, so a live path must have none and a
                // reference path must have exactly "6 4".
                EXPECT_EQ(path.attributes.contains("stroke-dasharray") ? path.attributes.at("stroke-dasharray") : "",
                          isReference ? "6 4" : "");
                // Elements form one flat vector whose parent fields are indices into it. The title
                // must be a direct child of this path.
                const auto title = std::find_if(doc->begin(), doc->end(), [&](const Element& e) {
                    return e.name == "title" && &(*doc)[e.parent] == &path;
                });
                ASSERT_NE(title, doc->end());
                EXPECT_EQ(title->text, std::string(isReference ? "сравнение: " : "") + std::string(Text(Lang::Ru, SeriesNames[s])));

                // Clipped to the plot area.
                const Element& group = (*doc)[path.parent];
                const std::string clipPath = group.attributes.at("clip-path");
                const auto clip = std::find_if(doc->begin(), doc->end(), [&](const Element& e) {
                    return e.name == "clipPath" && clipPath == "url(#" + e.attributes.at("id") + ")";
                });
                ASSERT_NE(clip, doc->end());
                // The element right after the clipPath in document order, which is its first
                // child, is taken as the clip rectangle.
                const Element& box = (*doc)[clip - doc->begin() + 1];
                EXPECT_EQ((Rect{int(Attribute(box, "x")), int(Attribute(box, "y")), int(Attribute(box, "width")),
                                int(Attribute(box, "height"))}),
                          plot);

                const std::optional<std::vector<XY>> points = PathPoints(path.attributes.at("d"));
                ASSERT_TRUE(points) << path.attributes.at("d").substr(0, 200);
                // The curve must start exactly at the plot's left edge and end exactly at its
                // right edge.
                EXPECT_EQ(points->front().first, plot.x);
                EXPECT_EQ(points->back().first, plot.right());
                for (const auto& [x, y] : *points) {
                    ASSERT_TRUE(x >= plot.x && x <= plot.right() && y >= plot.y && y <= plot.bottom()) << x << " " << y;
                }
                // Every sample within the rounding to a quarter pixel of the stroke's middle line.
                const SampleSeries& series = s == 0 ? run.Series1() : s == 1 ? run.Series2() : run.Series3();
                const AxisMap& vertical = s == 0 ? runs.frame.left : runs.frame.right;
                // The segment index only moves forward, so the walk relies on sample x values
                // rising. It passes over vertices whose successor lies more than a quarter pixel
                // left of the sample.
                std::size_t segment = 0;
                for (std::size_t i = 0; i < series.Count(); ++i) {
                    const XY sample{Exact(runs.frame.bottom, series.XValue(i)), Exact(vertical, series.YValue(i))};
                    while (segment + 1 < points->size() && (*points)[segment + 1].first < sample.first - 0.25)
                        ++segment;
                    double nearest = INFINITY;
                    for (std::size_t j = segment; j + 1 < points->size() && (*points)[j].first <= sample.first + 0.25;
                         ++j)
                        nearest = std::min(nearest, DistanceToSegment(sample, (*points)[j], (*points)[j + 1]));
                    // A vertex rounded to a quarter pixel is off by at most 0.125 on each axis,
                    // and hypot(0.125, 0.125) ≈ 0.177, which stays under 0.18.
                    ASSERT_LE(nearest, 0.18) << "sample " << i;
                }
            }
        }
    }
}

TEST(ChartSvg, LabelsAreTheAxisLabelsInTheGivenSignsOutsideTheirTicks)
{
    // A decimal comma, a minus of its own, and signs that XML must escape.
    const NumberSymbols commaAndMinus{",", "\u00a0", "\u2212"}, needEscapes{"&", "", "<\""};
    // The first set tests the label signs; the second tests that XML escaping survives parsing and
    // still yields the raw signs.
    for (const NumberSymbols& symbols : {commaAndMinus, needEscapes}) {
        SCOPED_TRACE(symbols.decimal);
        ChartRuns runs(3, symbols);
        // Relays the time axis over 0 to 2 so the labels need a decimal sign; the second bottom
        // label is then expected to read 0.2 in the given sign.
        LayOutTime(runs.frame, 0, 2, FixedMetrics(), symbols);  // tenths of a millisecond apart
        const ChartFrame& f = runs.frame;
        const std::optional<std::vector<Element>> doc = ParseXml(runs.Svg(symbols, false));
        ASSERT_TRUE(doc);
        std::map<std::string, std::vector<const Element*>> byAnchor;
        for (const Element& e : *doc)
            if (e.name == "text")
                byAnchor[e.attributes.at("text-anchor")].push_back(&e);

        // Under the time axis, then the three titles.
        const std::vector<const Element*>& middle = byAnchor["middle"];
        // Middle-anchored texts are the bottom tick labels in tick order, followed by the three
        // axis titles.
        ASSERT_EQ(middle.size(), f.bottomTicks.values.size() + 3);
        EXPECT_EQ(middle[1]->text, "0" + symbols.decimal + "2");
        // Bottom labels sit one pixel beyond the major tick, their centre half a text height
        // further down.
        const double bottomLabelsY = f.plot.bottom() + ChartFrame::MajorTick + 1 + FixedMetrics().height / 2.0;
        for (std::size_t k = 0; k < f.bottomTicks.values.size(); ++k) {
            const double v = f.bottomTicks.values[k];
            EXPECT_EQ(middle[k]->text, AxisLabel(v, symbols));
            // The label's x may lie anywhere from the tick's pixel to one pixel to its right.
            EXPECT_NEAR(Attribute(*middle[k], "x"), f.bottom.PixelOf(v) + 0.5, 0.5);
            EXPECT_EQ(Attribute(*middle[k], "y"), bottomLabelsY);
        }
        const Element* const* titles = &middle[f.bottomTicks.values.size()];
        EXPECT_EQ(titles[0]->text, "t, мс");
        EXPECT_EQ(titles[1]->text, "I, А");
        EXPECT_EQ(titles[2]->text, "U, В");
        // Only the two vertical-axis titles are turned upright.
        for (const Element* upright : {titles[1], titles[2]})
            EXPECT_NE(upright->attributes.at("transform").find("rotate(-90)"), std::string::npos);

        // Ending before the left ticks, starting after the right ones, each at its tick's height.
        const struct {
            const std::vector<const Element*>& texts;
            const Ticks& ticks;
            const AxisMap& axis;
            double x;
        } sides[] = {
            {byAnchor["end"], f.leftTicks, f.left, f.plot.x - ChartFrame::MajorTick - 2.0},
            {byAnchor["start"], f.rightTicks, f.right, f.plot.right() + ChartFrame::MajorTick + 3.0},
        };
        for (const auto& side : sides) {
            ASSERT_EQ(side.texts.size(), side.ticks.values.size());
            for (std::size_t k = 0; k < side.texts.size(); ++k) {
                EXPECT_EQ(side.texts[k]->text, AxisLabel(side.ticks.values[k], symbols));
                EXPECT_EQ(Attribute(*side.texts[k], "x"), side.x);
                EXPECT_EQ(Attribute(*side.texts[k], "y"), side.axis.PixelOf(side.ticks.values[k]));
                EXPECT_EQ(side.texts[k]->attributes.at("dominant-baseline"), "central");
            }
        }
        // The right axis's first label is expected to be minus 400, written with the set's own
        // minus sign.
        EXPECT_EQ(byAnchor["start"].front()->text, symbols.minus + "400");
    }
}

// The Qt programs set the C locale from the user's, so a comma locale must change no number.
TEST(ChartSvg, NumbersDoNotFollowTheCLocale)
{
    // Renders once under the C locale, then again under the first decimal-comma locale that
    // setlocale accepts.
    const ChartRuns runs(3);
    const std::string inC = runs.Svg(Plain, true);
    const char* comma = nullptr;
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            comma = name;
            break;
        }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::string inComma = runs.Svg(Plain, true);
    // Restores "C" before the comparison so that a failing EXPECT cannot leave later tests in the
    // comma locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(inComma, inC) << comma;
}

// Every player draws in the one table a palette resolves to: the grid one grey in every
// palette (the page's once stood darker than the desktop's), the cursors in the lettering.
TEST(Inks, OnePaletteOneTableInEveryPlayer)
{
    const struct {
        const char* name;
        ChartPalette palette;
    } palettes[] = {
        {"light", {0xefefef, 0x000000, 0xffffff, 0x767676, 0xb8b8b8}},
        {"dark", {0x353535, 0xffffff, 0x505050, 0x000000, 0x242424}},
        {"paper", {0xffffff, 0x000000, 0xffffff, 0xa0a0a0, 0xc0c0c0}},
    };
    // Grid, ground and cursor inks are checked against each palette. The grid grey stays fixed
    // whatever the palette holds, while ground follows face and cursor follows text.
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        const InkTable inks = InksOf(palette);
        EXPECT_EQ(InkOf(inks, Ink::Grid), 0xa0a0a4u);
        EXPECT_EQ(InkOf(inks, Ink::Ground), palette.face);
        EXPECT_EQ(InkOf(inks, Ink::Cursor), palette.text);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(InkOf(inks, SeriesInk(s)), SeriesColours[s]);

        // The page's canvases take the table as the program hands it over.
        Page page(*LayoutOf("pontel", Lang::Ru), Russian);
        // SetPalette returns the table as text with quoted keys, so the checks look for exact key
        // and value fragments.
        const std::string table = page.SetPalette(palette);
        EXPECT_NE(table.find(R"("grid":"#a0a0a4")"), std::string::npos) << table;
        EXPECT_NE(table.find(R"("series3":"#ffff00")"), std::string::npos) << table;
        // Builds "edged":[a,b,c], where each entry is true or false from NeedsEdge for series 0 to
        // 2 in order, and the table must contain it verbatim.
        std::string edged = R"("edged":[)";
        for (int s = 0; s < 3; ++s)
            edged += std::string(s ? "," : "") + (NeedsEdge(inks, s) ? "true" : "false");
        EXPECT_NE(table.find(edged + "]"), std::string::npos) << table;

        // And the SVG's dotted grid is that grey too.
        page.SetChart({505, 250}, 1.0, FixedMetrics());
        const std::optional<std::vector<Element>> doc = ParseXml(page.Svg(palette));
        ASSERT_TRUE(doc);
        int dotted = 0;
        for (const Element& e : *doc)
            if (e.name == "path" && e.attributes.contains("stroke-dasharray") && e.attributes.at("stroke-dasharray") == "1 2") {
                EXPECT_EQ(e.attributes.at("stroke"), "#a0a0a4");
                ++dotted;
            }
        // At least one dotted path must exist, so that a grid missing altogether does not pass
        // vacuously.
        EXPECT_GT(dotted, 0);
    }
}

}  // namespace
