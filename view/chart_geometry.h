#pragma once

// Pixel geometry of the chart, shared by the painter, the mouse handling and the tests.
// Pure functions on plain values: no widget needed. Defined by idea: the axis map in
// view/chart_axis.cpp, the column reduction in view/chart_columns.cpp, the curve raster and
// the press test in view/chart_raster.cpp.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "view/geometry.h"

// A pixel of the chart, in whole device pixels.
using PixelPoint = Point;

// Linear value-to-pixel mapping of one axis: `min` lands on pixel `first`, `max` on `last`
// (a vertical axis has first below last on the screen, so first > last there).
struct AxisMap {
    double min = 0.0;
    double max = 1.0;
    double first = 0.0;
    double last = 1.0;

    // The whole pixel a value is drawn and hit at; far-off values are held a long way
    // outside the plot so that clipping still draws the same picture.
    int PixelOf(double v) const;
};

// The affine form of an axis mapping, so that mapping many samples costs a multiply and
// an add each. Every pixel position on the chart comes from here.
struct PixelScale {
    explicit PixelScale(const AxisMap& m);
    int Of(double v) const
    {
        double p = offset + v * scale;
        if (!(p >= lo))  // also a NaN
            p = lo;
        if (p > hi)
            p = hi;
        return static_cast<int>(p + Bias + 0.5) - static_cast<int>(Bias);  // rounds, p + Bias > 0
    }

    static constexpr double Far = 100000.0;
    static constexpr double Bias = 1 << 24;
    double offset, scale, lo, hi;
};

// Label positions of an axis: multiples of `step` within [min, max].
struct Ticks {
    double step = 1.0;
    std::vector<double> values;
};

// Labels at a 1-2-5 spacing, the closest one at which no two labels overlap: `extent`
// gives the room a label needs along the axis, in pixels, gap included.
Ticks ChooseTicks(double min, double max, double pixelLength, const std::function<double(double value)>& extent);

// Positions of `count` minor ticks between neighbouring labels, over the whole axis.
std::vector<double> MinorTicks(const Ticks& ticks, double min, double max, int count);

// A curve is stroked 2 logical pixels wide, in whole device pixels: round(2 * ratio); with
// contrast lines, for a projector, 3 logical pixels.
int StrokeWidth(double ratio, bool contrast = false);

// With contrast lines a curve that stands out from the plot's ground less than this is edged,
// a logical pixel each side (EdgeWidth device pixels), in the lettering's colour.
inline constexpr double MinCurveContrast = 3.0;
int EdgeWidth(double ratio);

// The contrast ratio of two 0xRRGGBB colours, as WCAG defines it: 1 to 21.
double ContrastRatio(unsigned rgb1, unsigned rgb2);

// The square the one-pixel line of a curve is swept with to stroke it `width` wide, as
// offsets lo..hi from each pixel of the line: at width 2 the pixel and those above and left.
struct Band {
    int lo = 0;
    int hi = 0;
};
Band BandOf(int width);

// An axis mapping moved to device pixels: the same values land `ratio` times further out.
AxisMap ToDevice(const AxisMap& logical, double ratio);

// The device pixel where a logical pixel edge lands.
int DeviceEdge(int logical, double ratio);

// The device pixel under a mouse position given in logical pixels. Positions come as
// device pixels divided by the ratio, so a hair is added before rounding down.
int DevicePixelAt(double logical, double ratio);

// A series reduced to what its pixel columns show: per column the first, lowest,
// highest and last point, in the order they occur, so the polyline through them draws
// the picture of the polyline through every sample (but for a lone corner pixel where
// the one-pixel stroker leaves out the pixel a turn shares and a repeated sample fills it).
// Sample i stands at x = i * xMultiplier.
void ReduceColumns(std::span<const double> ys, double xMultiplier, const AxisMap& xMap, const AxisMap& yMap,
                   std::vector<PixelPoint>& out);

// The rows a curve's one-pixel line covers in one device pixel column.
struct ColumnSpan {
    int x = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(ColumnSpan, ColumnSpan) = default;
};

// The polyline through `points` (running rightwards, as ReduceColumns gives them) as one span
// of rows per column it crosses: each segment sampled over each column's width, from half a
// pixel left of its middle to half a pixel right, within the segment's ends.
void ColumnSpans(std::span<const PixelPoint> points, std::vector<ColumnSpan>& out);

// The curve through `points` stroked `width` pixels wide as the band BandOf sweeps, in one
// colour, into `image`: the pixels of `area` row by row, each a 32-bit value. Nothing is
// painted outside `area`. Returns the rows it painted, first to last (none: last < first).
struct Rows {
    int first = 0;
    int last = -1;
};
Rows PaintCurve(std::span<const PixelPoint> points, int width, std::uint32_t colour, const Rect& area,
                std::span<std::uint32_t> image);

// A time cursor moved by keys over a series of `count` samples, sample i standing at
// x = i * xMultiplier (xMultiplier > 0) on `xMap`, the chart's logical time axis
// (ChartFrame::bottom, running rightwards). The sample the cursor lands on when moved
// `columns` logical pixel columns from sample `index` (negative: leftwards): the first
// sample of the target column, or of the nearest column beyond it that holds a sample, so
// that repeated steps of one column stand on every column that holds a sample in turn;
// a step that reaches the last sample's column lands on the last sample. Clamped to
// 0..count-1; 0 where there are no samples.
std::size_t CursorColumnStep(std::size_t index, int columns, std::size_t count, double xMultiplier,
                             const AxisMap& xMap);

// The sample nearest to `ms` milliseconds from sample `index` (negative: earlier), a
// halfway step rounded away from the cursor; clamped to 0..count-1, 0 where there are no
// samples.
std::size_t CursorTimeStep(std::size_t index, double ms, std::size_t count, double xMultiplier);

// Every sample's pixel, for the hit test.
void SamplePixels(std::span<const double> ys, double xMultiplier, const AxisMap& xMap, const AxisMap& yMap,
                  std::vector<PixelPoint>& out);

// True when p lies on the segment from a to b as stroked `width` wide: some pixel of the
// band's square around p lies within a pixel of the line and inside its bounding box.
// A segment whose ends share a pixel never hits.
bool OnSegment(PixelPoint a, PixelPoint b, PixelPoint p, int width);

// The sample a press at p hits on a curve stroked `width` wide: in index order, a hit on
// the stroke of sample i itself, or (from the second sample on) a hit on the segment from
// i-1 to i, which gives i-1.
std::optional<std::size_t> HitTest(std::span<const PixelPoint> samples, PixelPoint p, int width);
