// The toolkit-neutral layer both front ends draw from, and the page's program, without a
// window or a browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "programs/layouts.h"
#include "run/run.h"
#include "view/chart_frame.h"
#include "view/chart_marks.h"
#include "view/chart_scene.h"
#include "view/chart_svg.h"
#include "view/layout.h"
#include "view/report.h"
#include "web/json.h"
#include "web/page.h"

namespace {

const NumberSymbols Russian{",", "\u00a0", "-"};
const NumberSymbols Plain{".", "", "-"};

// Lettering of fixed width, so that the frame's arithmetic shows.
TextMetrics FixedMetrics()
{
    return {14, [](const std::string& text) { return static_cast<int>(text.size()) * 7; }};
}

TEST(AxisLabel, Table)
{
    const NumberSymbols english{".", ",", "-"}, unicodeMinus{",", " ", "\u2212"};
    const struct {
        double value;
        const NumberSymbols& symbols;
        const char* text;
    } cases[] = {
        {0.5, Russian, "0,5"},     {-400, Russian, "-400"},       {27.5, Plain, "27.5"},
        {0.125, Plain, "0.125"},   {0.0001, Plain, "0"},          {-0.0004, Plain, "0"},  // no "-0"
        {0.0006, Plain, "0.001"},  {1000, english, "1,000"},      {1234.5, Russian, "1\u00a0234,5"},
        {200, Russian, "200"},     {-12345.678, unicodeMinus, "\u221212 345,678"}, {999.9996, Plain, "1000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AxisLabel(c.value, c.symbols), c.text) << c.value;
}

// A tick's label by its axis's spacing: the step's decimals, the zeros at their end dropped,
// no grouping, the given decimal sign however long.
TEST(StepLabel, Table)
{
    const struct {
        double value, step;
        const char* decimal;
        const char* text;
    } cases[] = {
        {0.0052, 0.0002, ",", "0,0052"},   {0.006, 0.0002, ",", "0,006"},       {3 * 0.1, 0.1, ".", "0.3"},
        {2, 0.5, ",", "2"},                {-0.0015, 0.0005, ",", "-0,0015"},   {0, 0.01, ",", "0"},
        {10000, 2000, ".", "10000"},       {2.5e-7, 1e-8, ",", "0,00000025"},   {310.25, 0.01, ",", "310,25"},
        {-90, 30, ",", "-90"},             {0.75, 0.25, "\u066b", "0\u066b75"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepLabel(c.value, c.step, c.decimal), c.text) << c.value << " by " << c.step;
}

TEST(ChartFrame, PlotStaysPutAcrossTheCurrentScalesAndMapsItsEnds)
{
    ChartFrame at800, at16;
    LayOutVertical(at800, {505, 250}, FixedMetrics(), Plain, 800, ImaxValues);
    LayOutVertical(at16, {505, 250}, FixedMetrics(), Plain, 16, ImaxValues);
    EXPECT_EQ(at800.plot, at16.plot);
    for (const ChartFrame* f : {&at800, &at16}) {
        EXPECT_EQ(f->left.PixelOf(0), f->plot.bottom());
        EXPECT_EQ(f->left.PixelOf(f->left.max), f->plot.y);
        EXPECT_EQ(f->right.PixelOf(ChartFrame::RightMin), f->plot.bottom());
        EXPECT_EQ(f->right.PixelOf(ChartFrame::RightMax), f->plot.y);
        EXPECT_GT(f->plot.width, 300);
        EXPECT_FALSE(f->leftTicks.values.empty());
    }
    LayOutTime(at800, 0, 30, FixedMetrics(), Plain);
    EXPECT_EQ(at800.bottom.PixelOf(0), at800.plot.x);
    EXPECT_EQ(at800.bottom.PixelOf(30), at800.plot.right());
    // About 13 pixels a millisecond: "30" with its gap needs 22, so 2 ms is the closest step that fits.
    EXPECT_EQ(at800.bottomTicks.step, 2);
}

TEST(ChartFrame, DevicePlotCoversTheLogicalPlotAtEveryRatio)
{
    ChartFrame f;
    LayOutVertical(f, {505, 250}, FixedMetrics(), Plain, 800, ImaxValues);
    LayOutTime(f, 0, 30, FixedMetrics(), Plain);
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        const DeviceFrame d = DeviceFrameOf(f, ratio);
        EXPECT_EQ(d.plot.x, DeviceEdge(f.plot.x, ratio)) << ratio;
        EXPECT_EQ(d.plot.right() + 1, DeviceEdge(f.plot.right() + 1, ratio)) << ratio;
        EXPECT_EQ(d.plot.bottom() + 1, DeviceEdge(f.plot.bottom() + 1, ratio)) << ratio;
        EXPECT_EQ(d.left.PixelOf(800), DeviceEdge(f.plot.y, ratio)) << ratio;
    }
}

// A flat curve at the bottom edge, the top edge and a mid value: a press anywhere on a
// device pixel that the painter covers hits it, and a press two rows or more beyond the
// band does not. The painted pixels are modelled as the painter makes them: the one-pixel
// line swept by the band's square (StrokeWidth, BandOf), clipped to the device plot.
TEST(HitCurves, EveryPaintedPixelOfAFlatCurveAtTheEdgesAndBetween)
{
    SampleSeries flat;
    flat.XMultiplier = 0.02;
    const std::size_t count = 1501;  // 0 to 30 ms
    for (const Size size : {Size{505, 250}, Size{506, 251}}) {
        ChartFrame f;
        LayOutVertical(f, size, FixedMetrics(), Plain, 800, ImaxValues);
        LayOutTime(f, 0, 30, FixedMetrics(), Plain);
        for (const double ratio : {1.0, 1.5, 2.0, 3.0}) {
            const DeviceFrame d = DeviceFrameOf(f, ratio);
            const Band band = BandOf(StrokeWidth(ratio));
            for (const int s : {0, 1}) {
                const AxisMap& axis = d.Vertical(s);
                for (const double value : {axis.min, axis.max, axis.min + 0.3962 * (axis.max - axis.min)}) {
                    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " ratio " << ratio
                                                    << " series " << s << " at " << value);
                    flat.Clear();
                    for (std::size_t i = 0; i < count; ++i)
                        flat.Add(value);
                    ChartSeries series{};
                    series[s] = &flat;
                    const int y0 = axis.PixelOf(value);
                    const int x0 = d.bottom.PixelOf(0), x1 = d.bottom.PixelOf(flat.XValue(count - 1));
                    const auto painted = [&](int x, int y) {
                        return d.plot.contains(x, y) && x >= x0 + band.lo && x <= x1 + band.hi &&
                               y >= y0 + band.lo && y <= y0 + band.hi;
                    };
                    if (value == axis.min) {
                        ASSERT_TRUE(painted(x0 + 50, d.plot.bottom()));  // the plot's bottom row
                    }
                    if (value == axis.max) {
                        ASSERT_TRUE(painted(x0 + 50, d.plot.y));  // its top row
                    }

                    // Both ends and the middle, across the band and a few rows either side.
                    std::vector<int> columns;
                    for (int dx = band.lo - 3; dx <= band.hi + 3; ++dx)
                        columns.insert(columns.end(), {x0 + dx, (x0 + x1) / 2 + dx, x1 + dx});
                    int paintedSeen = 0;
                    for (int y = y0 + band.lo - 4; y <= y0 + band.hi + 4; ++y) {
                        for (const int x : columns) {
                            // Mouse positions in logical pixels anywhere on the device pixel,
                            // as the window and the page are given them.
                            for (const double within : {0.0, 0.25, 0.5, 0.99}) {
                                const double lx = (x + within) / ratio, ly = (y + within) / ratio;
                                const PixelPoint p{DevicePixelAt(lx, ratio), DevicePixelAt(ly, ratio)};
                                ASSERT_EQ(p, (PixelPoint{x, y})) << within;
                                const std::optional<CurveHit> hit = HitCurves(series, d, p);
                                if (painted(x, y)) {
                                    ++paintedSeen;
                                    EXPECT_TRUE(hit && hit->series == s) << "painted (" << x << ", " << y << ")";
                                }
                                if (y <= y0 + band.lo - 2 || y >= y0 + band.hi + 2) {
                                    EXPECT_FALSE(hit) << "two rows or more off the band (" << x << ", " << y << ")";
                                }
                            }
                        }
                    }
                    EXPECT_GT(paintedSeen, 0);
                }
            }
        }
    }
}

// An element of an XML document, as far as the tests read one.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // its own character data, entities resolved
    int parent = -1;   // index of the enclosing element
};

// Appends s with the five XML entities resolved; false at a bare '&' or '<'.
bool Unescape(std::string_view s, std::string& to)
{
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    while (!s.empty()) {
        if (s[0] == '<')
            return false;
        if (s[0] != '&') {
            to += s[0];
            s.remove_prefix(1);
            continue;
        }
        const auto entity = std::find_if(std::begin(entities), std::end(entities),
                                         [&](const auto& e) { return s.starts_with(e.first); });
        if (entity == std::end(entities))
            return false;
        to += entity->second;
        s.remove_prefix(entity->first.size());
    }
    return true;
}

// The elements of a document in document order, or nothing where a writer has slipped: a
// tag left open or closed crosswise, a bare '&' or '<', an attribute unquoted or given
// twice, text outside the root, a second root.
std::optional<std::vector<Element>> ParseXml(std::string_view xml)
{
    std::vector<Element> elements;
    std::vector<int> open;
    bool rootDone = false;
    const auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':'; };
    std::size_t i = 0;
    while (i < xml.size()) {
        if (xml[i] != '<') {
            const std::size_t end = std::min(xml.find('<', i), xml.size());
            const std::string_view text = xml.substr(i, end - i);
            if (open.empty()) {
                if (text.find_first_not_of(" \n") != std::string_view::npos)
                    return std::nullopt;
            } else if (!Unescape(text, elements[open.back()].text)) {
                return std::nullopt;
            }
            i = end;
            continue;
        }
        if (xml.substr(i).starts_with("</")) {
            const std::size_t end = xml.find('>', i);
            if (end == std::string_view::npos || open.empty() ||
                elements[open.back()].name != xml.substr(i + 2, end - i - 2))
                return std::nullopt;
            open.pop_back();
            rootDone = open.empty();
            i = end + 1;
            continue;
        }
        if (rootDone)
            return std::nullopt;
        Element e;
        e.parent = open.empty() ? -1 : open.back();
        for (++i; i < xml.size() && isNameChar(xml[i]); ++i)
            e.name += xml[i];
        for (;;) {
            while (i < xml.size() && xml[i] == ' ')
                ++i;
            if (i >= xml.size() || e.name.empty())
                return std::nullopt;
            if (xml.substr(i).starts_with("/>") || xml[i] == '>')
                break;
            std::string key;
            for (; i < xml.size() && isNameChar(xml[i]); ++i)
                key += xml[i];
            if (key.empty() || !xml.substr(i).starts_with("=\""))
                return std::nullopt;
            const std::size_t end = xml.find('"', i + 2);
            std::string value;
            if (end == std::string_view::npos || !Unescape(xml.substr(i + 2, end - i - 2), value) ||
                !e.attributes.emplace(key, value).second)
                return std::nullopt;
            i = end + 1;
        }
        elements.push_back(std::move(e));
        if (xml[i] == '>') {
            open.push_back(static_cast<int>(elements.size()) - 1);
            i += 1;
        } else {
            rootDone = open.empty();
            i += 2;
        }
    }
    if (!rootDone || !open.empty())
        return std::nullopt;
    return elements;
}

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
    return m.first + (v - m.min) * (m.last - m.first) / (m.max - m.min);
}

