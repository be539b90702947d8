#pragma once

// Where a curve leaves the chart's plot: a mark at the edge it leaves by and the value it
// reaches out there, so that a peak beyond the scale is never simply missing.

#include <string>
#include <string_view>
#include <vector>

#include "view/chart_frame.h"
#include "view/geometry.h"

// One excursion of a curve beyond its axis: the run of samples above the axis's top (or
// below its bottom), marked at the column of its extreme.
struct OffScaleMark {
    int series = 0;      // 0 to 2, Series1 to Series3
    bool above = true;   // leaves by the plot's top edge, else by its bottom edge
    double extreme = 0;  // the largest (above) or smallest (below) value of the excursion
    std::size_t index = 0;  // the extreme's sample
    // The mark: a triangle inside the plot, its tip on the edge at x, pointing outwards.
    int x = 0;
    Rect box;
    // The extreme as the program writes numbers, with the unit ("1549 А"); empty where it
    // finds no room beside the mark.
    std::string text;
    Rect textBox;
};

// The mark's triangle: tip first, then the two corners of its base.
struct MarkTriangle {
    Point tip, left, right;
};
MarkTriangle TriangleOf(const OffScaleMark& mark);

// The marks of the series' excursions beyond the frame's axes, in logical pixels of the
// frame, for a font `metrics` letters. Each excursion gets a mark at its extreme's column,
// or beside a mark already placed there (earlier ones first), or none where both sides are
// taken too; its text goes right of the mark, else left of it,
// along the edge inside the plot, wherever it overlaps no mark and no other text. Inside the
// plot they touch no axis label. `decimal` is the regional separator.
std::vector<OffScaleMark> PlaceOffScaleMarks(const ChartFrame& frame, const ChartSeries& series,
                                             const TextMetrics& metrics, std::string_view decimal);
