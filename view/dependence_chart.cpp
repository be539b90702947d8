/*
 * Lays out and draws the chart of a figure against a parameter. LayOutDependence chooses the
 * vertical range from the points' finite values and their nearby rule estimates, measures labels
 * to size the plot, and fills a DependenceFrame whose XPixel and YPixel map values to pixels.
 * DependenceSceneOf turns that frame, the titles from DependenceTitlesOf and the same points into
 * items on the scene's layers. Labels and maps are fixed at layout, so the frame must be laid out
 * from the axis and points the scene then draws. NearestPoint and DependencePointText serve the
 * keyboard cursor and the spoken text of a point.
 */
#include "view/dependence_chart.h"

#include <algorithm>
#include <cmath>

#include "run/format.h"

namespace {

using F = ChartFrame;

constexpr int MarkerHalf = 2;  // a point's square, logical pixels each side of its centre
// A figure that changes by less than this share of itself is drawn flat: labels of eight
// significant digits, as FormatFixed writes them, could not tell such a span's ticks apart.
constexpr double FlatShare = 1e-5;

// The coordinate along the horizontal axis: on a logarithmic axis its base-ten logarithm, so 10,
// 100 and 1000 fall evenly apart; on a linear one the value itself.
double Along(bool logarithmic, double value)
{
    return logarithmic ? std::log10(value) : value;
}

// A parameter value as its label, at the slider's option decimals, or whole where the axis has no
// slider.
std::string XText(const DependenceAxis& axis, double x, std::string_view decimal)
{
    return FormatFixed(x, axis.slider ? axis.slider->optionDecimals : 0, decimal);
}

}  // namespace

double DependenceFrame::XPixel(double value) const
{
    const double u = Along(logarithmic, value);
    return x.first + (u - x.min) / (x.max - x.min) * (x.last - x.first);
}

// LayOutDependence sets y.first to the plot's bottom and y.last to its top, so larger values rise.
// Its margin always leaves y.max above y.min.
double DependenceFrame::YPixel(double value) const
{
    return y.first + (value - y.min) / (y.max - y.min) * (y.last - y.first);
}

// The horizontal title is the CFTitle text unless a slider of the axis's input is laid out, whose
// accessible name then replaces it. The vertical title is the figure's name, then a comma and its
// shown unit if it has one.
DependenceTitles DependenceTitlesOf(const ProgramLayout& layout, const DependenceAxis& axis, const FigureRow& figure)
{
    DependenceTitles titles;
    titles.x = Text(layout.lang, Msg::CFTitle);
    for (const SliderPlace& place : layout.sliders)
        if (axis.slider && place.input == axis.slider->input)
            titles.x = place.accessibleName;
    titles.y = Text(layout.lang, figure.name);
    if (figure.shownUnit)
        titles.y += ", " + std::string(Text(layout.lang, *figure.shownUnit));
    return titles;
}

