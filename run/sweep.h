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

inline constexpr int DefaultSweepPoints = 25;
inline constexpr int PhaseSweepPoints = 37;  // every 10 degrees
inline constexpr int MinSweepPoints = 2;
inline constexpr int MaxSweepPoints = 201;
inline constexpr const char* CapacitorParameter = "c1";

// The points of a sweep: their settings and the parameter's values in the column's unit,
// ascending.
struct SweepAxis {
    std::string parameter;     // as --sweep names it: "r1", "rp", "l1", "rload", "phase", "c1"
    std::string column;        // "r1_ohm", "c1_uF"
    const SliderParam* slider;  // none for the capacitance
    bool logarithmic;
    std::vector<Positions> points;
    std::vector<double> x;
};

// The parameter's value at a setting, in the axis's unit: where the setting stands on the axis.
double ParameterValue(const SweepAxis& axis, const Positions& p);

// The parameters a circuit's figures can be plotted against: its sliders, then C1.
std::vector<std::string> SweepParameters(Circuit circuit);

// The axis of `parameter` from `base`: a slider over its whole range on its grid, both ends
// included, at `points` points (by default 25, the phase 37); C1 at its nine values, which
// take no count. Nothing for a parameter the circuit lacks.
std::optional<SweepAxis> SweepAxisOf(std::string_view parameter, const Positions& base, std::optional<int> points = {});

// A sweep measured a point at a time, for a front end that keeps answering in between: each
// point as Measure gives it, its steady state looked for from its neighbour's.
class SweepRun {
public:
    explicit SweepRun(SweepAxis axis) : axis_(std::move(axis)) {}
    // Measures the next point; false once every point is.
    bool Step();
    bool Done() const { return measured_.size() == axis_.points.size(); }
    const SweepAxis& axis() const { return axis_; }
    const std::vector<Measurement>& measured() const { return measured_; }

private:
    SweepAxis axis_;
    std::vector<Measurement> measured_;
};

// Every point at once.
std::vector<Measurement> MeasureSweep(const SweepAxis& axis);

// One figure of a sweep's points: the parameter's value, the figure, and its rule of thumb
// where the circuit has one for it.
struct SweepPoint {
    double x;
    double value;
    std::optional<double> approx;
};
// Nothing for a key that is no figure of --measure.
std::optional<std::vector<SweepPoint>> SweepFigure(const SweepAxis& axis, const std::vector<Measurement>& measured,
                                                   std::string_view figureKey);

// The sweep as CSV: the parameter's column, every figure key of --measure (settling_ms followed
// by settled_within_cap, as there), then the rules' keys, whether each rule that estimates a
// figure applies (applies_<figure key>, 1 or 0) and, for the choke filter, whether its current
// is continuous; one row per point, numbers as --measure writes them; without the figures
// `held` hides, and their settled_within_cap, rules and applies_.
std::string SweepCsv(const SweepAxis& axis, const std::vector<Measurement>& measured, const HeldBack* held = nullptr);
