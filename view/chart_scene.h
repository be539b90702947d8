#pragma once

// The chart as a list of drawing primitives in logical pixels, which every front end replays:
// Qt's painter, the page's canvas and the SVG writer. The scene decides every position and
// dash; a player only looks its inks up in the InkTable it is handed and sets text at its anchor.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "run/compare.h"
#include "view/chart_frame.h"
#include "view/chart_marks.h"
#include "view/geometry.h"

// Colour roles, each resolved once per palette into an InkTable that every player draws with.
enum class Ink { Ground, Light, Mid, Shadow, Grid, Lettering, Series1, Series2, Series3, Cursor };
inline constexpr const char* InkNames[] = {"ground", "light",   "mid",     "shadow",  "grid",
                                           "lettering", "series1", "series2", "series3", "cursor"};
constexpr Ink SeriesInk(int series)
{
    return static_cast<Ink>(static_cast<int>(Ink::Series1) + series);
}

// The colours a front end's style gives the chart, 0xRRGGBB: its palette, read once.
struct ChartPalette {
    std::uint32_t face;    // the ground
    std::uint32_t text;    // axes, ticks, labels, titles and cursors
    std::uint32_t light;   // the bevel's edges
    std::uint32_t shadow;
    std::uint32_t mid;
};

// Every ink's colour, 0xRRGGBB, by Ink.
using InkTable = std::array<std::uint32_t, std::size(InkNames)>;

// The grid's grey in every palette: Qt's gray, which the desktop's grid has always had.
inline constexpr std::uint32_t GridGrey = 0xa0a0a4;

// The one place a palette becomes the inks: the series' colours from SeriesColours, the grid
// GridGrey, the cursors in the lettering's colour.
InkTable InksOf(const ChartPalette& palette);

constexpr std::uint32_t InkOf(const InkTable& inks, Ink ink)
{
    return inks[static_cast<int>(ink)];
}

// A dash pattern, on and off in the scene's pixels, as the players draw it without scaling;
// {0, 0} is solid.
struct Dash {
    int on = 0;
    int off = 0;
    constexpr bool solid() const { return on == 0; }
    friend constexpr bool operator==(Dash, Dash) = default;
    static const Dash Solid, Dotted, Dashed;
};
// As Qt's dotted and dashed pens draw a one-pixel line.
inline constexpr Dash Dash::Solid{};
inline constexpr Dash Dash::Dotted{1, 2};
inline constexpr Dash Dash::Dashed{4, 2};
// A polyline's dash, twice a line's, so that it reads alike beside the wider strokes.
constexpr Dash PolylineDash(Dash dash)
{
    return {2 * dash.on, 2 * dash.off};
}

// Which point of a text's box stands at the text's point.
enum class TextAnchor { TopLeft, Left, Centre, Right };
inline constexpr const char* AnchorNames[] = {"top-left", "left", "centre", "right"};

// The ground of a rectangle.
struct FillItem {
    Rect box;
    Ink ink = Ink::Ground;
};

// A line one logical pixel wide from pixel `from` to pixel `to`, both included, across or
// down the chart.
struct LineItem {
    Point from, to;
    Ink ink = Ink::Lettering;
    Dash dash = Dash::Solid;
};

// A smoothed polygon through the given points, filled and edged one logical pixel wide.
struct ScenePoint {
    double x = 0;
    double y = 0;
    friend bool operator==(ScenePoint, ScenePoint) = default;
};
struct PolygonItem {
    std::vector<ScenePoint> corners;
    Ink fill = Ink::Ground;
    Ink edge = Ink::Lettering;
};

// A line of text in the chart's lettering, its box's anchor point at `at`; turned by
// `rotation` degrees about that point (-90 reads upwards).
struct TextItem {
    ScenePoint at;
    TextAnchor anchor = TextAnchor::TopLeft;
    int rotation = 0;
    Ink ink = Ink::Lettering;
    std::string text;
};

// A line through the given points, `width` logical pixels wide, as a plot of figures draws
// its curve and, dashed, its rule of thumb.
struct PolylineItem {
    std::vector<ScenePoint> points;
    Ink ink = Ink::Series1;
    Dash dash = Dash::Solid;
    int width = 2;
};

// The run's curves (the pinned run's, dashed in ReferenceDash, where `pinned`), clipped to
// the plot: each player strokes its own per-column reduction at its device pixels (the
// reduced columns of view/), `stroke` device pixels wide. With contrast lines a curve that
// stands out little from the player's ground is edged `edge` device pixels each side in the
// lettering's colour (NeedsEdge).
struct CurvesItem {
    bool pinned = false;
    int stroke = 2;
    int edge = 0;  // 0 without contrast lines
};

// The keyboard focus's frame, drawn as the player's style draws focus.
struct FocusItem {
    Rect box;
};

using SceneItem = std::variant<FillItem, LineItem, PolygonItem, TextItem, CurvesItem, FocusItem, PolylineItem>;

// Whether series `series` (0 to 2) is edged on the inks' ground with contrast lines.
bool NeedsEdge(const InkTable& inks, int series);

// The state the scene is drawn in, beyond the frame.
struct ChartSceneState {
    double ratio = 1.0;            // device pixels per logical pixel: the screen's times the zoom
    bool contrast = false;         // contrast lines
    bool pinned = false;           // a pinned run lies under the live one
    std::span<const OffScaleMark> marks{};
    const SampleSeries* time = nullptr;  // the series whose samples the cursors stand on
    Cursors cursors{};
    bool focused = false;          // cursor A and the focus frame show while the chart has the keyboard
};

// The chart's layers, in drawing order: the frame (ground, bevel, grid, axes, labels, titles),
// which changes only with the layout, the time axis, the scale or the lettering; the curves;
// the off-scale marks; the cursors, each line broken where a mark's value stands across it,
// and the focus frame.
enum class Layer { Frame, Curves, Marks, Cursors };
inline constexpr const char* LayerNames[] = {"frame", "curves", "marks", "cursors"};

struct ChartScene {
    Size size;
    double ratio = 1.0;  // device pixels per logical pixel, which the curves' widths count in
    Rect plot;           // the curves are clipped to it
    std::array<std::vector<SceneItem>, 4> layers;
    const std::vector<SceneItem>& operator[](Layer layer) const { return layers[static_cast<int>(layer)]; }
};

// The frame layer alone, for a front end that keeps it while runs change.
std::vector<SceneItem> FrameScene(const ChartFrame& frame, const TextMetrics& metrics, const NumberSymbols& symbols);
// The layers over the frame.
void OverlayScene(const ChartFrame& frame, const ChartSceneState& state, ChartScene& scene);
ChartScene SceneOf(const ChartFrame& frame, const TextMetrics& metrics, const NumberSymbols& symbols,
                   const ChartSceneState& state);
