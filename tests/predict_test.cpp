// Figures held back for a prediction: nothing of them shows until the reveal, and then the
// prediction's difference is marked against the tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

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
