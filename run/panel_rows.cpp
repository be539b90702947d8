/*
 * Turns a Measurement into the panel's text rows, and the rows into tab-separated text. PanelRows
 * makes one row per FigureRow, in that table's order. Each row holds the figure, the pinned run's
 * figure and the change from it, and the present circuit's rule of thumb with its per-cent
 * difference, failing assumptions and tooltip. Circuits with a choke state get a last row that
 * compares the simulated choke current with the critical-inductance prediction. ShownColumns picks
 * the columns, and PanelText reads each cell through the column's member pointer.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "run/circuits.h"
#include "run/format.h"
#include "run/measure.h"

std::string WithUnit(Lang lang, std::string number, std::optional<Msg> unit)
{
    // No space before a degree sign, as print sets "25°".
    const std::string_view text = unit ? Text(lang, *unit) : "";
    // A missing unit and a unit with empty text both leave the number bare, as for ratios.
    return text.empty() ? number : number + (text.starts_with("°") ? "" : " ") + std::string(text);
}

std::string FigureText(Lang lang, double value, const FigureRow& f, std::string_view sep, bool withUnit)
{
    // The zero words come before the infinity check. An infinite settling is written as the cap
    // inside the MoreThan message, for example "2000" at the row's 0 decimals.
    if (value == 0 && f.zeroText)
        return std::string(Text(lang, *f.zeroText));
    const std::string number = FormatFixed(std::isinf(value) ? MaxSettlingMs : value, f.decimals, sep);
    std::string text = std::isinf(value) ? Text(lang, Msg::MoreThan, {number}) : number;
    return withUnit ? WithUnit(lang, std::move(text), f.shownUnit) : text;
}

namespace {

const AssumptionRow& AssumptionOf(Assumption a)
{
    // The search result is dereferenced unchecked, so a must have a row. Assumption::None has
    // none, so callers skip None first.
    return *std::find_if(std::begin(AssumptionRows), std::end(AssumptionRows),
                         [a](const AssumptionRow& row) { return row.which == a; });
}

// What a rule assumes, with the thresholds: its cells' tooltip.
// A rule's formula, the series resistance written as the circuit's slider names it.
std::string FormulaText(Lang lang, const RuleRow& rule)
{
    return Text(lang, rule.formula, {SymbolOf(lang, SliderOf(Input::R1), rule.circuit)});
}

std::string RuleTip(const RuleRow& rule, Lang lang, std::string_view sep)
{
    std::string conditions;
    // Both places of assumes default to None, so a rule with fewer assumptions leaves them empty,
    // and the critical-inductance rule gets no tooltip at all.
    for (const Assumption a : rule.assumes) {
        if (a == Assumption::None)
            continue;
        const AssumptionRow& row = AssumptionOf(a);
        // Thresholds are written with no decimals: SmallRipple's share gives "20 %", LcSuppresses'
        // 30 has no unit, and ChokeContinuous' NaN leaves the placeholder empty.
        const std::string threshold =
            std::isnan(row.threshold) ? std::string() : WithUnit(lang, FormatFixed(row.threshold, 0, sep), row.thresholdUnit);
        conditions += (conditions.empty() ? "" : "; ") + Text(lang, row.condition, {threshold});
    }
    return conditions.empty() ? std::string() : Text(lang, Msg::RuleAssumes, {conditions});
}

}  // namespace

std::vector<PanelRow> PanelRows(const Measurement& m, const Measurement* reference, Lang lang, std::string_view sep)
{
    const auto withUnit = [lang](std::string number, std::optional<Msg> unit) { return WithUnit(lang, std::move(number), unit); };
    const auto shown = [&](double value, const FigureRow& f) { return FigureText(lang, value, f, sep, true); };
    std::vector<PanelRow> rows;
    for (const FigureRow& f : FigureRows) {
        PanelRow row;
        row.name = Text(lang, f.name);
        const double exact = m.exact.*f.exact;
        row.value = shown(exact, f);
        if (reference) {
            const double pinned = reference->exact.*f.exact;
            row.reference = shown(pinned, f);
            // "More than 2000 ms" less a figure has no value to show.
            if (!std::isinf(exact) && !std::isinf(pinned))
                row.change = withUnit(SignedFixed(exact - pinned, f.decimals, sep), f.shownUnit);
        }
        for (const RuleRow& r : RuleRows) {
            // A rule belongs to a row when it is the present circuit's rule and its key is
            // "approx_" plus the row's key. The critical-inductance rule matches no figure row, so
            // it appears only in the choke row below.
            if (r.circuit != m.circuit || std::string_view(r.key) != std::string("approx_") + f.key)
                continue;
            const double approx = m.approx.*r.value;
            // NaN marks a rule of the other filter; the row keeps its rule cells empty.
            if (std::isnan(approx))
                continue;
            row.rule = FormulaText(lang, r) + " = " + withUnit(FormatFixed(approx, f.decimals, sep), f.shownUnit);
            // The difference is taken against the figure's magnitude, so the sign says whether the
            // rule reads high: a rule of 330 V against a figure of 300 V gives +10.0 %.
            row.difference = SignedFixed(Percent(approx - exact, std::fabs(exact)), 1, sep) + " %";
            // Always the difference, and beside it each assumption that fails here: a rule far
            // off where it does not hold, or near where it should not be, is the lesson.
            std::string failing;
            for (const Assumption a : FailingAssumptions(r, m))
                failing += (failing.empty() ? "" : "; ") + std::string(Text(lang, AssumptionOf(a).fails));
            if (!failing.empty())
                row.difference = Text(lang, Msg::RuleFails, {row.difference, failing});
            row.ruleTip = RuleTip(r, lang, sep);
        }
        rows.push_back(std::move(row));
    }
    if (CircuitOf(m.circuit).chokeState) {
        const double critical = m.approx.l1CriticalMH;
        // Strictly above the critical inductance the rule predicts continuous current; at exactly
        // that value it predicts discontinuous current.
        const bool predicted = m.l1MH > critical;
        const auto kind = [lang](bool continuous) {
            return std::string(Text(lang, continuous ? Msg::Continuous : Msg::Discontinuous));
        };
        // Exactly one rule row estimates l1CriticalMH, so this search finds it.
        const RuleRow& rule = *std::find_if(std::begin(RuleRows), std::end(RuleRows),
                                            [](const RuleRow& r) { return r.value == &Estimates::l1CriticalMH; });
        rows.push_back({.name = std::string(Text(lang, Msg::FigureChokeCurrent)),
                        .value = kind(m.chokeContinuous),
                        .reference = reference ? kind(reference->chokeContinuous) : "",
                        .rule = Text(lang, Msg::ChokeRule,
                                     {FormulaText(lang, rule), FormatFixed(critical, 2, sep),
                                      Text(lang, predicted ? Msg::Above : Msg::Below), kind(predicted)}),
                        .difference = std::string(Text(lang, predicted == m.chokeContinuous ? Msg::Agrees : Msg::Disagrees))});
    }
    return rows;
}

std::vector<PanelColumn> ShownColumns(bool withReference, bool withPredictions)
{
    std::vector<PanelColumn> columns;
    // PanelColumns' order is kept, so the prediction columns flank the value and the pinned run's
    // columns follow it.
    for (const PanelColumn& c : PanelColumns)
        if (c.shownWith == ColumnShown::Always || (withReference && c.shownWith == ColumnShown::WithReference) ||
            (withPredictions && c.shownWith == ColumnShown::WithPredictions))
            columns.push_back(c);
    return columns;
}

std::string PanelText(Lang lang, const std::vector<PanelRow>& rows, const std::string& setting,
                      const std::vector<PanelColumn>& columns)
{
    std::string text = setting;
    // Each line starts with its own newline, so the setting stands alone on the first line and the
    // titles fill the second. The final newline closes the last row.
    const auto line = [&](const auto& cell) {
        text += '\n';
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                text += '\t';
            text += cell(columns[c]);
        }
    };
    line([lang](const PanelColumn& c) { return std::string(Text(lang, c.title)); });
    for (const PanelRow& r : rows)
        line([&r](const PanelColumn& c) { return r.*c.text; });
    return text + '\n';
}
