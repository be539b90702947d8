// A figure against a parameter: the points of each axis, each point's figures those of a
// measurement of its own, whatever order the points run in, and the CSV.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "run/csv.h"
#include "run/dependence.h"

namespace {

TEST(Dependence, AxesCoverTheRangeOnTheGrid)
{
    const Positions capacitor = DesignedPositions(Circuit::Capacitor), choke = DesignedPositions(Circuit::Choke);
    const struct {
        const char* parameter;
        const Positions& base;
        std::optional<int> points;
        std::size_t count;
        double first, last;
        const char* column;
    } cases[] = {
        {"r1", capacitor, {}, 25, 0.2, 50, "r1_ohm"},
        {"rload", capacitor, 2, 2, 10, 1000, "rload_ohm"},
        {"phase", choke, {}, 37, -180, 180, "phase_deg"},
        {"l1", choke, {}, 25, 0.1, 10, "l1_mH"},
        {"l1", choke, 201, 100, 0.1, 10, "l1_mH"},  // more points than the grid has: each once
        {"rp", choke, {}, 25, 0, 1, "rp_ohm"},
        {"c1", capacitor, {}, 9, 22, 10000, "c1_uF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        const std::optional<DependenceAxis> axis = DependenceAxisOf(c.parameter, c.base, c.points);
        ASSERT_TRUE(axis);
        EXPECT_EQ(axis->column, c.column);
        ASSERT_EQ(axis->x.size(), c.count);
        ASSERT_EQ(axis->points.size(), c.count);
        EXPECT_DOUBLE_EQ(axis->x.front(), c.first);
        EXPECT_DOUBLE_EQ(axis->x.back(), c.last);
        EXPECT_TRUE(std::is_sorted(axis->x.begin(), axis->x.end()));
        EXPECT_EQ(std::adjacent_find(axis->x.begin(), axis->x.end()), axis->x.end());
        EXPECT_EQ(axis->logarithmic, c.parameter == std::string("c1"));
        // Only the parameter moves.
        for (const Positions& p : axis->points) {
            Positions same = p;
            if (axis->slider)
                same.*axis->slider->position = c.base.*axis->slider->position;
            else
                same.CF = c.base.CF;
            EXPECT_TRUE(same.R1 == c.base.R1 && same.R2 == c.base.R2 && same.R3 == c.base.R3 && same.L1 == c.base.L1 &&
                        same.Fi0 == c.base.Fi0 && same.CF == c.base.CF);
        }
    }
    const std::optional<DependenceAxis> phase = DependenceAxisOf("phase", capacitor);
    for (std::size_t i = 1; i < phase->x.size(); ++i)
        EXPECT_EQ(phase->x[i] - phase->x[i - 1], 10);
    EXPECT_FALSE(DependenceAxisOf("rp", capacitor));
    EXPECT_FALSE(DependenceAxisOf("R1track", capacitor));
    EXPECT_EQ(DependenceParameters(Circuit::Capacitor), (std::vector<std::string>{"r1", "phase", "rload", "c1"}));
}

// Warm starts from a neighbour change nothing: each point as a cold measurement, forwards and
// backwards.
TEST(Dependence, EachPointIsItsOwnMeasurement)
{
    for (const auto& [circuit, parameter, points] :
         {std::tuple{Circuit::Capacitor, "r1", 5}, {Circuit::Capacitor, "c1", 0}, {Circuit::Choke, "l1", 5},
          {Circuit::Choke, "rload", 5}}) {
        SCOPED_TRACE(parameter);
        DependenceAxis axis = *DependenceAxisOf(parameter, DesignedPositions(circuit), points ? std::optional<int>(points) : std::nullopt);
        for (const bool backwards : {false, true}) {
            if (backwards) {
                std::reverse(axis.points.begin(), axis.points.end());
                std::reverse(axis.x.begin(), axis.x.end());
            }
            const std::vector<Measurement> swept = MeasureDependence(axis);
            ASSERT_EQ(swept.size(), axis.points.size());
            for (std::size_t i = 0; i < swept.size(); ++i) {
                const Measurement alone = Measure(axis.points[i]);
                for (const FigureRow& f : FigureRows) {
                    const double a = swept[i].exact.*f.exact, b = alone.exact.*f.exact;
                    if (std::isinf(b))
                        EXPECT_EQ(a, b) << f.key << " at " << axis.x[i];
                    else
                        EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(b))) << f.key << " at " << axis.x[i];
                }
            }
        }
    }
}

// Two limits a student can check on a sweep: at a light load the ripple falls as 1/C1 at the
// large capacitances, and the power factor rises with R1 towards the resistive load's 1.
TEST(Dependence, TheLimitsOfTheTextbook)
{
    Positions light = DesignedPositions(Circuit::Capacitor);
    light.R2 = 1000;
    const DependenceAxis c1 = *DependenceAxisOf("c1", light);
    const std::vector<Measurement> byC1 = MeasureDependence(c1);
    const double atLargest = byC1.back().exact.uoutRipplePp * c1.x.back();
    for (std::size_t i = c1.x.size() - 3; i < c1.x.size(); ++i)
        EXPECT_NEAR(byC1[i].exact.uoutRipplePp * c1.x[i] / atLargest, 1, 0.05) << c1.x[i] << " uF";

    const DependenceAxis r1 = *DependenceAxisOf("r1", DesignedPositions(Circuit::Capacitor));
    const std::vector<Measurement> byR1 = MeasureDependence(r1);
    for (std::size_t i = 1; i < byR1.size(); ++i) {
        EXPECT_GT(byR1[i].exact.powerFactor, byR1[i - 1].exact.powerFactor) << r1.x[i] << " ohm";
        EXPECT_LT(byR1[i].exact.powerFactor, 1) << r1.x[i] << " ohm";
    }
    EXPECT_GT(byR1.back().exact.powerFactor - byR1.front().exact.powerFactor, 0.3);
}