double Attribute(const Element& e, const char* key)
{
    return std::stod(e.attributes.at(key));
}

// A point in logical pixels.
using XY = std::pair<double, double>;

// A path's vertices, or nothing where its data is not "M x y L x y x y …" with numbers of at
// most two decimals.
std::optional<std::vector<XY>> PathPoints(const std::string& d)
{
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
        if (error != std::errc() || (text.find('.') != std::string_view::npos && text.size() - text.find('.') > 3))
            return std::nullopt;
        numbers.push_back(value);
        i = end - d.data();
    }
    if (numbers.size() < 2 || numbers.size() % 2 != 0)
        return std::nullopt;
    std::vector<XY> points;
    for (std::size_t k = 0; k < numbers.size(); k += 2)
        points.emplace_back(numbers[k], numbers[k + 1]);
    return points;
}

double DistanceToSegment(XY p, XY a, XY b)
{
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double length2 = dx * dx + dy * dy;
    const double along = (p.first - a.first) * dx + (p.second - a.second) * dy;
    const double t = length2 > 0 ? std::clamp(along / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.first - a.first - t * dx, p.second - a.second - t * dy);
}

// A capacitor run at the designed positions and, to compare with, one with the smallest
// capacitance, on a chart laid out at the current scale of 400 A, where all of both fit.
struct ChartRuns {
    explicit ChartRuns(int halfPeriods, const NumberSymbols& symbols = Russian)
    {
        Positions smallest = DesignedPositions(Circuit::Capacitor);
        smallest.CF = static_cast<int>(CValues.size()) - 1;
        live.StartUp(DesignedPositions(Circuit::Capacitor));
        live.SweepTo(halfPeriods, DesignedPositions(Circuit::Capacitor));
        reference.StartUp(smallest);
        reference.SweepTo(halfPeriods, smallest);
        LayOutVertical(frame, {505, 250}, FixedMetrics(), symbols, 400, ImaxValues);
        LayOutTime(frame, 0, live.Series1().XValue(live.Series1().Count() - 1), FixedMetrics(), symbols);
    }
    ChartSeries Series(const ::Run& run) const { return {&run.Series1(), &run.Series2(), &run.Series3()}; }
    std::string Svg(const NumberSymbols& symbols, bool withReference) const
    {
        const ChartSeries pinned = Series(reference);
        const ChartScene scene = SceneOf(frame, FixedMetrics(), symbols, {.pinned = withReference});
        return ChartSvg(frame, scene, 12, Palette, Series(live), withReference ? &pinned : nullptr);
    }

