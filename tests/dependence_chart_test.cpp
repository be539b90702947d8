// The chart of a figure against a parameter: its axes over the points, the scene's curves,
// marks and cursor, and a point as a screen reader speaks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "programs/layouts.h"
#include "view/dependence_chart.h"

namespace {

// Fixed metrics keep the layout predictable: every label is 14 pixels high and 7 pixels wide per
// byte, so "12,5" is 28 pixels wide. Because size() counts bytes, a Cyrillic letter, which takes
// two bytes in UTF-8, counts as 14 pixels.
const TextMetrics Metrics{14, [](const std::string& text) { return 7 * static_cast<int>(text.size()); }};
// A decimal comma, so the label check below accepts a comma and nothing else as the point.
constexpr std::string_view Decimal = ",";

// Precondition: the key must be in FigureRows, because find_if's result is dereferenced without
// comparing it to the end.
const FigureRow& Figure(std::string_view key)
{
    return *std::find_if(std::begin(FigureRows), std::end(FigureRows), [&](const FigureRow& f) { return key == f.key; });
}

// Collects pointers to the items holding one alternative of the SceneItem variant, in the layer's
// own order. The tests below rely on that order, for example that the rule comes before the
// figure. The pointers point into the layer, so the scene must outlive them.
template <class Item>
std::vector<const Item*> ItemsOf(const std::vector<SceneItem>& layer)
{
    std::vector<const Item*> items;
    for (const SceneItem& item : layer)
        if (const auto* i = std::get_if<Item>(&item))
            items.push_back(i);
    return items;
}

// For three parameter and figure pairs, lays out a 480 by 300 frame and checks where the axis
// ends, the points and the tick labels fall.
TEST(DependenceChart, AxesSpanThePointsAndLabelsClearEachOther)
{
    for (const auto& [circuit, parameter, key] : {std::tuple{Circuit::Capacitor, "c1", "uout_ripple_pp_V"},
                                                  {Circuit::Choke, "l1", "ripple_factor"},
                                                  {Circuit::Capacitor, "phase", "inrush_peak_A"}}) {
        SCOPED_TRACE(parameter);
        // Each optional is dereferenced unchecked, so every parameter and key in the list must be
        // one that DependenceAxisOf and DependenceFigure accept.
        const DependenceAxis axis = *DependenceAxisOf(parameter, DesignedPositions(circuit));
        const std::vector<DependencePoint> points = *DependenceFigure(axis, MeasureDependence(axis), key);
        const DependenceFrame f = LayOutDependence({480, 300}, Metrics, Decimal, axis, points);
        EXPECT_EQ(f.logarithmic, axis.logarithmic);
        // The axis's first and last x map exactly onto the plot's left and right edges, with no
        // padding on either side.
        EXPECT_DOUBLE_EQ(f.XPixel(axis.x.front()), f.plot.x);
        EXPECT_DOUBLE_EQ(f.XPixel(axis.x.back()), f.plot.right());
        for (std::size_t i = 1; i < points.size(); ++i)
            EXPECT_GT(f.XPixel(points[i].x), f.XPixel(points[i - 1].x));
        for (const DependencePoint& p : points) {
            // Strict bounds: every value sits inside the plot, never on its top or bottom edge.
            EXPECT_GT(f.YPixel(p.value), f.plot.y) << p.value;
            EXPECT_LT(f.YPixel(p.value), f.plot.bottom()) << p.value;
        }
        // The labels along the bottom stand apart, the last at the axis's end.
        ASSERT_GE(f.xLabels.size(), 2u);
        for (std::size_t i = 1; i < f.xLabels.size(); ++i) {
            // Each label is centred on its tick, so two neighbours clear each other when their
            // centres are further apart than half their summed widths. For labels 28 and 21 pixels
            // wide, the gap must exceed 24.5 pixels.
            const double gap = f.XPixel(f.xLabels[i]) - f.XPixel(f.xLabels[i - 1]);
            EXPECT_GT(gap, (Metrics.width(f.xTexts[i]) + Metrics.width(f.xTexts[i - 1])) / 2.0);
        }
        // The plot ends no further right than the frame's last pixel column, 479.
        EXPECT_LE(f.plot.right(), 480 - 1);
        // The left margin must hold the vertical title, one text height when turned, plus each y
        // label's width.
        for (const std::string& text : f.yTexts)
            EXPECT_GE(f.plot.x, Metrics.height + Metrics.width(text));
    }
}

// The labels beside an axis as the scene writes them, but for its title: the vertical axis's
// right of its ticks, the parameter's centred under the plot.
std::vector<std::string> AxisTexts(const ChartScene& scene, TextAnchor anchor, const DependenceTitles& titles)
{
    // Titles are told apart from labels only by their text, so a caller's titles must differ from
    // every label; the test's "x" and "y" cannot match a numeric label.
    std::vector<std::string> texts;
    for (const TextItem* t : ItemsOf<TextItem>(scene[Layer::Frame]))
        if (t->anchor == anchor && t->text != titles.x && t->text != titles.y)
            texts.push_back(t->text);
    return texts;
}

// However narrow or wide the figure's span, and wherever it lies, the ticks' labels take the
// decimals their spacing needs: no two read the same, and none is grouped.
TEST(DependenceChart, NoTwoLabelsReadTheSame)
{
    Positions light = DesignedPositions(Circuit::Choke);
    light.R2 = 1000;
    const DependenceAxis l1 = *DependenceAxisOf("l1", light);
    const DependenceAxis rload = *DependenceAxisOf("rload", DesignedPositions(Circuit::Capacitor));
    const DependenceAxis c1 = *DependenceAxisOf("c1", DesignedPositions(Circuit::Capacitor));
    // The figure's values from `low` to `high` over the points, evenly.
    const auto spread = [](const DependenceAxis& axis, double low, double high) {
        std::vector<DependencePoint> points;
        for (std::size_t i = 0; i < axis.x.size(); ++i)
            points.push_back({axis.x[i], low + (high - low) * static_cast<double>(i) / static_cast<double>(axis.x.size() - 1), {}});
        return points;
    };
    const struct {
        const char* what;
        const DependenceAxis& axis;
        std::vector<DependencePoint> points;
    } cases[] = {
        {"the choke filter's ripple factor against L1 at 1000 ohms", l1, *DependenceFigure(l1, MeasureDependence(l1), "ripple_factor")},
        {"narrow, near zero", rload, spread(rload, 0.0049, 0.0061)},
        {"narrow, far from zero", rload, spread(rload, 310.21, 310.26)},
        {"wide", rload, spread(rload, 0, 12000)},
        {"negative", rload, spread(rload, -0.0032, -0.0011)},
        {"across zero", rload, spread(rload, -0.02, 0.03)},
        {"tiny", rload, spread(rload, 2.1e-7, 2.6e-7)},
        {"flat but for rounding", rload, spread(rload, 293.8425, 293.8425 + 1e-10)},
        {"the narrowest span drawn as a slope", rload, spread(rload, 100, 100.0012)},
        {"the capacitances' axis", c1, spread(c1, 1, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each height gives the vertical axis a different number of ticks, so the label decimals
        // are checked at several spacings.
        for (const int height : {200, 300, 600, 1200}) {
            const DependenceFrame f = LayOutDependence({480, height}, Metrics, Decimal, c.axis, c.points);
            const DependenceTitles titles{"x", "y"};
            const ChartScene scene = DependenceSceneOf(f, titles, c.points, {});
            for (const TextAnchor anchor : {TextAnchor::Right, TextAnchor::Centre}) {
                const std::vector<std::string> texts = AxisTexts(scene, anchor, titles);
                EXPECT_GE(texts.size(), 2u);
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    // Only digits, a minus sign and the comma are allowed, which rules out
                    // grouping separators and exponents.
                    EXPECT_EQ(texts[i].find_first_not_of("-0123456789,"), std::string::npos) << texts[i];
                    for (std::size_t k = 0; k < i; ++k)
                        EXPECT_NE(texts[i], texts[k]) << "at " << height << " pixels high";
                }
            }
        }
    }
}

// The choke filter's ripple rule at the smallest L1 is hundreds of times the figure: it leaves
// the plot rather than flatten the figure into its floor.
TEST(DependenceChart, ARuleFarOffLeavesThePlotToTheFigure)
{
    Positions base = DesignedPositions(Circuit::Choke);
    base.R2 = 50;
    const DependenceAxis axis = *DependenceAxisOf("l1", base);
    const std::vector<DependencePoint> points = *DependenceFigure(axis, MeasureDependence(axis), "ripple_factor");
    // The test's premise: at the first point, the formula's value exceeds 20 times the measured
    // one.
    ASSERT_GT(*points.front().approx, 20 * points.front().value);
    const DependenceFrame f = LayOutDependence({480, 300}, Metrics, Decimal, axis, points);
    double top = INFINITY, bottom = -INFINITY;
    for (const DependencePoint& p : points)
        top = std::min(top, f.YPixel(p.value)), bottom = std::max(bottom, f.YPixel(p.value));
    // The figure still spans more than half the plot's height, while the rule's first point lies
    // above the plot's top, where a smaller y means higher.
    EXPECT_GT(bottom - top, f.plot.height / 2.0) << "the figure spans less than half the plot";
    EXPECT_LT(f.YPixel(*points.front().approx), f.plot.y);
}

TEST(DependenceChart, TheSceneDrawsTheFigureItsRuleThePresentAndTheCursor)
{
    const Positions base = DesignedPositions(Circuit::Capacitor);
    const DependenceAxis axis = *DependenceAxisOf("c1", base);
    const std::vector<DependencePoint> points = *DependenceFigure(axis, MeasureDependence(axis), "uout_ripple_pp_V");
    const DependenceFrame f = LayOutDependence({480, 300}, Metrics, Decimal, axis, points);
    const DependenceTitles titles{"C1, мкФ", "Размах пульсаций, В"};
    // The present capacitance in microfarads, the axis's unit: the designed CF position indexes
    // CValues, and the result is scaled by 1e6.
    const double present = CValues[base.CF] * 1e6;
    for (const bool focused : {false, true}) {
        // The third field marks the present value, the fourth picks the cursor's point (index 4),
        // and the last says whether the chart has keyboard focus.
        const ChartScene scene = DependenceSceneOf(f, titles, points, {present, 4, focused});
        const auto lines = ItemsOf<PolylineItem>(scene[Layer::Curves]);
        // The dashed rule comes first, so the solid figure is drawn over it.
        ASSERT_EQ(lines.size(), 2u);  // the rule under the figure
        EXPECT_EQ(lines[0]->dash, (Dash{8, 4}));  // twice a line's, in the scene's pixels
        EXPECT_EQ(lines[1]->dash, Dash::Solid);
        EXPECT_EQ(lines[0]->ink, lines[1]->ink);
        EXPECT_EQ(lines[1]->points.size(), points.size());
        // One polygon per point: a marker for each measured value.
        EXPECT_EQ(ItemsOf<PolygonItem>(scene[Layer::Curves]).size(), points.size());
        const auto marks = ItemsOf<LineItem>(scene[Layer::Marks]);
        ASSERT_EQ(marks.size(), 1u);
        // The present value's mark is rounded to a whole pixel with lround, the same as the cursor
        // below.
        EXPECT_EQ(marks[0]->from.x, std::lround(f.XPixel(present)));
        // The cursor stands on its point only while the chart has the keyboard.
        const auto cursor = ItemsOf<LineItem>(scene[Layer::Cursors]);
        EXPECT_EQ(cursor.size(), focused ? 1u : 0u);
        if (focused) {
            EXPECT_EQ(cursor[0]->from.x, std::lround(f.XPixel(points[4].x)));
        }
        EXPECT_EQ(ItemsOf<FocusItem>(scene[Layer::Cursors]).size(), focused ? 1u : 0u);
        // Both titles, the vertical one turned to read upwards.
        const auto texts = ItemsOf<TextItem>(scene[Layer::Frame]);
        EXPECT_TRUE(std::ranges::any_of(texts, [&](const TextItem* t) { return t->text == titles.y && t->rotation == -90; }));
        EXPECT_TRUE(std::ranges::any_of(texts, [&](const TextItem* t) { return t->text == titles.x && t->rotation == 0; }));
    }
}

TEST(DependenceChart, APointAsAScreenReaderSpeaksIt)
{
    // The capacitor program's Russian layout supplies the titles, which are spoken before each
    // value.
    const ProgramLayout& pontel = ProgramOf(Circuit::Capacitor)->layout(Lang::Ru);
    const DependenceAxis c1 = *DependenceAxisOf("c1", DesignedPositions(Circuit::Capacitor));
    const DependenceAxis r1 = *DependenceAxisOf("r1", DesignedPositions(Circuit::Capacitor));
    // Each value is written with its figure's decimals: 18.2788 is read as 18,28, and the
    // formula's 20.1 is read as 20,10 after "по формуле". The r1 axis gives x one decimal (2,5 and
    // 50,0). A settling time of INFINITY is read as more than 2000, and 0 as within the first half
    // period.
    const struct {
        const DependenceAxis& axis;
        const char* key;
        DependencePoint point;
        const char* spoken;
    } cases[] = {
        {c1, "uout_ripple_pp_V", {470, 18.2788, 20.1}, "C1, мкФ: 470; Размах пульсаций, В: 18,28; по формуле 20,10"},
        {r1, "power_factor", {2.5, 0.58123, std::nullopt}, "R1, Ом: 2,5; Коэффициент мощности: 0,581"},
        {r1, "settling_ms", {50, INFINITY, std::nullopt}, "R1, Ом: 50,0; Время установления (2 %), мс: более 2000"},
        {r1, "settling_ms", {50, 0, std::nullopt}, "R1, Ом: 50,0; Время установления (2 %), мс: в первом полупериоде"},
    };
    for (const auto& c : cases) {
        const FigureRow& figure = Figure(c.key);
        EXPECT_EQ(DependencePointText(Lang::Ru, DependenceTitlesOf(pontel, c.axis, figure), c.axis, figure, c.point, ","), c.spoken);
    }
}

// The chooser and the axis write the choke's unit as the caption and the panel do (мГн, mH).
TEST(DependenceChart, TheChokeAxisTakesTheUnitTheWindowWrites)
{
    const DependenceAxis l1 = *DependenceAxisOf("l1", DesignedPositions(Circuit::Choke));
    for (const Lang lang : Languages) {
        const std::string x = DependenceTitlesOf(ProgramOf(Circuit::Choke)->layout(lang), l1, Figure("uout_avg_V")).x;
        // The expected title is the symbol, then a comma and a space, then the millihenry unit,
        // both in the language being tested.
        EXPECT_EQ(x, std::string(Text(lang, Msg::SymbolL1)) + ", " + std::string(Text(lang, Msg::UnitMH)));
    }
}

}  // namespace
