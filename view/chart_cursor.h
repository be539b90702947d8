#pragma once

// The chart's keyboard cursor and its presses on a pinned run: what both front ends do with
// a key or a press, apart from painting.

#include <cstddef>
#include <optional>
#include <string_view>

#include "view/chart_frame.h"

// The keys that move the time cursor.
enum class CursorMove { ColumnLeft, ColumnRight, Earlier, Later, Home, End };

// The key a front end names ("ArrowLeft", "Left", "Home" …) as a cursor move; Shift turns
// a column into a millisecond. Nothing for any other key.
std::optional<CursorMove> CursorMoveOf(std::string_view key, bool shift);

// Where a move takes the cursor standing at sample `index` of the chart's series: one
// logical pixel column, CursorStepMs, or an end.
inline constexpr double CursorStepMs = 1.0;
std::size_t MovedCursor(std::size_t index, CursorMove move, const SampleSeries& series, const AxisMap& bottom);

// A press on the chart: the live curves first, so that every press that hits one still
// opens its readout, then the pinned run's.
struct ChartHit {
    CurveHit curve;
    bool pinned = false;
};
std::optional<ChartHit> HitChart(const ChartSeries& live, const ChartSeries* pinned, const DeviceFrame& frame,
                                 PixelPoint p);
