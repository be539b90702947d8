#pragma once

// A figure against a parameter: the setting measured at points over one slider's range or
// over the capacitances, the rest as set. Standard library only.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/measure.h"
#include "run/params.h"
#include "run/predict.h"

inline constexpr int DefaultDependencePoints = 25;
inline constexpr int PhaseDependencePoints = 37;  // every 10 degrees
inline constexpr int MinDependencePoints = 2;
inline constexpr int MaxDependencePoints = 201;
inline constexpr const char* CapacitorParameter = "c1";

// The points of a dependence: their settings and the parameter's values in the column's unit,
// ascending.
struct DependenceAxis {
    std::string parameter;     // as --sweep names it: "r1", "rp", "l1", "rload", "phase", "c1"
    std::string column;        // "r1_ohm", "c1_uF"
    const SliderParam* slider;  // none for the capacitance
    bool logarithmic;
    std::vector<Positions> points;
    std::vector<double> x;
};

// The parameter's value at a setting, in the axis's unit: where the setting stands on the axis.
double ParameterValue(const DependenceAxis& axis, const Positions& p);

// The parameters a circuit's figures can be plotted against: its sliders, then C1.
std::vector<std::string> DependenceParameters(Circuit circuit);

// The axis of `parameter` from `base`: a slider over its whole range on its grid, both ends
// included, at `points` points (by default 25, the phase 37); C1 at its nine values, which
// take no count. Nothing for a parameter the circuit lacks.
std::optional<DependenceAxis> DependenceAxisOf(std::string_view parameter, const Positions& base, std::optional<int> points = {});

// A dependence measured a point at a time, for a front end that keeps answering in between: each
// point as Measure gives it, its steady state looked for from its neighbour's.
class DependenceRun {
public:
    explicit DependenceRun(DependenceAxis axis) : axis_(std::move(axis)) {}
    // Measures the next point; false once every point is.
    bool Step();
    bool Done() const { return measured_.size() == axis_.points.size(); }
    const DependenceAxis& axis() const { return axis_; }
    const std::vector<Measurement>& measured() const { return measured_; }

private:
    DependenceAxis axis_;
    std::vector<Measurement> measured_;
};

// Every point at once.
std::vector<Measurement> MeasureDependence(const DependenceAxis& axis);

// One figure of a dependence's points: the parameter's value, the figure, and its rule of thumb
// where the circuit has one for it.
struct DependencePoint {
    double x;
    double value;
    std::optional<double> approx;
};
// Nothing for a key that is no figure of --measure.
std::optional<std::vector<DependencePoint>> DependenceFigure(const DependenceAxis& axis, const std::vector<Measurement>& measured,
                                                   std::string_view figureKey);

// The dependence as CSV: the parameter's column, every figure key of --measure (settling_ms followed
// by settled_within_cap, as there), then the rules' keys, whether each rule that estimates a
// figure applies (applies_<figure key>, 1 or 0) and, for the choke filter, whether its current
// is continuous; one row per point, numbers as --measure writes them; without the figures
// `held` hides, and their settled_within_cap, rules and applies_.
std::string DependenceCsv(const DependenceAxis& axis, const std::vector<Measurement>& measured, const HeldBack* held = nullptr);
