#pragma once

// The chart of a figure against a parameter: its frame and its scene, which every front end
// replays as it does the run's chart. Standard library only.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "run/dependence.h"
#include "view/chart_frame.h"
#include "view/chart_scene.h"
#include "view/layout.h"

// Where the plot goes and how values map to pixels, for a chart `size` big.
struct DependenceFrame {
    Size size;
    int textHeight = 0;  // of the lettering it was laid out for
    Rect plot;
    bool logarithmic = false;
    AxisMap x;  // over the parameter's values, or their logarithms
    AxisMap y;
    std::vector<double> xLabels;  // parameter values
    Ticks yTicks;
    // The labels' texts, as laid out for: at xLabels and at yTicks' values.
    std::vector<std::string> xTexts, yTexts;

    double XPixel(double value) const;
    double YPixel(double value) const;
};

// The texts beside the axes: the parameter with its unit and the figure with its unit.
struct DependenceTitles {
    std::string x, y;
};
DependenceTitles DependenceTitlesOf(const ProgramLayout& layout, const DependenceAxis& axis, const FigureRow& figure);

// The frame over the points' values and their rules' estimates. Its labels take the language's
// decimal sign and no grouping, as the program writes numbers, in every edition alike.
DependenceFrame LayOutDependence(Size size, const TextMetrics& metrics, std::string_view decimal, const DependenceAxis& axis,
                       std::span<const DependencePoint> points);

// What the chart shows beside the points: the present setting's value of the parameter, and
// the keyboard's cursor on a point while the chart has the keyboard.
struct DependenceSceneState {
    std::optional<double> present;
    std::optional<std::size_t> cursor;
    bool focused = false;
};

// In the run's chart's layers: the frame with its labels and titles, the figure's curve with
// its points and the rule dashed in the same colour, the present setting's mark, the cursor.
ChartScene DependenceSceneOf(const DependenceFrame& frame, const DependenceTitles& titles, std::span<const DependencePoint> points,
                        const DependenceSceneState& state);

// The point nearest to `x`, where a cursor starts at the present setting.
std::size_t NearestPoint(std::span<const DependencePoint> points, double x);

// A point as a screen reader speaks it: "C1, мкФ 470: Размах пульсаций 18,28 В; по формуле 20,1 В".
std::string DependencePointText(Lang lang, const DependenceTitles& titles, const DependenceAxis& axis, const FigureRow& figure,
                           const DependencePoint& point, std::string_view decimalSeparator);
