#include "run/predict.h"

#include <algorithm>
#include <cmath>

#include "run/decimal.h"
#include "run/format.h"

namespace {

// A prediction finer than this is read as nothing; no figure is shown finer.
constexpr int MaxDecimals = 12;

}  // namespace

bool HeldBack::Holds(std::string_view key) const
{
    return std::any_of(keys.begin(), keys.end(), [key](const std::string& k) { return k == key || k == "all"; });
}

std::optional<double> TypedNumber(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    std::string typed(text);
    std::replace(typed.begin(), typed.end(), ',', '.');
    // Read exactly, at the fewest decimals it has, without the locale.
    for (int decimals = 0; decimals <= MaxDecimals; ++decimals)
        if (const std::optional<long long> scaled = ScaledInteger(typed, decimals))
            return static_cast<double>(*scaled) / std::pow(10.0, decimals);
    return std::nullopt;
}

void HoldBack(std::vector<PanelRow>& rows, const HeldBack& held, const Measurement& m, Lang lang,
              std::string_view sep)
{
    const std::string tolerance = FormatFixed(held.tolerancePercent, held.tolerancePercent == std::round(held.tolerancePercent) ? 0 : 1, sep);
    for (std::size_t i = 0; i < std::size(FigureRows) && i < rows.size(); ++i) {
        const FigureRow& f = FigureRows[i];
        if (!held.Holds(f.key))
            continue;
        PanelRow& row = rows[i];
        row.held = f.key;
        const auto typed = held.predictions.find(f.key);
        const std::string prediction = typed == held.predictions.end() ? "" : typed->second;
        row.prediction = prediction;
        if (!held.revealed) {
            row.value = Text(lang, Msg::HeldBackValue);
            row.reference.clear();
            row.change.clear();
            row.rule.clear();
            row.difference.clear();
            row.ruleTip.clear();
            continue;
        }
        const std::optional<double> number = TypedNumber(prediction);
        const double exact = m.exact.*f.exact;
        if (prediction.find_first_not_of(" \t") == std::string::npos) {
            row.miss = Text(lang, Msg::NoPrediction);
        } else if (!number) {
            row.miss = Text(lang, Msg::PredictionNotNumber, {prediction});
        } else {
            // Relative to the figure; against a figure of nought, in its unit.
            const bool relative = exact != 0;
            const double off = relative ? 100 * (*number - exact) / std::fabs(exact) : *number;
            const std::string shown = relative ? SignedFixed(off, 1, sep) + " %"
                                               : WithUnit(lang, SignedFixed(off, f.decimals, sep), f.shownUnit);
            const bool within = relative ? std::fabs(off) <= held.tolerancePercent
                                         : std::fabs(off) < 0.5 * std::pow(10.0, -f.decimals);
            row.miss = Text(lang, within ? Msg::PredictionWithin : Msg::PredictionOutside, {shown, tolerance});
        }
    }
}

std::string PredictionFieldName(Lang lang, const FigureRow& f)
{
    const std::string name(Text(lang, f.name));
    return Text(lang, Msg::PredictionField, {f.shownUnit ? name + ", " + std::string(Text(lang, *f.shownUnit)) : name});
}
