// Figures held back for a prediction: nothing of them shows until the reveal, and then the
// prediction's difference is marked against the tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "run/compare.h"
#include "run/format.h"

namespace {

TEST(HeldBack, NothingOfAHeldFigureShowsBeforeTheReveal)
{
    for (const Circuit circuit : {Circuit::Capacitor, Circuit::Choke}) {
        SCOPED_TRACE(static_cast<int>(circuit));
        const Positions p = DesignedPositions(circuit);
        std::unique_ptr<tModel> model = MakeModel(circuit);
        ::Run run(*model, Lang::Ru, ",");
        run.StartUp(p);
        Positions other = p;
        other.R1 += 10;
        const PinnedRun pinned(other, 3, Lang::Ru, ",");
        const Measurement m = Measure(p);
        const HeldBack all{.keys = {"all"}};
        const PanelContent c = PanelContentOf(run, m, &pinned, Cursors{.a = 10, .b = 400}, &all);
        const std::string text = PanelText(Lang::Ru, c.rows, c.heading, c.columns);
        // No figure of the run or the pinned one, at any precision the panel writes.
        for (const FigureRow& f : FigureRows) {
            for (const Measurement* of : {&m, &pinned.measurement()}) {
                const std::string figure = WithUnit(Lang::Ru, FormatFixed(of->exact.*f.exact, f.decimals, ","), f.shownUnit);
                EXPECT_EQ(text.find("\t" + figure + "\t"), std::string::npos) << f.key << " " << figure << "\n" << text;
            }
        }
        for (std::size_t i = 0; i < std::size(FigureRows); ++i) {
            EXPECT_EQ(c.rows[i].held, FigureRows[i].key);
            EXPECT_EQ(c.rows[i].value, "скрыто");
        }
        // What a figure isn't stays: the cursors' rows and the choke current's kind.
        EXPECT_TRUE(c.rows.back().held.empty());
        EXPECT_FALSE(c.rows.back().value.empty());
        EXPECT_EQ(c.columns[1].title, Msg::ColumnPrediction);
    }
}

TEST(HeldBack, TheRevealMarksEachPredictionAgainstTheTolerance)
{
    Measurement m;
    m.circuit = Circuit::Capacitor;
    m.exact.uoutAvg = 299.46;
    m.exact.settlingMs = 0;
    struct Case {
        const char* key;
        const char* typed;
        double tolerance;
        const char* miss;
    } cases[] = {
        {"uout_avg_V", "300", 5, "+0,2 %, в допуске ±5 %"},
        {"uout_avg_V", " 250,0 ", 5, "-16,5 %, вне допуска ±5 %"},
        {"uout_avg_V", "2.9946e2", 0.1, "0,0 %, в допуске ±0,1 %"},
        {"uout_avg_V", "284", 5, "-5,2 %, вне допуска ±5 %"},
        {"uout_avg_V", "", 5, "нет прогноза"},
        {"uout_avg_V", "300 В", 5, "«300 В» — не число"},
        {"settling_ms", "0", 5, "0 мс, в допуске ±5 %"},
        {"settling_ms", "20", 5, "+20 мс, вне допуска ±5 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        std::vector<PanelRow> rows = PanelRows(m, nullptr, Lang::Ru, ",");
        const std::size_t i = c.key == std::string("uout_avg_V") ? 0 : std::size(FigureRows) - 1;
        HeldBack held{.keys = {c.key}, .tolerancePercent = c.tolerance, .predictions = {{c.key, c.typed}}};
        const PanelRow before = rows[i];
        HoldBack(rows, held, m, Lang::Ru, ",");
        EXPECT_EQ(rows[i].prediction, c.typed);
        EXPECT_EQ(rows[i].miss, "");
        rows = PanelRows(m, nullptr, Lang::Ru, ",");
        held.revealed = true;
        HoldBack(rows, held, m, Lang::Ru, ",");
        EXPECT_EQ(rows[i].miss, c.miss);
        EXPECT_EQ(rows[i].value, before.value);
        EXPECT_EQ(rows[i].rule, before.rule);
        EXPECT_EQ(rows[1].held, "");  // only the rows named
    }
}

// Each relation a student could use holds in the steady state: the exact ones to rounding, the
// others closer than the default tolerance at both programs' designed settings.
TEST(GivenAway, TheRelationsHold)
{
    for (const Circuit circuit : {Circuit::Capacitor, Circuit::Choke}) {
        const Positions p = DesignedPositions(circuit);
        const Measurement m = Measure(p);
        const double rload = p.R2;
        const Figures& f = m.exact;
        const double source = Run::Urms;
        // Each relation's members worked out from the others, by the relation's first key.
        const struct {
            const char* key;
            std::vector<std::pair<double, double>> workedOut;  // (from the others, as measured)
        } cases[] = {
            {"uout_ripple_pp_V", {{f.uoutMax - f.uoutMin, f.uoutRipplePp}}},
            {"uout_avg_V", {{(f.uoutMax + f.uoutMin) / 2, f.uoutAvg}, {2 * f.uoutAvg - f.uoutMin, f.uoutMax},
                            {2 * f.uoutAvg - f.uoutMax, f.uoutMin}, {f.uoutRms, f.uoutAvg}}},
            {"iload_avg_A", {{f.uoutAvg / rload, f.iloadAvg}}},
            {"ripple_factor", {{std::sqrt(f.uoutRms * f.uoutRms - f.uoutAvg * f.uoutAvg) / f.uoutAvg, f.rippleFactor}}},
            {"pload_W", {{f.uoutRms * f.uoutRms / rload, f.ploadW}}},
            {"efficiency_percent", {{100 * f.ploadW / f.pinW, f.efficiencyPercent}}},
            {"crest_factor", {{f.ilinePeak / f.ilineRms, f.crestFactor}}},
            {"power_factor", {{f.pinW / (source * f.ilineRms), f.powerFactor}}},
            {"thd_percent", {{100 * std::sqrt(std::pow(f.displacementFactor / f.powerFactor, 2) - 1), f.thdPercent},
                             {f.displacementFactor / std::hypot(1, f.thdPercent / 100), f.powerFactor},
                             {100 * std::sqrt(1 / (f.powerFactor * f.powerFactor) - 1), f.thdPercent}}},
        };
        for (const FigureRelation& r : FigureRelations) {
            if (std::string_view(r.keys[0]).starts_with("approx_"))
                continue;
            const auto* c = std::find_if(std::begin(cases), std::end(cases),
                                         [&](const auto& c) { return std::string_view(c.key) == r.keys[0]; });
            ASSERT_NE(c, std::end(cases)) << "no check of the relation of " << r.keys[0];
            for (const auto& [from, measured] : c->workedOut)
                EXPECT_NEAR(from, measured, std::fabs(measured) * (r.exact ? 2e-3 : DefaultTolerancePercent / 100))
                    << r.keys[0] << " in circuit " << static_cast<int>(circuit);
        }
    }
}

// What a student works out from what is shown, as the relations allow: a key follows where it
// is the one unknown of a relation whose others are known, and not from estimates where the
// relation takes a difference of near-equal figures.
std::set<std::string> WorkedOutFrom(const std::set<std::string>& shown, const std::set<std::string>& present)
{
    std::map<std::string, bool> known;  // exact
    for (const std::string& k : shown)
        known[k] = true;
    for (bool more = true; more;) {
        more = false;
        for (const FigureRelation& r : FigureRelations) {
            std::vector<std::string> unknown;
            bool exact = r.exact, all = true;
            for (const char* k : r.keys)
                if (k) {
                    all = all && present.contains(k);
                    if (!known.contains(k))
                        unknown.push_back(k);
                    else
                        exact = exact && known[k];
                }
            if (all && unknown.size() == 1 && (exact || !r.fromExactOnly)) {
                known[unknown[0]] = exact;
                more = true;
            }
        }
    }
    std::set<std::string> out;
    for (const auto& [k, exact] : known)
        out.insert(k);
    return out;
}

// Whatever single figure is held, in either circuit, none of it follows from what stays, and
// nothing is hidden that a held figure does not need hidden, as a table for the telling ones.
TEST(GivenAway, NothingShownLetsAHeldFigureBeWorkedOut)
{
    for (const Circuit circuit : {Circuit::Capacitor, Circuit::Choke})
        for (const FigureRow& held : FigureRows) {
            SCOPED_TRACE(std::string(held.key) + " in circuit " + std::to_string(static_cast<int>(circuit)));
            const Concealment hidden = Concealed({held.key}, circuit);
            std::set<std::string> present, shown;
            for (const FigureRow& f : FigureRows)
                present.insert(f.key);
            for (const RuleRow& r : RuleRows)
                if (r.circuit == circuit)
                    present.insert(r.key);
            for (const std::string& k : present) {
                const RuleRow* rule = nullptr;
                for (const RuleRow& r : RuleRows)
                    if (r.circuit == circuit && r.key == k)
                        rule = &r;
                const bool ofHeld = k == held.key || (rule && FigureOf(*rule) == &held);
                if (!ofHeld && !hidden.contains(k))
                    shown.insert(k);
            }
            const std::set<std::string> known = WorkedOutFrom(shown, present);
            EXPECT_FALSE(known.contains(held.key));
            EXPECT_FALSE(known.contains(std::string("approx_") + held.key));
            for (const auto& [key, why] : hidden)
                EXPECT_EQ(why, held.key) << key;
        }
    const struct {
        Circuit circuit;
        const char* held;
        std::set<std::string> hidden;
    } cases[] = {
        // Their difference is the ripple; the Ud rule takes the ripple's estimate.
        {Circuit::Capacitor, "uout_ripple_pp_V", {"uout_min_V", "uout_max_V", "approx_uout_avg_V"}},
        {Circuit::Choke, "uout_ripple_pp_V", {"uout_min_V", "uout_max_V"}},
        // Id·Rн is Ud, the RMS near it, and the load power its square over Rн.
        {Circuit::Capacitor, "uout_avg_V",
         {"iload_avg_A", "uout_rms_V", "uout_min_V", "uout_max_V", "pload_W", "efficiency_percent",
          "approx_uout_ripple_pp_V"}},
        {Circuit::Choke, "uout_avg_V",
         {"iload_avg_A", "uout_rms_V", "uout_min_V", "uout_max_V", "pload_W", "efficiency_percent"}},
        // √((cos φ/χ)² − 1) is the THD, and χ is P/(U·I).
        {Circuit::Capacitor, "thd_percent", {"displacement_factor", "power_factor", "pin_W", "efficiency_percent"}},
        {Circuit::Capacitor, "settling_ms", {}},
    };
    for (const auto& c : cases) {
        std::set<std::string> hidden;
        for (const auto& [key, why] : Concealed({c.held}, c.circuit))
            hidden.insert(key);
        EXPECT_EQ(hidden, c.hidden) << c.held;
    }
    EXPECT_TRUE(Concealed({"all"}, Circuit::Choke).empty());
}

// In the panel a hidden figure's row says which held one it gives, the rule that would tell
// the held one's estimate says the same, and no assumption's words tell of a hidden ripple.
TEST(GivenAway, ThePanelSaysWhy)
{
    Positions p = DesignedPositions(Circuit::Capacitor);
    p.R2 = 20;  // the ripple well above a fifth of Ud, which the rule's words would say
    const Measurement m = Measure(p);
    for (const Lang lang : Languages) {
        std::vector<PanelRow> rows = PanelRows(m, &m, lang, ",");
        ASSERT_NE(PanelText(lang, rows, "").find(Text(lang, Msg::FailsSmallRipple)), std::string::npos);
        HoldBack(rows, HeldBack{.keys = {"uout_ripple_pp_V"}}, m, lang, ",");
        const std::string ripple(Text(lang, Msg::FigureRipplePp));
        const std::string why = Text(lang, Msg::ConcealedValue, {ripple});
        EXPECT_EQ(rows[2].value, why);  // the least voltage
        EXPECT_EQ(rows[2].reference, "");
        EXPECT_EQ(rows[3].value, why);
        EXPECT_EQ(rows[0].rule, why);  // Ud's rule
        EXPECT_EQ(rows[0].difference, "");
        EXPECT_NE(rows[0].value.find(','), std::string::npos);  // Ud itself stays
        const std::string text = PanelText(lang, rows, "", ShownColumns(true, true));
        EXPECT_EQ(text.find(Text(lang, Msg::FailsSmallRipple)), std::string::npos) << text;
    }
    // Revealed, everything is back.
    std::vector<PanelRow> rows = PanelRows(m, nullptr, Lang::Ru, ",");
    const std::vector<PanelRow> before = rows;
    HoldBack(rows, HeldBack{.keys = {"uout_ripple_pp_V"}, .revealed = true}, m, Lang::Ru, ",");
    EXPECT_EQ(rows[2].value, before[2].value);
    EXPECT_EQ(rows[0].rule, before[0].rule);
    EXPECT_FALSE(HeldBack({.keys = {"uout_avg_V"}, .revealed = true}).Hides("iload_avg_A"));
    EXPECT_TRUE(HeldBack({.keys = {"uout_avg_V"}}).Hides("iload_avg_A"));
}

// A prediction is taken for a held figure until the reveal, and no longer: the reveal marks
// what was predicted before it.
TEST(HeldBack, PredictionsCloseAtTheReveal)
{
    const Measurement m = Measure(DesignedPositions(Circuit::Capacitor));
    HeldBack held{.keys = {"uout_avg_V"}};
    EXPECT_TRUE(held.Predict("uout_avg_V", "290"));
    EXPECT_FALSE(held.Predict("iload_avg_A", "1"));  // not held
    std::vector<PanelRow> rows = PanelRows(m, nullptr, Lang::Ru, ",");
    HoldBack(rows, held, m, Lang::Ru, ",");
    EXPECT_TRUE(rows[0].predictionOpen);
    held.revealed = true;
    EXPECT_FALSE(held.Predict("uout_avg_V", "299,5"));
    EXPECT_EQ(held.predictions.at("uout_avg_V"), "290");
    rows = PanelRows(m, nullptr, Lang::Ru, ",");
    HoldBack(rows, held, m, Lang::Ru, ",");
    EXPECT_FALSE(rows[0].predictionOpen);
    EXPECT_EQ(rows[0].prediction, "290");
}

// The report says the tolerance, and once revealed how many held figures were predicted within
// it: a prediction missing or no number counts as outside.
TEST(HeldBack, TheReportCountsThePredictionsWithin)
{
    const Measurement m = Measure(DesignedPositions(Circuit::Capacitor));
    const std::string ud = FormatFixed(m.exact.uoutAvg * 1.01, 1, ",");
    const struct {
        std::vector<std::string> keys;
        std::map<std::string, std::string, std::less<>> typed;
        bool revealed;
        double tolerance;
        const char* line;
    } cases[] = {
        {{}, {}, true, 5, ""},
        {{"uout_avg_V", "thd_percent"}, {{"uout_avg_V", ud}}, false, 5, "Прогнозы: допуск ±5 %"},
        {{"uout_avg_V", "thd_percent"}, {{"uout_avg_V", ud}}, true, 5, "Прогнозы: допуск ±5 %, в допуске 1 из 2"},
        {{"uout_avg_V"}, {{"uout_avg_V", ud}}, true, 0.5, "Прогнозы: допуск ±0,5 %, в допуске 0 из 1"},
        {{"uout_avg_V", "pin_W"}, {{"uout_avg_V", "abc"}, {"pin_W", ""}}, true, 5, "Прогнозы: допуск ±5 %, в допуске 0 из 2"},
    };
    for (const auto& c : cases) {
        const HeldBack held{.keys = c.keys, .tolerancePercent = c.tolerance, .predictions = c.typed, .revealed = c.revealed};
        EXPECT_EQ(PredictionsLine(Lang::Ru, held, m, ","), c.line);
    }
    const HeldBack all{.keys = {"all"}, .predictions = {{"uout_avg_V", ud}}, .revealed = true};
    EXPECT_EQ(PredictionsLine(Lang::En, all, m, "."),
              "Predictions: tolerance ±5 %, 1 of " + std::to_string(std::size(FigureRows)) + " within it");
}

TEST(HeldBack, TypedNumbers)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,5", 1.5}, {" 2.5\t", 2.5}, {"+3", 3.0}, {"-1e3", -1000.0}, {"0", 0.0},
        {"", std::nullopt}, {"1,2,3", std::nullopt}, {"12 В", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt}, {"+-1", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedNumber(c.text), c.value) << c.text;
}

TEST(HeldBack, FieldNamesCarryTheUnit)
{
    EXPECT_EQ(PredictionFieldName(Lang::Ru, FigureRows[0]), "Прогноз: Среднее напряжение Ud, В");
    EXPECT_EQ(PredictionFieldName(Lang::En, FigureRows[5]).find(','), std::string::npos);  // a ratio has no unit
}

}  // namespace
