#pragma once

// Figures a teacher's link holds back until the student, having predicted them, reveals
// them: a self-check, since the student can read them elsewhere. Standard library only.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/measure.h"

inline constexpr double DefaultTolerancePercent = 5;

struct HeldBack {
    std::vector<std::string> keys;  // figure keys of FigureRows, or "all"
    double tolerancePercent = DefaultTolerancePercent;
    std::map<std::string, std::string, std::less<>> predictions{};  // as typed, by key
    // Until the setting changes: a new setting holds its figures back again.
    bool revealed = false;

    bool Holds(std::string_view key) const;
    // Held back and not yet revealed: shown nowhere a student reads figures.
    bool Hides(std::string_view key) const { return !revealed && Holds(key); }
};

// A number as a student types it: either decimal sign, spaces around, an exponent; nothing
// for anything else.
std::optional<double> TypedNumber(std::string_view text);

// The figure rows of `rows` (one per FigureRows, first, as PanelRows gives them) that `held`
// keeps back: before the reveal nothing of the figure stays (its value, the pinned run's,
// the rule's estimate and its difference), and the prediction stands beside it; after it,
// the figure with the prediction's difference, marked within or outside the tolerance.
void HoldBack(std::vector<PanelRow>& rows, const HeldBack& held, const Measurement& m, Lang lang,
              std::string_view decimalSeparator);

// The name a screen reader gives the prediction field of a figure: its name and unit.
std::string PredictionFieldName(Lang lang, const FigureRow& f);
