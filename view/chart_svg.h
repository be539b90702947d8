#pragma once

// The chart as an SVG document, as the Qt painter draws it, so that every front end exports
// the same picture.

#include <cstdint>
#include <span>
#include <string>

#include "view/chart_frame.h"
#include "view/chart_marks.h"

// Colours a front end paints the chart with, 0xRRGGBB (from its palette).
struct ChartPalette {
    std::uint32_t face;    // the ground
    std::uint32_t text;    // axes, ticks, labels and titles
    std::uint32_t grid;    // the dotted grid
    std::uint32_t light;   // the bevel's edges
    std::uint32_t shadow;
    std::uint32_t mid;
};

// The chart of `frame` (laid out for a font fontPixels high) in logical pixels: frame,
// labels and titles, then the live series, and under them, where one is pinned, the
// reference series, dashed. Each series present is one path named by its <title>. Over them
// the marks where the live series leave the plot, each a polygon with its text beside it.
std::string ChartSvg(const ChartFrame& frame, const NumberSymbols& symbols, int fontPixels,
                     const ChartPalette& palette, const ChartSeries& live, const ChartSeries* reference,
                     std::span<const OffScaleMark> marks = {});
