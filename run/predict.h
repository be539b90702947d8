#pragma once

// Figures a teacher's link holds back until the student, having predicted them, reveals
// them: a self-check, since the student can read them elsewhere. Standard library only.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/measure.h"

inline constexpr double DefaultTolerancePercent = 5;

// Figures that follow from one another, beside the settings a student reads off the window:
// any one of `keys` from the others, exactly (Ud = Id·Rн) or within a few per cent, closer than
// a prediction's tolerance (Ud ≈ the RMS), and so on from what follows. Holding a figure back
// hides as many others as it takes that it follows from none of what stays. Rules go by their
// keys; a rule's cell shows its difference from the figure, so it goes with its figure.
struct FigureRelation {
    std::array<const char*, 3> keys;  // unused places null
    bool exact;
    // A difference of two near-equal figures: from estimates of them it gives nothing.
    bool fromExactOnly = false;
};

inline constexpr FigureRelation FigureRelations[] = {
    {{"uout_ripple_pp_V", "uout_max_V", "uout_min_V"}, true},  // the ripple is max − min
    {{"uout_avg_V", "uout_max_V", "uout_min_V"}, false},       // Ud ≈ (max + min)/2
    {{"iload_avg_A", "uout_avg_V"}, true},                     // Id = Ud/Rн
    {{"uout_avg_V", "uout_rms_V"}, false},                     // Ud ≈ U while the ripple is small
    {{"ripple_factor", "uout_rms_V", "uout_avg_V"}, true, true},  // kп = √(U² − Ud²)/Ud
    {{"pload_W", "uout_rms_V"}, true},                          // Pн = U²/Rн
    {{"efficiency_percent", "pload_W", "pin_W"}, true},         // η = Pн/P
    {{"crest_factor", "iline_peak_A", "iline_rms_A"}, true},    // Iм/I
    {{"power_factor", "pin_W", "iline_rms_A"}, true},           // χ = P/(U·I), U the mains'
    {{"thd_percent", "power_factor", "displacement_factor"}, false},  // χ ≈ cos φ/√(1 + THD²)
    {{"thd_percent", "power_factor"}, false},                   // and cos φ near 1 at most settings
    // The capacitor filter's two rules take the same Id/(2fC1): either estimate gives the other.
    {{"approx_uout_avg_V", "approx_uout_ripple_pp_V"}, true},
};

// The order in which figures and rules are given up to keep a held one hidden: those another
// figure stands for first; any other in its relation's order.
inline constexpr const char* GiveUpOrder[] = {
    "uout_min_V", "uout_max_V", "uout_rms_V", "efficiency_percent", "pload_W", "iload_avg_A",
    "displacement_factor", "power_factor", "pin_W", "crest_factor", "iline_rms_A",
};

// What holding `held` back hides besides it, each with the held figure it would give away: the
// figures, and, given a circuit, its rules by their keys.
using Concealment = std::map<std::string, std::string, std::less<>>;
Concealment Concealed(const std::vector<std::string>& held, std::optional<Circuit> circuit = std::nullopt);

struct HeldBack {
    std::vector<std::string> keys;  // figure keys of FigureRows, or "all"
    double tolerancePercent = DefaultTolerancePercent;
    std::map<std::string, std::string, std::less<>> predictions{};  // as typed, by key
    // Until the setting changes: a new setting holds its figures back again.
    bool revealed = false;

    bool Holds(std::string_view key) const;
    // Takes a prediction typed for a held figure; none once revealed, so that what the reveal
    // marked stays what was predicted before it.
    bool Predict(std::string_view key, std::string text);
    // Held back, or a figure it follows from, and not yet revealed: shown nowhere a student
    // reads figures.
    bool Hides(std::string_view key) const;

    // Concealed(keys) as last worked out: every change asks Hides of each figure in turn.
    mutable std::optional<std::pair<std::vector<std::string>, Concealment>> concealedFor{};
};

// A number as a student types it: either decimal sign, spaces around, an exponent; nothing
// for anything else.
std::optional<double> TypedNumber(std::string_view text);

// The figure rows of `rows` (one per FigureRows, first, as PanelRows gives them) that `held`
// keeps back: before the reveal nothing of the figure stays (its value, the pinned run's,
// the rule's estimate and its difference), and the prediction stands beside it; after it,
// the figure with the prediction's difference, marked within or outside the tolerance. Until
// the reveal, a figure or rule it follows from is hidden too, its row saying which it gives.
void HoldBack(std::vector<PanelRow>& rows, const HeldBack& held, const Measurement& m, Lang lang,
              std::string_view decimalSeparator);

// The report's line on the predictions: their tolerance and, once revealed, how many of the
// held figures were predicted within it; empty where none is held back.
std::string PredictionsLine(Lang lang, const HeldBack& held, const Measurement& m, std::string_view decimalSeparator);

// The name a screen reader gives the prediction field of a figure: its name and unit.
std::string PredictionFieldName(Lang lang, const FigureRow& f);
