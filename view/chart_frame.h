#pragma once

// The chart's frame: where the plot area, the axes, their ticks and labels go for a chart
// of a given size and lettering, and where its curves are pressed. Shared by every front
// end, so that the same sizes give the same picture.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/series.h"
#include "run/texts.h"
#include "view/chart_geometry.h"
#include "view/geometry.h"

// The regional number signs an axis label is written with.
struct NumberSymbols {
    std::string decimal = ".";
    std::string group;  // empty where numbers are not grouped
    std::string minus = "-";
};

// An axis label as "#,##0.###": grouping, up to three decimals, no "-0".
std::string AxisLabel(double value, const NumberSymbols& symbols);

// A label of an axis whose ticks stand `step` apart, in the program's number format (no
// grouping, as the captions write numbers): as many decimals as the step needs, its trailing
// zeros dropped, so that no two ticks read the same however narrow the axis's span.
std::string StepLabel(double value, double step, std::string_view decimal);

// The lettering the frame makes room for, in logical pixels.
struct TextMetrics {
    int height = 0;                                  // of a line
    std::function<int(const std::string&)> width;    // of a text
};

struct ChartFrame {
    static constexpr double RightMin = -400.0;
    static constexpr double RightMax = 400.0;
    static constexpr int BottomMinorCount = 4;
    static constexpr int LeftMinorCount = 3;
    static constexpr int RightMinorCount = 4;
    static constexpr int Bevel = 2;
    static constexpr int Pad = 4;
    static constexpr int MajorTick = 4;
    static constexpr int MinorTick = 2;
    static constexpr int LabelGap = 8;
    // Where the lettering stands from the plot's edge lines, which the layout makes room for
    // and the scene draws at: the side labels two pixels clear of the major ticks, the time
    // labels right under them and the time title a line lower and a pixel further, the
    // vertical titles' lines this far in from the chart's outer edges.
    static constexpr int LabelsApart = MajorTick + 2;
    static constexpr int BottomLabelsBelow = MajorTick + 1;
    static constexpr int BottomTitleBelow = MajorTick + 2;
    static constexpr int TitlesIn = Bevel + Pad;

    Lang lang = Lang::Ru;  // of the axis titles and the units
    Size size;
    int textHeight = 0;  // the line height it was laid out for, which places its lettering
    Rect plot;
    AxisMap bottom, left, right;
    Ticks bottomTicks, leftTicks, rightTicks;
    std::vector<double> bottomMinor, leftMinor, rightMinor;
};

// The dashes a pinned reference series is stroked with, on and off in logical pixels, so that
// every front end draws it alike (Qt's dash patterns count in pen widths: divide by the width).
inline constexpr std::array<int, 2> ReferenceDash{6, 4};

// The plot area and the vertical axes of a chart `size` big whose left axis runs up to
// leftMax, with room for the widest left label at any of leftMaxima, so that the plot
// stays put when the current scale changes. The time axis is laid out again after it.
void LayOutVertical(ChartFrame& frame, Size size, const TextMetrics& metrics, const NumberSymbols& symbols,
                    double leftMax, std::span<const double> leftMaxima);

// The time axis over [tMin, tMax] milliseconds.
void LayOutTime(ChartFrame& frame, double tMin, double tMax, const TextMetrics& metrics, const NumberSymbols& symbols);

// The frame in device pixels: the plot area's whole device pixels and the axes `ratio`
// times further out.
struct DeviceFrame {
    double ratio = 1.0;
    bool contrast = false;  // contrast lines: the curves drawn and pressed wider
    int Stroke() const { return StrokeWidth(ratio, contrast); }
    Rect plot;
    AxisMap bottom, left, right;
    // The current against the left axis, the voltages against the right one.
    const AxisMap& Vertical(int series) const { return series == 0 ? left : right; }
};
DeviceFrame DeviceFrameOf(const ChartFrame& frame, double ratio, bool contrast = false);

// The three series a chart draws, Series1 to Series3; a missing one is null.
using ChartSeries = std::array<const SampleSeries*, 3>;

// Series s reduced to its device pixel columns, in device pixels of the whole chart.
void ReduceSeries(const ChartSeries& series, int s, const DeviceFrame& frame, std::vector<PixelPoint>& out);

// The curve sample a press at device pixel p hits: inside the plot area only, the curve on
// top (Series3) tried first.
struct CurveHit {
    int series = 0;
    std::size_t index = 0;
};
std::optional<CurveHit> HitCurves(const ChartSeries& series, const DeviceFrame& frame, PixelPoint p);
