#pragma once

// What the chart's tests share: the number signs they write in, and lettering of a width the
// frame's arithmetic can be followed in.
#include <string>

#include "view/chart_frame.h"

inline const NumberSymbols Russian{",", "\u00a0", "-"};
inline const NumberSymbols Plain{".", "", "-"};

// Lettering of fixed width, so that the frame's arithmetic shows.
inline TextMetrics FixedMetrics()
{
    return {14, [](const std::string& text) { return static_cast<int>(text.size()) * 7; }};
}
