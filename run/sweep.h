#pragma once

// A figure against a parameter: the setting measured at points over one slider's range or
// over the capacitances, the rest as set. Standard library only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/measure.h"
#include "run/params.h"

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

// The parameters a circuit's figures can be plotted against: its sliders, then C1.
std::vector<std::string> SweepParameters(Circuit circuit);

// The axis of `parameter` from `base`: a slider over its whole range on its grid, both ends
// included, at `points` points (by default 25, the phase 37); C1 at its nine values, which
// take no count. Nothing for a parameter the circuit lacks.
std::optional<SweepAxis> SweepAxisOf(std::string_view parameter, const Positions& base, std::optional<int> points = {});

// Every point measured as Measure does, each steady state looked for from its neighbour's.
std::vector<Measurement> MeasureSweep(const SweepAxis& axis);

// The sweep as CSV: the parameter's column, every figure key of --measure, then the rules'
// keys, one row per point, numbers as --measure writes them.
std::string SweepCsv(const SweepAxis& axis, const std::vector<Measurement>& measured);
