#include "view/chart_scene.h"

#include <algorithm>

#include "view/layout.h"

namespace {

using F = ChartFrame;

// A cursor's name at the top right of its line.
constexpr Point CursorNameOffset{2, 1};

void Bevel(std::vector<SceneItem>& out, const Rect& r, Ink topLeft, Ink bottomRight)
{
    out.push_back(LineItem{{r.x, r.y}, {r.right(), r.y}, topLeft});
    out.push_back(LineItem{{r.x, r.y}, {r.x, r.bottom()}, topLeft});
    out.push_back(LineItem{{r.x, r.bottom()}, {r.right(), r.bottom()}, bottomRight});
    out.push_back(LineItem{{r.right(), r.y}, {r.right(), r.bottom()}, bottomRight});
}

// The rows of a cursor's line at column x down the plot, less those of each mark's value it
// would cross and a pixel round it: the value stays readable, and every player draws it so.
struct Stretch {
    int top, bottom;
};
std::vector<Stretch> CursorStretches(const Rect& plot, int x, std::span<const OffScaleMark> marks)
{
    std::vector<Stretch> stretches{{plot.y, plot.bottom()}};
    for (const OffScaleMark& m : marks) {
        const Rect& text = m.textBox;
        if (m.text.empty() || x < text.x - 1 || x > text.right() + 1)
            continue;
        std::vector<Stretch> kept;
        for (const Stretch& s : stretches) {
            if (s.top < text.y - 1)
                kept.push_back({s.top, std::min(s.bottom, text.y - 2)});
            if (s.bottom > text.bottom() + 1)
                kept.push_back({std::max(s.top, text.bottom() + 2), s.bottom});
        }
        stretches = std::move(kept);
    }
    return stretches;
}

}  // namespace

InkTable InksOf(const ChartPalette& palette)
{
    InkTable inks{};
    const auto set = [&](Ink ink, std::uint32_t rgb) { inks[static_cast<int>(ink)] = rgb & 0xffffff; };
    set(Ink::Ground, palette.face);
    set(Ink::Light, palette.light);
    set(Ink::Mid, palette.mid);
    set(Ink::Shadow, palette.shadow);
    set(Ink::Grid, GridGrey);
    set(Ink::Lettering, palette.text);
    set(Ink::Cursor, palette.text);
    for (int s = 0; s < static_cast<int>(SeriesColours.size()); ++s)
        set(SeriesInk(s), SeriesColours[s]);
    return inks;
}

bool NeedsEdge(const InkTable& inks, int series)
{
    return ContrastRatio(InkOf(inks, SeriesInk(series)), InkOf(inks, Ink::Ground)) < MinCurveContrast;
}

std::vector<SceneItem> FrameScene(const ChartFrame& f, const TextMetrics& metrics, const NumberSymbols& symbols)
{
    std::vector<SceneItem> out;
    const Rect& plot = f.plot;
    const int th = f.textHeight;
    const double middle = th / 2.0 - th / 2;  // a line's middle below y, its box's top at y - th / 2
    out.push_back(FillItem{{0, 0, f.size.width, f.size.height}, Ink::Ground});

    // A raised outer bevel and a lowered inner one; the last column and row stay the ground's.
    const Rect outer{0, 0, f.size.width - 1, f.size.height - 1};
    Bevel(out, outer, Ink::Light, Ink::Shadow);
    Bevel(out, {1, 1, outer.width - 2, outer.height - 2}, Ink::Mid, Ink::Light);

    // The dotted grid at the time labels and the voltage labels.
    for (const double v : f.bottomTicks.values) {
        const int x = f.bottom.PixelOf(v);
        out.push_back(LineItem{{x, plot.y}, {x, plot.bottom()}, Ink::Grid, Dash::Dotted});
    }
    for (const double v : f.rightTicks.values) {
        const int y = f.right.PixelOf(v);
        out.push_back(LineItem{{plot.x, y}, {plot.right(), y}, Ink::Grid, Dash::Dotted});
    }

    // Axis lines, ticks and labels.
    out.push_back(LineItem{{plot.x, plot.bottom()}, {plot.right(), plot.bottom()}});
    out.push_back(LineItem{{plot.x, plot.y}, {plot.x, plot.bottom()}});
    out.push_back(LineItem{{plot.right(), plot.y}, {plot.right(), plot.bottom()}});
    const auto label = [&](double v) { return AxisLabel(v, symbols); };
    for (const double v : f.bottomMinor) {
        const int x = f.bottom.PixelOf(v);
        out.push_back(LineItem{{x, plot.bottom() + 1}, {x, plot.bottom() + F::MinorTick}});
    }
    for (const double v : f.bottomTicks.values) {
        const int x = f.bottom.PixelOf(v);
        out.push_back(LineItem{{x, plot.bottom() + 1}, {x, plot.bottom() + F::MajorTick}});
        // Centred on the tick's pixel in a box of whole pixels, as wide as the text.
        std::string text = label(v);
        const int w = metrics.width(text);
        out.push_back(TextItem{{x - w / 2 + w / 2.0, plot.bottom() + F::BottomLabelsBelow + th / 2.0}, TextAnchor::Centre, 0,
                               Ink::Lettering, std::move(text)});
    }
    for (const double v : f.leftMinor) {
        const int y = f.left.PixelOf(v);
        out.push_back(LineItem{{plot.x - F::MinorTick, y}, {plot.x - 1, y}});
    }
    for (const double v : f.leftTicks.values) {
        const int y = f.left.PixelOf(v);
        out.push_back(LineItem{{plot.x - F::MajorTick, y}, {plot.x - 1, y}});
        out.push_back(TextItem{{double(plot.x - F::LabelsApart), y + middle}, TextAnchor::Right, 0, Ink::Lettering,
                               label(v)});
    }
    for (const double v : f.rightMinor) {
        const int y = f.right.PixelOf(v);
        out.push_back(LineItem{{plot.right() + 1, y}, {plot.right() + F::MinorTick, y}});
    }
    for (const double v : f.rightTicks.values) {
        const int y = f.right.PixelOf(v);
        out.push_back(LineItem{{plot.right() + 1, y}, {plot.right() + F::MajorTick, y}});
        out.push_back(TextItem{{double(plot.right() + 1 + F::LabelsApart), y + middle}, TextAnchor::Left, 0,
                               Ink::Lettering, label(v)});
    }

    // Titles, the vertical ones reading upwards about the middle of their line.
    out.push_back(TextItem{{plot.x + plot.width / 2.0, plot.bottom() + F::BottomTitleBelow + th + th / 2.0},
                           TextAnchor::Centre, 0, Ink::Lettering, std::string(Text(f.lang, Msg::AxisTime))});
    const int middleY = (plot.y + plot.bottom()) / 2;
    const double along = plot.height / 2.0 - plot.height / 2, across = middle;
    out.push_back(TextItem{{F::TitlesIn + th / 2 + across, middleY - along}, TextAnchor::Centre, -90, Ink::Lettering,
                           std::string(Text(f.lang, Msg::AxisCurrent))});
    out.push_back(TextItem{{f.size.width - 1 - F::TitlesIn - th / 2 + across, middleY - along}, TextAnchor::Centre, -90,
                           Ink::Lettering, std::string(Text(f.lang, Msg::AxisVoltage))});
    return out;
}

