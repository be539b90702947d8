// The figures and the dependences of a table of settings against the values recorded from the
// code before the circuits were restructured: a change meant to move no number (how the
// equations are held, the solver's form, a faster search) must keep every figure to 1e-9.
//
// The recording is tests/data/figures.txt, written by
//     build/bin/figures_equality_tests --record tests/data/figures.txt
// Record it again only for a change that is meant to move the figures, and say so in its
// commit: a new recording takes whatever the code now computes as right, faults included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/measure.h"
#include "run/dependence.h"

namespace {

struct Setting {
    const char* name;
    Positions positions;
};

Positions Designed(Circuit circuit, void (*change)(Positions&) = nullptr)
{
    Positions p = DesignedPositions(circuit);
    if (change)
        change(p);
    return p;
}

// Both circuits as designed, the sliders' corners, the wider ranges, and each circuit's slowest
// settling (bench/run_bench.cpp's worst), which runs to the settling cap.
const std::vector<Setting>& Settings()
{
    static const std::vector<Setting> settings = {
        {"capacitor-designed", Designed(Circuit::Capacitor)},
        {"choke-designed", Designed(Circuit::Choke)},
        {"capacitor-low-corner", Designed(Circuit::Capacitor, [](Positions& p) { p.R1 = 2, p.R2 = 10, p.CF = 8, p.Fi0 = 90; })},
        {"capacitor-high-corner",
         Designed(Circuit::Capacitor, [](Positions& p) { p.R1 = 500, p.R2 = 1000, p.CF = 0, p.Fi0 = -180; })},
        {"capacitor-wide", Designed(Circuit::Capacitor, [](Positions& p) { p.wide = true, p.R1 = 2, p.R2 = 2, p.CF = 0; })},
        {"capacitor-slowest-settling",
         Designed(Circuit::Capacitor, [](Positions& p) { p.R1 = 500, p.CF = 0, p.Fi0 = -45, p.R2 = 1000; })},
        {"choke-low-corner",
         Designed(Circuit::Choke, [](Positions& p) { p.R1 = 2, p.R3 = 0, p.L1 = 100, p.Fi0 = -180, p.R2 = 10, p.CF = 8; })},
        {"choke-high-corner",
         Designed(Circuit::Choke, [](Positions& p) { p.R1 = 500, p.R3 = 100, p.L1 = 1, p.Fi0 = 45, p.R2 = 1000, p.CF = 0; })},
        {"choke-wide-continuous",
         Designed(Circuit::Choke, [](Positions& p) { p.wide = true, p.L1 = 190, p.R2 = 2, p.R1 = 2, p.CF = 2; })},
        {"choke-wide-ringing", Designed(Circuit::Choke, [](Positions& p) { p.wide = true, p.L1 = 150, p.R2 = 5, p.CF = 7; })},
        {"choke-slowest-settling",
         Designed(Circuit::Choke, [](Positions& p) { p.R1 = 500, p.CF = 0, p.R3 = 10, p.L1 = 1, p.Fi0 = 90, p.R2 = 300; })},
    };
    return settings;
}

// The dependences: the CSV's every cell, at designed settings.
const std::vector<std::pair<Circuit, const char*>> Dependences = {
    {Circuit::Capacitor, "r1"}, {Circuit::Capacitor, "c1"}, {Circuit::Choke, "r1"}, {Circuit::Choke, "c1"}};

std::string Number(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Every value, named "<setting>/<key>" or "<circuit>-<parameter>/<row>/<column>", in a fixed order.
std::vector<std::pair<std::string, std::string>> Observed()
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const Setting& s : Settings()) {
        const Measurement m = Measure(s.positions);
        const std::string at = std::string(s.name) + "/";
        for (const FigureRow& f : FigureRows)
            values.emplace_back(at + f.key, Number(m.exact.*f.exact));
        for (const RuleRow& r : RuleRows)
            if (r.circuit == m.circuit)
                values.emplace_back(at + r.key, Number(m.approx.*r.value));
        values.emplace_back(at + "choke_continuous", Number(m.chokeContinuous));
        for (std::size_t j = 0; j < m.steadyState.size(); ++j)
            values.emplace_back(at + "steady_state_" + std::to_string(j), Number(m.steadyState[j]));
    }
    for (const auto& [circuit, parameter] : Dependences) {
        const DependenceAxis axis = *DependenceAxisOf(parameter, DesignedPositions(circuit));
        std::istringstream csv(DependenceCsv(axis, MeasureDependence(axis)));
        const std::string at = std::string(circuit == Circuit::Choke ? "choke-" : "capacitor-") + parameter + "/";
        std::vector<std::string> columns;
        std::string line;
        for (int row = 0; std::getline(csv, line); ++row) {
            std::istringstream cells(line);
            std::string cell;
            for (std::size_t c = 0; std::getline(cells, cell, ','); ++c) {
                if (row == 0)
                    columns.push_back(cell);
                else
                    values.emplace_back(at + std::to_string(row) + "/" + columns.at(c), cell);
            }
        }
    }
    return values;
}

std::string DataPath() { return std::string(TEST_DATA_DIR) + "/figures.txt"; }

std::map<std::string, std::string> Recorded()
{
    std::map<std::string, std::string> recorded;
    std::ifstream in(DataPath());
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        recorded[line.substr(0, space)] = space == std::string::npos ? std::string() : line.substr(space + 1);
    }
    return recorded;
}

// Numbers within 1e-9 of the recorded one's size (absolutely, for a recorded 0); other cells exactly.
bool Same(const std::string& recorded, const std::string& now)
{
    char* endR = nullptr;
    char* endN = nullptr;
    const double r = std::strtod(recorded.c_str(), &endR), n = std::strtod(now.c_str(), &endN);
    if (recorded.empty() || now.empty() || *endR != '\0' || *endN != '\0')
        return recorded == now;
    if (std::isnan(r) || std::isnan(n))
        return std::isnan(r) && std::isnan(n);
    if (std::isinf(r) || std::isinf(n))
        return r == n;
    return std::fabs(n - r) <= 1e-9 * (r == 0 ? 1.0 : std::fabs(r));
}

TEST(FiguresEquality, EveryFigureAndDependenceAsRecorded)
{
    const std::map<std::string, std::string> recorded = Recorded();
    ASSERT_FALSE(recorded.empty()) << "no recording at " << DataPath();
    const auto observed = Observed();
    EXPECT_EQ(observed.size(), recorded.size()) << "the table of settings or the figures changed without a new recording";
    for (const auto& [name, now] : observed) {
        const auto r = recorded.find(name);
        if (r == recorded.end())
            ADD_FAILURE() << name << " was not recorded";
        else
            EXPECT_TRUE(Same(r->second, now)) << name << ": recorded " << r->second << ", now " << now;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == "--record") {
        std::ofstream out(argv[2]);
        for (const auto& [name, value] : Observed())
            out << name << ' ' << value << '\n';
        return out ? 0 : 1;
    }
    return RUN_ALL_TESTS();
}
