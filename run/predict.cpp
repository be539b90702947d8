/*
 * Decides which figures a prediction exercise hides, and how the panel and the report show them.
 * Concealed repeatedly runs WorkedOut, which finds what follows from the shown keys through
 * FigureRelations. Each round it hides one more shown key, chosen by ToGiveUp and GiveUpOrder,
 * until no held key follows. HoldBack rewrites the panel rows: concealed figures and estimates
 * name the figure they would give away, and held ones show the prediction in place of the value
 * until the reveal, after which MissOf scores it.
 */
#include "run/predict.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "run/decimal.h"
#include "run/format.h"

namespace {

// A prediction finer than this is read as nothing; no figure is shown finer.
constexpr int MaxDecimals = 12;

}  // namespace

bool HeldBack::Holds(std::string_view key) const
{
    // The entry "all" holds every key.
    return std::any_of(keys.begin(), keys.end(), [key](const std::string& k) { return k == key || k == "all"; });
}

bool HeldBack::Predict(std::string_view key, std::string text)
{
    // A later prediction for the same key replaces the earlier one.
    if (revealed || !Holds(key))
        return false;
    predictions[std::string(key)] = std::move(text);
    return true;
}

bool HeldBack::Hides(std::string_view key) const
{
    // Nothing held is the common case, and every change asks for each figure.
    if (revealed || keys.empty())
        return false;
    // Concealed runs again only when the held keys differ from the cached ones. It gets no circuit
    // here, so the cache covers figures and not rules.
    if (!concealedFor || concealedFor->first != keys)
        concealedFor.emplace(keys, Concealed(keys));
    return Holds(key) || concealedFor->second.contains(key);
}

namespace {

// What a student can work out from the keys shown: each key known, and the relation it
// follows from (none for a key shown).
struct Known {
    // This is false once any step on the way is an approximate relation or rests on an inexact
    // key.
    bool exact;
    const FigureRelation* from;
};

std::map<std::string, Known, std::less<>> WorkedOut(const std::set<std::string, std::less<>>& present,
                                                    const std::set<std::string, std::less<>>& hidden)
{
    std::map<std::string, Known, std::less<>> known;
    for (const std::string& k : present)
        if (!hidden.contains(k))
            known.emplace(k, Known{true, nullptr});
    // Repeats to a fixed point. A relation applies only when all its keys are present, exactly one
    // is still unknown and, for fromExactOnly, every known key is exact. Entries are never
    // replaced, so a derived key keeps the first relation that reached it.
    for (bool more = true; more;) {
        more = false;
        for (const FigureRelation& r : FigureRelations) {
            const char* unknown = nullptr;
            int unknowns = 0;
            bool exact = r.exact, relation = true;
            for (const char* k : r.keys) {
                if (!k)
                    continue;
                relation = relation && present.contains(k);
                const auto it = known.find(k);
                if (it == known.end()) {
                    unknown = k;
                    ++unknowns;
                } else {
                    exact = exact && it->second.exact;
                }
            }
            if (!relation || unknowns != 1 || (r.fromExactOnly && !exact))
                continue;
            known.emplace(unknown, Known{exact, &r});
            more = true;
        }
    }
    return known;
}

int GiveUpRank(std::string_view key)
{
    const auto* at = std::find(std::begin(GiveUpOrder), std::end(GiveUpOrder), key);
    // A key absent from GiveUpOrder ranks after every listed one.
    return static_cast<int>(at - std::begin(GiveUpOrder));
}

// The key shown to give up so that `target` no longer follows the way it does: of the keys it
// follows from, or those they follow from in turn, the first to give up.
std::string ToGiveUp(const std::string& target, const std::map<std::string, Known, std::less<>>& known)
{
    std::string best;
    // The relation's other keys were all known before target, so recursion reaches only keys
    // derived earlier and ends at shown keys. On equal rank the first key met stays.
    for (const char* k : known.at(target).from->keys) {
        if (!k || k == target)
            continue;
        const std::string key = known.at(k).from ? ToGiveUp(k, known) : k;
        if (best.empty() || GiveUpRank(key) < GiveUpRank(best))
            best = key;
    }
    return best;
}

// How far a predicted number is from the figure, as the panel writes it, and whether it is
// within the tolerance: relative to the figure, or against a figure of nought in its unit.
struct Miss {
    std::string shown;
    bool within;
};

Miss MissOf(double predicted, double exact, const FigureRow& f, double tolerancePercent, Lang lang, std::string_view sep)
{
    const bool relative = exact != 0;
    // For example, exact 20 and predicted 21 give +5.0 %, within 5 %. For a figure of nought shown
    // with 2 decimals, the prediction must be below 0.005 in size.
    const double off = relative ? 100 * (predicted - exact) / std::fabs(exact) : predicted;
    return {relative ? SignedFixed(off, 1, sep) + " %" : WithUnit(lang, SignedFixed(off, f.decimals, sep), f.shownUnit),
            relative ? std::fabs(off) <= tolerancePercent : std::fabs(off) < 0.5 * std::pow(10.0, -f.decimals)};
}

std::string ToleranceText(const HeldBack& held, std::string_view sep)
{
    const double t = held.tolerancePercent;
    // A whole tolerance has no decimals: 5 gives "5", and 2.5 gives "2.5" with the window's sign.
    return FormatFixed(t, t == std::round(t) ? 0 : 1, sep);
}

}  // namespace