void OverlayScene(const ChartFrame& f, const ChartSceneState& state, ChartScene& scene)
{
    scene.size = f.size;
    scene.ratio = state.ratio;
    scene.plot = f.plot;
    std::vector<SceneItem>& curves = scene.layers[static_cast<int>(Layer::Curves)];
    std::vector<SceneItem>& marks = scene.layers[static_cast<int>(Layer::Marks)];
    std::vector<SceneItem>& cursorLayer = scene.layers[static_cast<int>(Layer::Cursors)];
    curves.clear();
    marks.clear();
    cursorLayer.clear();
    const int stroke = StrokeWidth(state.ratio, state.contrast);
    const int edge = state.contrast ? EdgeWidth(state.ratio) : 0;
    if (state.pinned)
        curves.push_back(CurvesItem{true, stroke, edge});
    curves.push_back(CurvesItem{false, stroke, edge});

    // Each mark through its pixels' middles, so that the triangle covers its box's pixels.
    for (const OffScaleMark& m : state.marks) {
        const MarkTriangle t = TriangleOf(m);
        std::vector<ScenePoint> corners;
        for (const Point p : {t.tip, t.left, t.right})
            corners.push_back({p.x + 0.5, p.y + 0.5});
        marks.push_back(PolygonItem{std::move(corners), SeriesInk(m.series), Ink::Lettering});
        if (!m.text.empty())
            marks.push_back(TextItem{{double(m.textBox.x), m.textBox.y + m.textBox.height / 2.0}, TextAnchor::Left, 0,
                                   Ink::Lettering, m.text});
    }

    // Cursor B dashed wherever it is put, A solid while the chart has the keyboard, each
    // named at the top right of its line, which breaks where it would cross a mark's value.
    const SampleSeries* s = state.time;
    if (!s || s->Count() == 0)
        return;
    const Rect& plot = f.plot;
    const auto cursor = [&](std::size_t index, Dash dash, const char* name) {
        const int x = f.bottom.PixelOf(s->XValue(index));
        const std::vector<Stretch> stretches = CursorStretches(plot, x, state.marks);
        for (const Stretch& line : stretches)
            cursorLayer.push_back(LineItem{{x, line.top}, {x, line.bottom}, Ink::Cursor, dash});
        const int top = stretches.empty() ? plot.y : stretches.front().top;
        cursorLayer.push_back(TextItem{{double(x + CursorNameOffset.x), double(top + CursorNameOffset.y)}, TextAnchor::TopLeft,
                               0, Ink::Cursor, name});
    };
    if (state.cursors.b)
        cursor(*state.cursors.b, Dash::Dashed, "B");
    if (state.focused) {
        cursor(state.cursors.a, Dash::Solid, "A");
        cursorLayer.push_back(FocusItem{{F::Bevel, F::Bevel, f.size.width - 2 * F::Bevel, f.size.height - 2 * F::Bevel}});
    }
}

ChartScene SceneOf(const ChartFrame& frame, const TextMetrics& metrics, const NumberSymbols& symbols,
                   const ChartSceneState& state)
{
    ChartScene scene;
    scene.layers[static_cast<int>(Layer::Frame)] = FrameScene(frame, metrics, symbols);
    OverlayScene(frame, state, scene);
    return scene;
}