DependenceFrame LayOutDependence(Size size, const TextMetrics& metrics, std::string_view decimal, const DependenceAxis& axis,
                       std::span<const DependencePoint> points)
{
    DependenceFrame f;
    f.size = size;
    f.textHeight = metrics.height;
    f.logarithmic = axis.logarithmic;
    // The figure's range, and its rule's as far as it stays within that range's span of it: a
    // rule far off, where it does not hold, leaves the plot rather than flatten the figure.
    double low = INFINITY, high = -INFINITY;
    // Only finite values count; NaN and infinities leave the range alone.
    for (const DependencePoint& p : points)
        if (std::isfinite(p.value)) {
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
    // With no finite value low stays above high, the comparison fails, and the range falls back to
    // 0 to 1. A span within FlatShare of the larger magnitude collapses to its midpoint: 100 and
    // 100.0005 differ by 0.0005, under 0.001, so both become 100.00025.
    if (!(low <= high))
        low = 0, high = 1;
    else if (high - low <= FlatShare * std::max(std::fabs(low), std::fabs(high)))
        low = high = (low + high) / 2;
    // How far a rule's estimate may lie outside the figure's range and still widen it: the span,
    // but at least a tenth of the top's magnitude, so a flat 100 still admits estimates from 90 to
    // 110.
    const double reach = std::max(high - low, std::fabs(high) / 10);
    const double figureLow = low, figureHigh = high;
    for (const DependencePoint& p : points)
        if (p.approx && std::isfinite(*p.approx) && *p.approx >= figureLow - reach && *p.approx <= figureHigh + reach) {
            low = std::min(low, *p.approx);
            high = std::max(high, *p.approx);
        }
    // A twentieth of the span is added on each side; a flat range gets a twentieth of its
    // magnitude, at least 1, so 100 becomes 95 to 105 and 0 becomes -1 to 1. Either way high ends
    // above low.
    const double margin = high > low ? (high - low) / 20 : std::max(std::fabs(high) / 20, 1.0);
    low -= margin;
    high += margin;

    const int h = metrics.height;
    // The vertical labels' room from a first guess of the plot's height, then laid out for good.
    const int top = F::Bevel + F::Pad + h / 2, bottom = F::Bevel + F::Pad + 2 * h + F::BottomLabelsBelow + F::Pad;
    const int plotHeight = std::max(1, size.height - top - bottom);
    // Vertical ticks ask for two lines' height between them.
    f.yTicks = ChooseTicks(low, high, plotHeight, [&](double) { return 2.0 * h; });
    int widest = 0;
    for (const double v : f.yTicks.values) {
        f.yTexts.push_back(StepLabel(v, f.yTicks.step, decimal));
        widest = std::max(widest, metrics.width(f.yTexts.back()));
    }
    // Room for the rotated title's line, the widest vertical label and its gap from the axis.
    const int left = F::TitlesIn + h + F::Pad + widest + F::LabelsApart;
    const std::string lastLabel = XText(axis, axis.x.empty() ? 0.0 : axis.x.back(), decimal);
    // The last parameter label is centred on the plot's right edge, so half its width must stay
    // inside the chart.
    const int right = F::Bevel + F::Pad + metrics.width(lastLabel) / 2 + 1;
    f.plot = {left, top, std::max(1, size.width - left - right), plotHeight};
    f.y = {low, high, static_cast<double>(f.plot.bottom()), static_cast<double>(f.plot.y)};
    const double first = axis.x.empty() ? 0 : Along(f.logarithmic, axis.x.front());
    const double last = axis.x.empty() ? 1 : Along(f.logarithmic, axis.x.back());
    // An empty axis or one of a single value gets a span of one, so XPixel never divides by zero.
    f.x = {first, last > first ? last : first + 1, static_cast<double>(f.plot.x), static_cast<double>(f.plot.right())};

    // The points' own values as labels, each where it clears the last one shown, the last
    // always; a linear axis of many points takes 1-2-5 steps instead, measured at the grid's
    // decimals, which are at least the step's.
    if (f.logarithmic) {
        // A label is kept only where its left side, padded, clears the right side of the last
        // label kept, and, before the last, where its right side stays left of the last label's
        // left side.
        double clearTo = -INFINITY;
        for (std::size_t i = 0; i < axis.x.size(); ++i) {
            const double at = f.XPixel(axis.x[i]);
            std::string text = XText(axis, axis.x[i], decimal);
            const double half = metrics.width(text) / 2.0 + F::Pad;
            const bool room = i + 1 == axis.x.size() || at + half < f.XPixel(axis.x.back()) - metrics.width(lastLabel) / 2.0;
            if (at - half >= clearTo && room) {
                f.xLabels.push_back(axis.x[i]);
                f.xTexts.push_back(std::move(text));
                clearTo = at + half;
            }
        }
    } else {
        // Ticks spaced by the width each candidate's label would take plus padding, then written
        // by StepLabel at the chosen step.
        const Ticks ticks = ChooseTicks(f.x.min, f.x.max, f.plot.width, [&](double v) {
            return metrics.width(XText(axis, v, decimal)) + 2.0 * F::Pad;
        });
        f.xLabels = ticks.values;
        for (const double v : f.xLabels)
            f.xTexts.push_back(StepLabel(v, ticks.step, decimal));
    }
    return f;
}

ChartScene DependenceSceneOf(const DependenceFrame& f, const DependenceTitles& titles, std::span<const DependencePoint> points,
                        const DependenceSceneState& state)
{
    // The frame layer starts with the ground filling the whole chart, under the grid, ticks,
    // labels, axes and titles.
    ChartScene scene;
    scene.size = f.size;
    scene.plot = f.plot;
    auto& frame = scene.layers[static_cast<int>(Layer::Frame)];
    frame.push_back(FillItem{{0, 0, f.size.width, f.size.height}, Ink::Ground});
    const Rect& p = f.plot;
    const auto round = [](double v) { return static_cast<int>(std::lround(v)); };
    for (std::size_t i = 0; i < f.yTicks.values.size(); ++i) {
        // Grid lines and ticks stand on whole pixels, rounded from the mapped value.
        const int y = round(f.YPixel(f.yTicks.values[i]));
        frame.push_back(LineItem{{p.x, y}, {p.right(), y}, Ink::Grid, Dash::Dotted});
        frame.push_back(LineItem{{p.x - F::MajorTick, y}, {p.x - 1, y}, Ink::Lettering});
        frame.push_back(TextItem{{static_cast<double>(p.x - F::LabelsApart), static_cast<double>(y)}, TextAnchor::Right, 0,
                                 Ink::Lettering, f.yTexts[i]});
    }
    for (std::size_t i = 0; i < f.xLabels.size(); ++i) {
        const int x = round(f.XPixel(f.xLabels[i]));
        frame.push_back(LineItem{{x, p.y}, {x, p.bottom()}, Ink::Grid, Dash::Dotted});
        frame.push_back(LineItem{{x, p.bottom() + 1}, {x, p.bottom() + F::MajorTick}, Ink::Lettering});
        frame.push_back(TextItem{{static_cast<double>(x), p.bottom() + F::BottomLabelsBelow + f.textHeight / 2.0},
                                 TextAnchor::Centre, 0, Ink::Lettering, f.xTexts[i]});
    }
    // The axis lines run one pixel outside the plot, along its left and bottom.
    frame.push_back(LineItem{{p.x - 1, p.y}, {p.x - 1, p.bottom() + 1}, Ink::Lettering});
    frame.push_back(LineItem{{p.x - 1, p.bottom() + 1}, {p.right(), p.bottom() + 1}, Ink::Lettering});
    // The vertical title is turned -90 degrees and centred on the plot's height.
    frame.push_back(TextItem{{F::TitlesIn + f.textHeight / 2.0, p.y + p.height / 2.0}, TextAnchor::Centre, -90,
                             Ink::Lettering, titles.y});
    frame.push_back(TextItem{{p.x + p.width / 2.0, f.size.height - F::TitlesIn - f.textHeight / 2.0}, TextAnchor::Centre,
                             0, Ink::Lettering, titles.x});

    auto& curves = scene.layers[static_cast<int>(Layer::Curves)];
    // Both curves take Series1: the figure solid and two wide, the rule dashed and one wide; the
    // rule is added ahead of the figure and its markers.
    PolylineItem figure{{}, Ink::Series1, Dash::Solid, 2}, rule{{}, Ink::Series1, PolylineDash(Dash::Dashed), 1};
    for (const DependencePoint& point : points) {
        // Non-finite values are dropped, so the line joins the finite points on either side of
        // them.
        if (std::isfinite(point.value))
            figure.points.push_back({f.XPixel(point.x), f.YPixel(point.value)});
        if (point.approx && std::isfinite(*point.approx))
            rule.points.push_back({f.XPixel(point.x), f.YPixel(*point.approx)});
    }
    // A line needs two points; a single finite value shows only as its marker.
    if (rule.points.size() > 1)
        curves.push_back(rule);
    if (figure.points.size() > 1)
        curves.push_back(figure);
    // A filled square, MarkerHalf pixels each side of each finite point.
    for (const ScenePoint c : figure.points)
        curves.push_back(PolygonItem{{{c.x - MarkerHalf, c.y - MarkerHalf}, {c.x + MarkerHalf, c.y - MarkerHalf},
                                      {c.x + MarkerHalf, c.y + MarkerHalf}, {c.x - MarkerHalf, c.y + MarkerHalf}},
                                     Ink::Series1, Ink::Series1});

    if (state.present) {
        const int x = round(f.XPixel(*state.present));
        scene.layers[static_cast<int>(Layer::Marks)].push_back(LineItem{{x, p.y}, {x, p.bottom()}, Ink::Lettering, Dash::Dashed});
    }
    auto& cursors = scene.layers[static_cast<int>(Layer::Cursors)];
    // The cursor is drawn only with focus and an index inside the points. It is a full-height
    // line, with a ground-filled square of MarkerHalf + 2 = 4 pixels each side where the value is
    // finite.
    if (state.focused && state.cursor && *state.cursor < points.size()) {
        const DependencePoint& at = points[*state.cursor];
        const int x = round(f.XPixel(at.x));
        cursors.push_back(LineItem{{x, p.y}, {x, p.bottom()}, Ink::Cursor});
        if (std::isfinite(at.value)) {
            const double y = f.YPixel(at.value), r = MarkerHalf + 2;
            cursors.push_back(PolygonItem{{{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}}, Ink::Ground,
                                          Ink::Cursor});
        }
    }
    // The focus frame sits one pixel inside the chart's edge.
    if (state.focused)
        cursors.push_back(FocusItem{{1, 1, f.size.width - 2, f.size.height - 2}});
    return scene;
}

// The strict comparison keeps the first of equally near points; an empty span returns 0, which
// indexes nothing.
std::size_t NearestPoint(std::span<const DependencePoint> points, double x)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (std::fabs(points[i].x - x) < std::fabs(points[at].x - x))
            at = i;
    return at;
}

std::string DependencePointText(Lang lang, const DependenceTitles& titles, const DependenceAxis& axis, const FigureRow& figure,
                           const DependencePoint& point, std::string_view decimalSeparator)
{
    // Both the value and the rule's estimate are written in the figure's own format; the estimate
    // is added through DependencePointRule only when the point has one.
    const auto number = [&](double v) { return FigureText(lang, v, figure, decimalSeparator, false); };
    std::string text = Text(lang, Msg::DependencePoint, {titles.x, XText(axis, point.x, decimalSeparator), titles.y, number(point.value)});
    if (point.approx)
        text = Text(lang, Msg::DependencePointRule, {text, number(*point.approx)});
    return text;
}
