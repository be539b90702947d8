#pragma once

// The chart's keyboard cursor and its presses on a pinned run: what both front ends do with
// a key or a press, apart from painting.

#include <cstddef>
#include <optional>
#include <string_view>

#include "run/compare.h"
#include "view/chart_frame.h"

// A cursor step of the Shift+arrow keys.
inline constexpr double CursorStepMs = 1.0;

// What a key on the chart did.
enum class CursorAction { None, Moved, BPut, BRemoved, Readout };

// A key on the chart, by the name a front end gives it ("Left" or "ArrowLeft", "Right" or
// "ArrowRight", "Home", "End", "Enter", "Escape", " "): the arrows move A one logical pixel
// column (with Shift CursorStepMs), Home and End to the ends of the run; Shift+Enter puts B
// where A stands, Escape takes B away; Enter or Space asks for the readout at A. `series`
// is the chart's, on its logical time axis `bottom`.
CursorAction ApplyCursorKey(Cursors& cursors, std::string_view key, bool shift, const SampleSeries& series,
                            const AxisMap& bottom);

// A press on the chart: the live curves first, so that every press that hits one still
// opens its readout, then the pinned run's.
struct ChartHit {
    CurveHit curve;
    bool pinned = false;
};
std::optional<ChartHit> HitChart(const ChartSeries& live, const ChartSeries* pinned, const DeviceFrame& frame,
                                 PixelPoint p);