Concealment Concealed(const std::vector<std::string>& held, std::optional<Circuit> circuit)
{
    const HeldBack holding{.keys = held};
    std::set<std::string, std::less<>> present, hidden, kept;  // kept: what must not follow
    std::map<std::string, std::string, std::less<>> ruleOf;  // by figure key
    for (const FigureRow& f : FigureRows) {
        present.insert(f.key);
        if (holding.Holds(f.key))
            kept.insert(f.key);
    }
    // Rule keys join only when a circuit is given. Each is mapped from its figure, so that hiding
    // the figure hides the rule.
    for (const RuleRow& r : RuleRows)
        if (circuit && r.circuit == *circuit) {
            present.insert(r.key);
            if (const FigureRow* f = FigureOf(r)) {
                ruleOf[f->key] = r.key;
                // The estimate of a held figure is part of the prediction's lesson too.
                if (kept.contains(f->key))
                    kept.insert(r.key);
            }
        }
    Concealment why;
    const auto hide = [&](const std::string& key, const std::string& givesAway) {
        hidden.insert(key);
        // Kept keys get no entry, so the result lists only what is hidden besides them.
        if (!kept.contains(key))
            why.emplace(key, givesAway);
        if (const auto rule = ruleOf.find(key); rule != ruleOf.end())
            if (hidden.insert(rule->second).second && !kept.contains(rule->second))
                why.emplace(rule->second, givesAway);
    };
    for (const std::string& k : kept)
        hide(k, k);
    // Each round hides a shown key not yet hidden, so the loop ends. For example, holding
    // iload_avg_A alone: Id = Ud/Rн gives it from uout_avg_V, so uout_avg_V is hidden with
    // iload_avg_A as its reason, and the next round finds the mean from max and min.
    for (;;) {
        const auto known = WorkedOut(present, hidden);
        const auto leak = std::find_if(kept.begin(), kept.end(), [&](const std::string& k) { return known.contains(k); });
        if (leak == kept.end())
            return why;
        // A held rule's estimate is named by its figure.
        const auto figure = std::find_if(ruleOf.begin(), ruleOf.end(), [&](const auto& fr) { return fr.second == *leak; });
        hide(ToGiveUp(*leak, known), figure == ruleOf.end() ? *leak : figure->first);
    }
}

std::optional<double> TypedNumber(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    std::string typed(text);
    // Only spaces and tabs are trimmed, and every comma becomes a point, so "2,53" is read as
    // "2.53".
    std::replace(typed.begin(), typed.end(), ',', '.');
    // Read exactly, at the fewest decimals it has, without the locale.
    for (int decimals = 0; decimals <= MaxDecimals; ++decimals)
        if (const std::optional<long long> scaled = ScaledInteger(typed, decimals))
            return static_cast<double>(*scaled) / std::pow(10.0, decimals);
    // This is the result for text needing more than MaxDecimals decimals, or for text that is no
    // number.
    return std::nullopt;
}