    static inline const InkTable Palette = InksOf(ChartPalette{0xefefef, 0x000000, 0xffffff, 0x767676, 0xb8b8b8});
    std::unique_ptr<tModel> liveModel = MakeModel(Circuit::Capacitor);
    std::unique_ptr<tModel> referenceModel = MakeModel(Circuit::Capacitor);
    ::Run live{*liveModel, Lang::Ru, ","};
    ::Run reference{*referenceModel, Lang::Ru, ","};
    ChartFrame frame;
};

TEST(ChartSvg, EachSeriesIsOnePathInItsColourThroughEverySampleInsideThePlot)
{
    for (const int halfPeriods : {3, 20}) {
        const ChartRuns runs(halfPeriods);
        const Rect& plot = runs.frame.plot;
        for (const bool withReference : {false, true}) {
            SCOPED_TRACE(testing::Message() << halfPeriods << " half-periods, reference " << withReference);
            const std::optional<std::vector<Element>> doc = ParseXml(runs.Svg(Russian, withReference));
            ASSERT_TRUE(doc);
            const Element& svg = doc->front();
            EXPECT_EQ(svg.attributes.at("viewBox"), "0 0 505 250");

            std::vector<const Element*> curves;
            for (const Element& e : *doc)
                if (e.name == "path" && e.attributes.contains("class"))
                    curves.push_back(&e);
            ASSERT_EQ(curves.size(), withReference ? 6u : 3u);
            for (std::size_t k = 0; k < curves.size(); ++k) {
                const Element& path = *curves[k];
                const bool isReference = withReference && k < 3;  // under the live ones
                const int s = static_cast<int>(k % 3);
                const ::Run& run = isReference ? runs.reference : runs.live;
                SCOPED_TRACE(testing::Message() << "path " << k);
                EXPECT_EQ(path.attributes.at("class"), isReference ? "reference" : "live");
                char colour[8];
                std::snprintf(colour, sizeof colour, "#%06x", SeriesColours[s]);
                EXPECT_EQ(path.attributes.at("stroke"), colour);
                EXPECT_EQ(path.attributes.at("stroke-width"), "2");
                EXPECT_EQ(path.attributes.at("fill"), "none");
                EXPECT_EQ(path.attributes.contains("stroke-dasharray") ? path.attributes.at("stroke-dasharray") : "",
                          isReference ? "6 4" : "");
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
                const Element& box = (*doc)[clip - doc->begin() + 1];
                EXPECT_EQ((Rect{int(Attribute(box, "x")), int(Attribute(box, "y")), int(Attribute(box, "width")),
                                int(Attribute(box, "height"))}),
                          plot);

                const std::optional<std::vector<XY>> points = PathPoints(path.attributes.at("d"));
                ASSERT_TRUE(points) << path.attributes.at("d").substr(0, 200);
                EXPECT_EQ(points->front().first, plot.x);
                EXPECT_EQ(points->back().first, plot.right());
                for (const auto& [x, y] : *points) {
                    ASSERT_TRUE(x >= plot.x && x <= plot.right() && y >= plot.y && y <= plot.bottom()) << x << " " << y;
                }
                // Every sample within the rounding to a quarter pixel of the stroke's middle line.
                const SampleSeries& series = s == 0 ? run.Series1() : s == 1 ? run.Series2() : run.Series3();
                const AxisMap& vertical = s == 0 ? runs.frame.left : runs.frame.right;
                std::size_t segment = 0;
                for (std::size_t i = 0; i < series.Count(); ++i) {
                    const XY sample{Exact(runs.frame.bottom, series.XValue(i)), Exact(vertical, series.YValue(i))};
                    while (segment + 1 < points->size() && (*points)[segment + 1].first < sample.first - 0.25)
                        ++segment;
                    double nearest = INFINITY;
                    for (std::size_t j = segment; j + 1 < points->size() && (*points)[j].first <= sample.first + 0.25;
                         ++j)
                        nearest = std::min(nearest, DistanceToSegment(sample, (*points)[j], (*points)[j + 1]));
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
    for (const NumberSymbols& symbols : {commaAndMinus, needEscapes}) {
        SCOPED_TRACE(symbols.decimal);
        ChartRuns runs(3, symbols);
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
        ASSERT_EQ(middle.size(), f.bottomTicks.values.size() + 3);
        EXPECT_EQ(middle[1]->text, "0" + symbols.decimal + "2");
        const double bottomLabelsY = f.plot.bottom() + ChartFrame::MajorTick + 1 + FixedMetrics().height / 2.0;
        for (std::size_t k = 0; k < f.bottomTicks.values.size(); ++k) {
            const double v = f.bottomTicks.values[k];
            EXPECT_EQ(middle[k]->text, AxisLabel(v, symbols));
            EXPECT_NEAR(Attribute(*middle[k], "x"), f.bottom.PixelOf(v) + 0.5, 0.5);
            EXPECT_EQ(Attribute(*middle[k], "y"), bottomLabelsY);
        }
        const Element* const* titles = &middle[f.bottomTicks.values.size()];
        EXPECT_EQ(titles[0]->text, "t, мс");
        EXPECT_EQ(titles[1]->text, "I, А");
        EXPECT_EQ(titles[2]->text, "U, В");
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
        EXPECT_EQ(byAnchor["start"].front()->text, symbols.minus + "400");
    }
}

// The Qt programs set the C locale from the user's, so a comma locale must change no number.
TEST(ChartSvg, NumbersDoNotFollowTheCLocale)
{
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
        const std::string table = page.SetPalette(palette);
        EXPECT_NE(table.find(R"("grid":"#a0a0a4")"), std::string::npos) << table;
        EXPECT_NE(table.find(R"("series3":"#ffff00")"), std::string::npos) << table;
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
        EXPECT_GT(dotted, 0);
    }
}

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

TEST(JsonWriter, NestingSeparatorsAndEscapes)
{
    JsonWriter j;
    j.BeginObject().Key("a").BeginArray().Int(1).Number(0.5).Null().EndArray();
    j.Key("b").String("say \"hi\"\\\n\t\x01 Ом").Key("c").Bool(false).Key("d").Number(1.0 / 0.0);
    j.Key("e").BeginObject().EndObject().Key("f").BeginArray().EndArray().EndObject();
    EXPECT_EQ(j.Text(), R"({"a":[1,0.5,null],"b":"say \"hi\"\\\n\t\u0001 Ом","c":false,"d":null,"e":{},"f":[]})");
}

TEST(Page, ControlsKeepTheirLimitsAndRefuseWhatTheyAreNot)
{
    Page page(*LayoutOf("dravik", Lang::Ru), Russian);
    const struct {
        const char* control;
        int position;
        bool accepted;
        const char* stateHas;
    } cases[] = {
        {"R1track", 0, true, R"("R1track":2)"},        // below its lower limit: kept at it
        {"R1track", 9999, true, R"("R1track":500)"},   // past the end: the end
        {"L1track", 0, true, R"("L1track":1)"},
        {"R3track", 0, true, R"("R3track":0)"},
        {"CFGroup", 8, true, R"("CFGroup":8)"},
        {"CFGroup", 9, false, R"("CFGroup":8)"},
        {"Chart1", 1, false, R"("R1track":500)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page.SetControl(c.control, c.position), c.accepted) << c.control << " " << c.position;
        EXPECT_NE(page.StateJson().find(c.stateHas), std::string::npos) << c.control << " " << c.position;
    }
    Page pontel(*LayoutOf("pontel", Lang::Ru), Russian);
    EXPECT_FALSE(pontel.SetControl("L1track", 5));  // only the choke program has a choke
    EXPECT_NE(pontel.StateJson().find(R"("Label1":"R1 0,5")"), std::string::npos);
}

TEST(Page, SweepStopsAtItsBoundsAndAPressOpensTheDesktopsReadout)
{
    Page page(*LayoutOf("pontel", Lang::Ru), Russian);
    for (int i = 0; i < 30; ++i)
        page.Sweep(+1);
    EXPECT_NE(page.StateJson().find(R"("halfPeriods":20,"shrinkEnabled":true,"growEnabled":false)"), std::string::npos);
    for (int i = 0; i < 30; ++i)
        page.Sweep(-1);
    EXPECT_NE(page.StateJson().find(R"("halfPeriods":1,"shrinkEnabled":false,"growEnabled":true)"), std::string::npos);

    page.SetChart({505, 250}, 2.0, FixedMetrics());
    EXPECT_EQ(page.PressJson(1, 1), "");  // on the bevel, off the plot
    // The load voltage at the end of a one-half-period run lies on top of the others.
    const std::size_t last = page.Samples(2).size() - 1;
    const auto [x, y] = page.SamplePoint(2, last);
    const std::string reply = page.PressJson(x, y);
    const auto model = MakeModel(Circuit::Capacitor);
    ::Run run(*model, Lang::Ru, ",");
    const Positions designed = DesignedPositions(Circuit::Capacitor);
    run.StartUp(designed);
    run.SweepTo(1, designed);
    JsonWriter expected;
    expected.String(ReadoutText(run, run.Series3(), last));
    EXPECT_NE(reply.find(R"("series":2,"index":)" + std::to_string(last)), std::string::npos) << reply;
    EXPECT_NE(reply.find(R"("title":"Pontel","text":)" + expected.Text()), std::string::npos) << reply;
    EXPECT_FALSE(page.Curve(0).empty());
    EXPECT_FALSE(page.Curve(2).empty());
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

// The window stays where it was designed to open wherever its frame fits the screen, and
// moves only as far as it must where it does not.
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

// Captions as a run writes them.
const Captions SampleCaptions{"R1 0.5", "C1 470 \u00b5", "RL 300", "Initial phase 0\u00b0", "Rc 0.01", "L1 0.1 mH"};

// The circuit diagram on the report: the picture with the captions standing on it, as the run
// writes them, and the curves' symbols; the phase's caption, which stands by its slider, left out.
TEST(ReportDiagram, ThePictureWithItsOwnCaptionsAndSymbols)
{
    const Captions& captions = SampleCaptions;
    for (const ProgramEntry& program : Programs) {
        const ProgramLayout& layout = program.layout(Lang::En);
        const ReportDiagram d = DiagramOf(layout, captions, FixedMetrics());
        SCOPED_TRACE(program.name);
        EXPECT_EQ(d.picture, layout.image1);
        std::vector<std::string> texts;
        for (const DiagramLabel& label : d.labels) {
            texts.push_back(label.text);
            EXPECT_TRUE(d.box.contains(label.at.x, label.at.y) &&
                        d.box.contains(label.at.x + FixedMetrics().width(label.text) - 1, label.at.y + 13))
                << label.text;
        }
        EXPECT_TRUE(d.box.contains(layout.image1.x, layout.image1.y) &&
                    d.box.contains(layout.image1.right(), layout.image1.bottom()));
        const bool choke = layout.circuit == Circuit::Choke;
        for (const std::string Captions::*c : {&Captions::Label1, &Captions::Label2, &Captions::Label3})
            EXPECT_NE(std::ranges::find(texts, captions.*c), texts.end()) << captions.*c;
        for (const std::string Captions::*c : {&Captions::Label5, &Captions::Label6})
            EXPECT_EQ(std::ranges::find(texts, captions.*c) != texts.end(), choke) << captions.*c;
        EXPECT_EQ(std::ranges::find(texts, captions.Label4), texts.end());
        EXPECT_EQ(std::ranges::count_if(d.labels, [](const DiagramLabel& l) { return l.curve >= 0; }),
                  static_cast<long>(layout.annotations.size()));
    }
}

// The report's page below its texts: the chart across the page at its screen proportions, the
// diagram and the table under it in turn, all on the page; where the page has room, nothing
// shrunk and little of it left empty, and where it has not, the chart and diagram shrunk alike.
TEST(ReportPage, ChartDiagramAndTableInTurnOnThePage)
{
    const Rect pontel = DiagramOf(PontelLayout(Lang::Ru), SampleCaptions, FixedMetrics()).box;
    const Rect dravik = DiagramOf(DravikLayout(Lang::Ru), SampleCaptions, FixedMetrics()).box;
    const struct {
        const char* what;
        double top, table;
        Rect diagram;
        bool roomy;
    } cases[] = {
        {"Pontel", 30, 63, pontel, true},
        {"Dravik, a rule wrapped", 36, 76, dravik, true},
        {"a long task", 90, 110, dravik, false},
        {"hardly any room", 130, 120, pontel, false},
    };
    constexpr double Width = 180, Height = 267, Eps = 1e-9;
    const Size shape{505, 250};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReportPage page = LayOutReportPage({.width = Width, .height = Height, .top = c.top, .table = c.table,
                                                  .chartShape = shape, .diagram = {c.diagram.width, c.diagram.height}});
        const double diagramWidth = page.diagramScale * c.diagram.width;
        EXPECT_DOUBLE_EQ(page.chartTop, c.top);
        EXPECT_LE(page.chart.width * ReportPage::ChartPixel, Width + Eps);
        EXPECT_LE(page.chart.height * ReportPage::ChartPixel, page.chartHeight + Eps);
        EXPECT_GE(page.diagramTop, page.chartTop + page.chartHeight + ReportPage::Gap - Eps);
        EXPECT_GE(page.diagramLeft, 0);
        EXPECT_NEAR(page.diagramLeft + diagramWidth / 2, Width / 2, Eps);
        EXPECT_GE(page.tableTop, page.diagramTop + page.diagramScale * c.diagram.height + ReportPage::Gap - Eps);
        EXPECT_LE(page.tableTop + c.table, Height + Eps);
        EXPECT_LE(page.diagramScale, ReportPage::DiagramMost);
        // The chart keeps its proportions, and the diagram its share beside it.
        const double shrunk = page.chartHeight / (Width * shape.height / shape.width);
        EXPECT_NEAR(page.diagramScale, shrunk * std::min(ReportPage::DiagramMost, Width / c.diagram.width), Eps);
        if (c.roomy) {
            EXPECT_DOUBLE_EQ(shrunk, 1.0);
            EXPECT_EQ(page.chart.width, static_cast<int>(Width / ReportPage::ChartPixel));
            EXPECT_GT(page.tableTop + c.table, 0.75 * Height);  // the page used, not its top half
        } else {
            EXPECT_LT(shrunk, 1.0);
            EXPECT_NEAR(page.tableTop + c.table, Height, Eps);
        }
    }
}

TEST(FittedOrigin, DesignedPlaceWhereItFitsElseTheNearest)
{
    const struct {
        Rect available;
        Size frame;
        Point expected;
    } cases[] = {
        {{0, 0, 1024, 768}, {685, 510}, {187, 168}},     // fits: the designed place
        {{0, 0, 1093, 614}, {685, 510}, {187, 104}},     // 1366 x 768 at 1.25: up to the bottom
        {{0, 0, 800, 600}, {685, 510}, {115, 90}},       // narrower and lower
        {{0, 0, 600, 400}, {685, 510}, {0, 0}},          // larger than the screen: its corner on it
        {{0, 32, 1024, 736}, {685, 510}, {187, 168}},    // a panel above that leaves room
        {{200, 250, 1024, 768}, {685, 510}, {200, 250}}, // the area starts beyond the place
        {{1920, 0, 1280, 1024}, {685, 510}, {1920, 168}},  // a second screen to the right
        {{0, 0, 872, 678}, {685, 510}, {187, 168}},      // exactly fits
        {{0, 0, 871, 677}, {685, 510}, {186, 167}},      // a pixel short each way
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedOrigin(c.available, c.frame, {187, 168}), c.expected)
            << c.available.x << "," << c.available.y << " " << c.available.width << "x" << c.available.height;
}

// A tool window covers the least of the main window it can: beside it whole where the screen
// has room, else narrowed on the side with more room, else whole below or above, else as
// narrow as it goes. The main window at its designed place, at the screen's left and right,
// and centred, on a laptop's 1366 x 768 and a 1920 x 1080 screen.
TEST(ToolWindowPlace, CoversTheLeastOfTheMainWindow)
{
    constexpr Size Panel{640, 460}, Least{330, 200};
    const struct {
        const char* what;
        Rect available, main;
        Size wanted, least;
        Rect expected;
    } cases[] = {
        {"1366: designed place, narrowed to the right's room", {0, 0, 1366, 740}, {187, 168, 685, 510}, Panel, Least,
         {872, 168, 494, 460}},
        {"1366: window at the left, whole to its right", {0, 0, 1366, 740}, {0, 0, 685, 510}, Panel, Least,
         {685, 0, 640, 460}},
        {"1366: window at the right, whole to its left", {0, 0, 1366, 740}, {681, 168, 685, 510}, Panel, Least,
         {41, 168, 640, 460}},
        {"1366: window centred, narrowed on the side with more room", {0, 0, 1366, 740}, {340, 115, 685, 510}, Panel,
         Least, {1025, 115, 341, 460}},
        {"1366: window centred, a panel narrower than either room", {0, 0, 1366, 740}, {340, 115, 685, 510},
         {300, 400}, {200, 200}, {1025, 115, 300, 400}},
        {"1920: designed place, whole to the right", {0, 0, 1920, 1050}, {187, 168, 685, 510}, Panel, Least,
         {872, 168, 640, 460}},
        {"1920: window centred, narrowed to the right", {0, 0, 1920, 1050}, {617, 270, 685, 510}, Panel, Least,
         {1302, 270, 618, 460}},
        {"1920: window at the right, whole to its left", {0, 0, 1920, 1050}, {1235, 0, 685, 510}, Panel, Least,
         {595, 0, 640, 460}},
        {"raised to stay on the screen", {0, 0, 1920, 1080}, {100, 800, 685, 510}, {500, 450}, Least,
         {785, 630, 500, 450}},
        {"a second screen", {1920, 0, 1280, 1024}, {2000, 100, 685, 510}, {500, 450}, Least, {2685, 100, 500, 450}},
        {"a wide window: below it", {0, 0, 1366, 768}, {0, 0, 1366, 400}, {500, 300}, {330, 200}, {0, 400, 500, 300}},
        {"a wide window low on the screen: above it", {0, 0, 1366, 768}, {0, 360, 1366, 400}, {500, 300}, {330, 200},
         {0, 60, 500, 300}},
        {"no room anywhere: as narrow as it goes on the side with more room", {0, 0, 1024, 768}, {187, 168, 685, 510},
         {480, 420}, {300, 200}, {0, 168, 300, 420}},
        {"taller than the screen: as tall as the screen", {0, 0, 1920, 1050}, {187, 168, 685, 510}, {640, 1400}, Least,
         {872, 0, 640, 1050}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect place = ToolWindowPlace(c.available, c.main, c.wanted, c.least);
        EXPECT_EQ(place, c.expected) << place.x << "," << place.y << " " << place.width << "x" << place.height;
        // Wherever it goes, wholly on the screen and never narrower than it may be.
        EXPECT_GE(place.x, c.available.x);
        EXPECT_LE(place.right(), c.available.right());
        EXPECT_GE(place.y, c.available.y);
        EXPECT_LE(place.bottom(), c.available.bottom());
        EXPECT_GE(place.width, c.least.width);
    }
}

}  // namespace

// The report writes a prediction as the number it was checked as, in the report's decimal
// sign; a text that is no number stands as the student typed it.
TEST(Report, APredictionIsWrittenAsRead)
{
    const struct {
        const char* typed;
        Lang lang;
        const char* decimal;
        const char* written;
    } cases[] = {
        {"120,5", Lang::En, ".", "120.5"},  {"120.5", Lang::Ru, ",", "120,5"}, {" 1e2 ", Lang::En, ".", "100"},
        {"-0,25", Lang::En, ".", "-0.25"},  {"300", Lang::Ru, ",", "300"},     {"about 120", Lang::En, ".", "about 120"},
        {"", Lang::Ru, ",", ""},
    };
    for (const auto& c : cases) {
        PanelRow row{.name = "Ud", .prediction = c.typed};
        const PanelContent content{.heading = "R1 0,5", .columns = ShownColumns(false, true), .rows = {row}};
        const Report report = ReportOf(c.lang, "Pontel", "", "2026-12-13", content, c.decimal);
        ASSERT_EQ(report.columns.size(), content.columns.size());
        const auto prediction = std::ranges::find(content.columns, &PanelRow::prediction, &PanelColumn::text);
        ASSERT_NE(prediction, content.columns.end());
        EXPECT_EQ(report.rows.at(0).at(prediction - content.columns.begin()), c.written) << c.typed;
        EXPECT_EQ(report.rows.at(0).at(0), "Ud");
    }
}
