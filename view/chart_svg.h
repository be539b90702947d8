#pragma once

// The chart as an SVG document, as the Qt painter draws it, so that every front end exports
// the same picture.

#include <span>
#include <string>
#include <string_view>

#include "view/chart_frame.h"
#include "view/chart_marks.h"
#include "view/chart_scene.h"

// The chart's scene as an SVG document in logical pixels, its lettering fontPixels high: the
// frame, the curves clipped to the plot (the live ones as paths of class "live", the pinned
// ones under them as "reference", each named by its <title>, reduced from `frame`'s axes), the
// off-scale marks in a group of class "off-scale".
std::string ChartSvg(const ChartFrame& frame, const ChartScene& scene, int fontPixels, const InkTable& inks,
                     const ChartSeries& live, const ChartSeries* reference);

// A scene without a run's curves, such as a figure against a parameter, as a document named
// `title`.
std::string SceneSvg(const ChartScene& scene, int fontPixels, const InkTable& inks, std::string_view title);