void HoldBack(std::vector<PanelRow>& rows, const HeldBack& held, const Measurement& m, Lang lang,
              std::string_view sep)
{
    const std::string tolerance = ToleranceText(held, sep);
    // Before the reveal, the measurement's circuit is passed so that rule estimates are concealed
    // with their figures.
    const Concealment concealed = held.revealed ? Concealment{} : Concealed(held.keys, m.circuit);
    // Every reason in the concealment is a held figure's key.
    const auto givesAway = [&](const std::string& key) {
        const auto* f = std::find_if(std::begin(FigureRows), std::end(FigureRows),
                                     [&](const FigureRow& r) { return r.key == key; });
        return Text(lang, Msg::ConcealedValue, {Text(lang, f->name)});
    };
    // Rows pair with FigureRows by index, and rows beyond the figures stay as they are.
    for (std::size_t i = 0; i < std::size(FigureRows) && i < rows.size(); ++i) {
        const FigureRow& f = FigureRows[i];
        PanelRow& row = rows[i];
        if (const auto it = concealed.find(f.key); it != concealed.end()) {
            // The row keeps only its name.
            row = PanelRow{.name = row.name, .value = givesAway(it->second), .concealed = true};
            continue;
        }
        // Only this circuit's rule whose estimate is this figure counts, and only where the row
        // shows a rule.
        for (const RuleRow& r : RuleRows)
            if (r.circuit == m.circuit && FigureOf(r) == &f && !row.rule.empty())
                if (const auto it = concealed.find(r.key); it != concealed.end()) {
                    row.rule = givesAway(it->second);
                    row.difference.clear();
                    row.ruleTip.clear();
                }
        // Held figures are never in the concealment, so they reach this point with their rows
        // intact.
        if (!held.Holds(f.key))
            continue;
        row.held = f.key;
        row.predictionOpen = !held.revealed;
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
        // An empty prediction, or one of spaces and tabs only, is reported rather than scored.
        if (prediction.find_first_not_of(" \t") == std::string::npos) {
            row.miss = Text(lang, Msg::NoPrediction);
        } else if (!number) {
            row.miss = Text(lang, Msg::PredictionNotNumber, {prediction});
        } else {
            const Miss miss = MissOf(*number, exact, f, held.tolerancePercent, lang, sep);
            row.miss = Text(lang, miss.within ? Msg::PredictionWithin : Msg::PredictionOutside, {miss.shown, tolerance});
        }
    }
}

std::string PredictionsLine(Lang lang, const HeldBack& held, const Measurement& m, std::string_view sep)
{
    if (held.keys.empty())
        return {};
    const std::string tolerance = ToleranceText(held, sep);
    if (!held.revealed)
        return Text(lang, Msg::PredictionsTolerance, {tolerance});
    int within = 0, count = 0;
    for (const FigureRow& f : FigureRows) {
        if (!held.Holds(f.key))
            continue;
        // Every held figure counts toward the total. A missing, blank or non-numeric prediction
        // adds nothing to within.
        ++count;
        const auto typed = held.predictions.find(f.key);
        if (typed != held.predictions.end())
            if (const std::optional<double> number = TypedNumber(typed->second))
                within += MissOf(*number, m.exact.*f.exact, f, held.tolerancePercent, lang, sep).within;
    }
    return Text(lang, Msg::PredictionsScore, {tolerance, std::to_string(within), std::to_string(count)});
}

std::string PredictionFieldName(Lang lang, const FigureRow& f)
{
    const std::string name(Text(lang, f.name));
    // A comma and the unit follow only where the figure has a shown unit.
    return Text(lang, Msg::PredictionField, {f.shownUnit ? name + ", " + std::string(Text(lang, *f.shownUnit)) : name});
}