// The lines of a CSV text.
std::vector<std::string> CsvLines(const std::string& csv)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; (next = csv.find('\n', at)) != std::string::npos; at = next + 1)
        lines.push_back(csv.substr(at, next - at));
    return lines;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
        fields.push_back(line.substr(at, comma - at));
    fields.push_back(line.substr(at));
    return fields;
}

TEST(Dependence, CsvRowsAreTheMeasurementsLines)
{
    for (const Circuit circuit : {Circuit::Choke, Circuit::Capacitor}) {
        SCOPED_TRACE(circuit == Circuit::Choke ? "choke" : "capacitor");
        const DependenceAxis axis = *DependenceAxisOf("rload", DesignedPositions(circuit), 3);
        const std::vector<Measurement> swept = MeasureDependence(axis);
        const std::vector<std::string> lines = CsvLines(DependenceCsv(axis, swept));
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_TRUE(lines[0].starts_with("rload_ohm,uout_avg_V,uout_rms_V,"));
        // The figures, the rules' estimates, whether each rule that estimates a figure applies,
        // and for the choke filter whether its current is continuous.
        EXPECT_TRUE(lines[0].ends_with(
            circuit == Circuit::Choke
                ? ",settling_ms,settled_within_cap,approx_uout_avg_V,approx_ripple_factor,approx_l1_critical_mH,"
                  "applies_uout_avg_V,applies_ripple_factor,choke_current_continuous"
                : ",settling_ms,settled_within_cap,approx_uout_avg_V,approx_uout_ripple_pp_V,applies_uout_avg_V,"
                  "applies_uout_ripple_pp_V"))
            << lines[0];
        EXPECT_TRUE(lines[1].starts_with("10,"));
        EXPECT_TRUE(lines[3].starts_with("1000,"));
        // Each point's row holds exactly the keys and values of --measure's lines at that point,
        // which give each rule's applies_ right after its estimate.
        const std::vector<std::string> header = Fields(lines[0]);
        for (std::size_t point = 0; point < swept.size(); ++point) {
            SCOPED_TRACE(lines[point + 1]);
            const std::vector<std::string> row = Fields(lines[point + 1]);
            ASSERT_EQ(row.size(), header.size());
            EXPECT_EQ(row[0], point == 1 ? "505" : point == 0 ? "10" : "1000");
            std::vector<std::string> keys;
            const std::vector<std::string> measured = CsvLines(MeasurementCsv(swept[point]));
            for (std::size_t k = 1; k < measured.size(); ++k) {
                const std::vector<std::string> line = Fields(measured[k]);
                keys.push_back(line[0]);
                const auto column = std::find(header.begin(), header.end(), line[0]);
                ASSERT_NE(column, header.end()) << line[0];
                EXPECT_EQ(row[static_cast<std::size_t>(column - header.begin())], line[1]) << line[0];
            }
            EXPECT_EQ(keys.size() + 1, header.size());
        }
    }
}

// A figure held back hides its rule's estimate and whether the rule applies, and a held-back
// settling time whether the run settled by the cap (which would tell a 2000 from the cap),
// until revealed; every row as long as the header.
TEST(Dependence, CsvHidesAHeldFiguresRuleAndWhetherItApplies)
{
    const DependenceAxis axis = *DependenceAxisOf("rload", DesignedPositions(Circuit::Capacitor), 2);
    const std::vector<Measurement> swept = MeasureDependence(axis);
    const struct {
        const char* held;
        std::vector<const char*> hidden;
        std::vector<const char*> kept;
    } cases[] = {
        {"uout_ripple_pp_V", {"uout_ripple_pp_V", "approx_uout_ripple_pp_V", "applies_uout_ripple_pp_V"},
         {"uout_avg_V", "approx_uout_avg_V", "applies_uout_avg_V", "settling_ms", "settled_within_cap"}},
        {"settling_ms", {"settling_ms", "settled_within_cap"}, {"inrush_peak_A", "uout_ripple_pp_V"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        HeldBack held{.keys = {c.held}};
        for (const bool revealed : {false, true}) {
            held.revealed = revealed;
            const std::vector<std::string> lines = CsvLines(DependenceCsv(axis, swept, &held));
            const std::vector<std::string> header = Fields(lines[0]);
            for (const char* key : c.hidden)
                EXPECT_EQ(std::count(header.begin(), header.end(), key), revealed ? 1 : 0) << key;
            for (const char* key : c.kept)
                EXPECT_EQ(std::count(header.begin(), header.end(), key), 1) << key;
            for (std::size_t k = 1; k < lines.size(); ++k)
                EXPECT_EQ(Fields(lines[k]).size(), header.size()) << lines[k];
        }
    }
}

}  // namespace
