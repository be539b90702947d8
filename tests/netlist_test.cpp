// The SPICE netlist of a setting: the lines that carry the element values, the mains and the
// transient, per setting of both circuits. (trace_tests runs such netlists in ngspice.)
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "run/circuits.h"
#include "run/netlist.h"
#include "run/run.h"

namespace {

// One setting of either circuit, how long to run it, and what its netlist must and must not
// contain; the name becomes the suffix of the test's name through the generator passed to the
// instantiation.
struct NetlistCase {
    const char* name;
    // Knob positions, not element values: for example R1 at position 20 shows up as "R1 p x 2",
    // and position 2 shows up as "R1 p x 0.2".
    Positions positions;
    // Each 50 Hz half-period is 10 ms, so 3 half-periods give the transient line ending "30m 0
    // ..." and 20 give "200m".
    int halfPeriods;
    // Whole lines the netlist must hold, each exactly once.
    std::vector<std::string> lines;
    // Line starts it must not hold.
    std::vector<std::string> absent;
};

// The netlist's first line: the circuit's netlist name, then the setting as the captions say it.
std::string TitleLine(Circuit circuit, const char* setting)
{
    // An empty setting leaves only the prefix, which the test uses to check the first line of any
    // netlist of that circuit.
    return "* " + std::string(CircuitOf(circuit).netlistName) + ": " + setting;
}

// Lets googletest report a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const NetlistCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each circuit has three settings: its designed defaults, a long sweep that starts at the mains
// crest (phase 90), and a sweep of one half-period; the choke cases also cover Rп at 0, where no
// "Rp " line may appear.
const NetlistCase Cases[] = {
    {"CapacitorDefaults",
     DesignedPositions(Circuit::Capacitor),
     3,
     {TitleLine(Circuit::Capacitor, "R1 0.5, C1 470 мк, Rн 300, Начальная фаза 0 град., t 0-30 мс"),
      "Vmains l n SIN(0 311.126983722 50 0 0 0)", "R1 p x 0.5", "Viin x out 0", "C1 out 0 470u ic=0",
      "Rload out 0 300", "* R1 from the bridge, with Viin in series to measure Iin", "Vdrop1 d1 p 0.7", "Vdrop4 d4 n 0.7", ".tran 20u 30m 0 20u uic",
      ".print tran v(l,n) i(Viin) v(out)", ".end"},
     {"L1 ", "Rp ", "D5 "}},
    {"CapacitorLongAtCrest",
     {.circuit = Circuit::Capacitor, .R1 = 20, .Fi0 = 90, .R2 = 100, .CF = 2},
     20,
     {TitleLine(Circuit::Capacitor, "R1 2.0, C1 2200 мк, Rн 100, Начальная фаза 90 град., t 0-200 мс"),
      "Vmains l n SIN(0 311.126983722 50 0 0 90)", "R1 p x 2", "Viin x out 0", "C1 out 0 2200u ic=0",
      "Rload out 0 100", ".tran 20u 200m 0 20u uic"},
     {"L1 ", "Rp "}},
    {"CapacitorSmallestAtTrough",
     {.circuit = Circuit::Capacitor, .R1 = 2, .Fi0 = -180, .R2 = 10, .CF = 8},
     1,
     {"Vmains l n SIN(0 311.126983722 50 0 0 -180)", "R1 p x 0.2", "C1 out 0 22u ic=0", "Rload out 0 10",
      ".tran 20u 10m 0 20u uic"},
     {}},
    {"ChokeDefaults",
     DesignedPositions(Circuit::Choke),
     3,
     {TitleLine(Circuit::Choke, "Rд 0.5, Rп 0.01, L1 0.1 мГн, C1 470 мк, Rн 300, Начальная фаза 0 град., t 0-30 мс"),
      "Vmains l n SIN(0 311.126983722 50 0 0 0)", "R1 p x 0.5", "Viin x a 0", "D5 0 a Dideal",
      "* Rд from the bridge, with Viin in series to measure Iin", "L1 a out 101u ic=0", "Rp out c 0.01", "C1 c 0 470u ic=0", "Rload out 0 300", ".tran 10u 30m 0 10u uic"},
     {"Vdrop1 "}},
    // At Rп 0 the capacitor sits on out itself: ngspice would make a 0 ohm resistor 1 mohm.
    {"ChokeNoRp",
     {.circuit = Circuit::Choke, .R1 = 10, .R3 = 0, .L1 = 100, .Fi0 = 90, .R2 = 50, .CF = 3},
     20,
     {"Vmains l n SIN(0 311.126983722 50 0 0 90)", "R1 p x 1", "Viin x a 0", "L1 a out 10001u ic=0",
      "C1 out 0 1000u ic=0", "Rload out 0 50", ".tran 10u 200m 0 10u uic"},
     {"Rp ", "Vdrop1 "}},
    {"ChokeLargeRp",
     {.circuit = Circuit::Choke, .R1 = 500, .R3 = 100, .L1 = 25, .Fi0 = -45, .R2 = 1000, .CF = 8},
     1,
     {TitleLine(Circuit::Choke, "Rд 50.0, Rп 1.00, L1 2.5 мГн, C1 22 мк, Rн 1000, Начальная фаза -45 град., t 0-10 мс"),
      "Vmains l n SIN(0 311.126983722 50 0 0 -45)", "R1 p x 50", "L1 a out 2501u ic=0", "Rp out c 1",
      "C1 c 0 22u ic=0", "Rload out 0 1000", ".tran 10u 10m 0 10u uic"},
     {}},
};

class NetlistTable : public ::testing::TestWithParam<NetlistCase> {};

TEST_P(NetlistTable, ElementValuesSourceAndLength)
{
    const NetlistCase& c = GetParam();
    const std::unique_ptr<tModel> model = MakeModel(c.positions.circuit);
    ::Run run(*model, Lang::Ru, ".");
    // The run is started at the setting's positions before the sweep, so the netlist is taken
    // after halfPeriods half-periods.
    run.StartUp(c.positions);
    run.SweepTo(c.halfPeriods, c.positions);
    const std::string netlist = Netlist(run, c.positions);

    // Splitting into whole lines makes each check match a complete line, so "R1 p x 0.5" cannot be
    // satisfied by a longer line such as "R1 p x 0.52".
    std::vector<std::string> lines;
    std::istringstream in(netlist);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    // Requires the deck to close with ".end" followed by a final newline.
    EXPECT_TRUE(netlist.ends_with("\n.end\n")) << netlist;
    // A choke setting rendered under the capacitor circuit's title, or the reverse, fails here.
    EXPECT_TRUE(lines[0].starts_with(c.positions.circuit == Circuit::Choke ? TitleLine(Circuit::Choke, "") : TitleLine(Circuit::Capacitor, ""))) << lines[0];

    // Requiring a count of exactly one catches both a missing line and a duplicated one.
    for (const std::string& want : c.lines)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), want), 1) << "'" << want << "' in\n" << netlist;
    // Absent entries are line starts ending in a space, so "L1 " rules out an inductor element
    // without matching lines that only begin with those letters.
    for (const std::string& start : c.absent)
        for (const std::string& line : lines)
            EXPECT_FALSE(line.starts_with(start)) << line;

    // Every element a SPICE deck of this circuit needs, once.
    std::vector<std::string> elements = {"Vmains ", "Rrefl ", "Rrefn ", "D1 ", "D2 ", "D3 ", "D4 ",
                                         "R1 ", "Viin ", "C1 ", "Rload ", ".model ", ".tran ", ".print "};
    // Only the choke circuit adds the diode D5 and the inductor L1; the capacitor cases list these
    // among their absent starts.
    if (c.positions.circuit == Circuit::Choke)
        elements.insert(elements.end(), {"D5 ", "L1 "});
    for (const std::string& element : elements)
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(element); }),
                  1)
            << element << "in\n" << netlist;
}

// The generator names each instance after its case, so case names must stay unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Settings, NetlistTable, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<NetlistCase>& info) { return std::string(info.param.name); });

}  // namespace
