// The trace tool, run as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/crect.h"
#include "models/lcrect.h"
#include "programs/layouts.h"
#include "run/circuits.h"
#include "run/csv.h"
#include "run/measure.h"
#include "run/run.h"
#include "run/dependence.h"
#include "tests/trace_run.h"
#include "run/decimal.h"

namespace {

// A case's text with its program's names filled in by circuit, so that the tables name no
// program: "{capacitor}" and "{choke}" its page's file name, "{Capacitor}" and "{Choke}" the
// netlist's name of the circuit.
std::string ByCircuit(std::string text)
{
    for (const CircuitRow& row : CircuitRows) {
        std::string page = std::string("{").append(row.name).append("}"), netlist = page;
        netlist[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(netlist[1])));
        for (const auto& [token, name] : {std::pair{page, std::string(ProgramOf(row.circuit)->name)},
                                          std::pair{netlist, std::string(row.netlistName)}}) {
            std::string filled;
            std::size_t from = 0;
            for (std::size_t at; (at = text.find(token, from)) != std::string::npos; from = at + token.size())
                filled.append(text, from, at - from).append(name);
            text = filled.append(text, from);
        }
    }
    return text;
}

// Every printed number reads back to the double the library computed.
void ExpectSameAsLibrary(const Result& r, const Positions& p, int halfPeriods)
{
    const std::unique_ptr<tModel> model = MakeModel(p.circuit);
    Run run(*model, Lang::Ru, ".");
    run.StartUp(p);
    run.SweepTo(halfPeriods, p);

    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out == TraceCsv(run)) << "the tool prints other than the library's TraceCsv";
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), run.Series1().Count() + 1);
    EXPECT_EQ(lines[0], "t_ms,Iin_A,Uin_V,Uout_V");
    for (std::size_t i = 0; i < run.Series1().Count(); ++i) {
        const std::vector<double> f = Fields(lines[i + 1]);
        ASSERT_EQ(f.size(), 4u) << lines[i + 1];
        // The time as written: steps of 0.01 or 0.02 ms, without binary noise.
        const std::string time = lines[i + 1].substr(0, lines[i + 1].find(','));
        ASSERT_LE(time.size() - std::min(time.find('.'), time.size()), 3u) << time;
        ASSERT_NEAR(f[0], run.Series1().XValue(i), 1e-12);
        ASSERT_EQ(f[1], run.Series1().YValue(i));
        ASSERT_EQ(f[2], run.Series2().YValue(i));
        ASSERT_EQ(f[3], run.Series3().YValue(i));
    }
}

TEST(Trace, DefaultRunsMatchTheLibrary)
{
    const Result c = Trace("--circuit capacitor");
    EXPECT_EQ(Lines(c.out).size(), 1501u);
    ExpectSameAsLibrary(c, DesignedPositions(Circuit::Capacitor), 3);

    const Result l = Trace("--circuit choke");
    EXPECT_EQ(Lines(l.out).size(), 3001u);
    ExpectSameAsLibrary(l, DesignedPositions(Circuit::Choke), 3);
}

TEST(Trace, EveryOptionReachesTheRun)
{
    const Positions p{.circuit = Circuit::Choke, .R1 = 2, .R3 = 0, .L1 = 100, .Fi0 = -180, .R2 = 10, .CF = 8};
    ExpectSameAsLibrary(Trace("--circuit choke --r1 0.2 --rload 10 --phase -180 --c1 22 --rp 0 --l1 10 --half-periods 1"),
                        p, 1);

    const Positions q{.circuit = Circuit::Capacitor, .R1 = 500, .Fi0 = 90, .R2 = 1000, .CF = 0};
    ExpectSameAsLibrary(Trace("--circuit=capacitor --r1=50.0 --rload 1e3 --phase +90 --c1 10000 --half-periods 20"),
                        q, 20);

    // Each option on its own grid: hundredths of an ohm for Rп, tenths of a millihenry for L1.
    const Positions c{.circuit = Circuit::Choke, .R1 = 7, .R3 = 5, .L1 = 3, .Fi0 = 1, .R2 = 999, .CF = 4};
    ExpectSameAsLibrary(Trace("--circuit choke --r1 0.7 --rp 0.05 --l1 0.3 --phase 1 --rload 999"), c, 3);
}

TEST(Trace, NetlistNamesTheSettingAsTheWindowShowsIt)
{
    const struct {
        const char* args;
        const char* firstLine;
    } cases[] = {
        {"--circuit capacitor", "* {Capacitor}: R1 0.5, C1 470 мк, Rн 300, Начальная фаза 0 град., t 0-30 мс"},
        {"--circuit choke --r1 2 --rp 0 --l1 2.5 --c1 22 --rload 50 --phase -90 --half-periods 20",
         "* {Choke}: Rд 2.0, Rп 0.00, L1 2.5 мГн, C1 22 мк, Rн 50, Начальная фаза -90 град., t 0-200 мс"},
    };
    for (const auto& c : cases) {
        const Result r = Trace(std::string(c.args) + " --netlist");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Lines(r.out).at(0), ByCircuit(c.firstLine));
    }
}

TEST(Trace, HelpExitsZero)
{
    const Result r = Trace("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("usage: rectifier-trace --circuit capacitor|choke"), std::string::npos);
}

// The line of --help that describes an option.
std::string HelpLine(const std::string& help, const std::string& option)
{
    for (const std::string& line : Lines(help))
        if (line.starts_with("  " + option + " "))
            return line;
    ADD_FAILURE() << "no line for " << option << " in\n" << help;
    return "";
}

// Each slider's range, step and default as the help states them are the slider's own, and
// the tool takes exactly that range: both ends, and neither one step beyond.
TEST(Trace, HelpStatesTheRangesTheToolTakes)
{
    const Result help = Trace("--help");
    ASSERT_EQ(help.exitCode, 0);
    for (const SliderParam& s : Sliders) {
        SCOPED_TRACE(s.option);
        const std::string line = HelpLine(help.out, s.option);
        const auto text = [&](long long position) { return OptionText(s, position); };
        EXPECT_NE(line.find(text(s.lowerLimit) + " to " + text(s.maximum) + " " + s.optionUnit + " in steps of " +
                            text(1) + " (default " + text(s.designed) + ")"),
                  std::string::npos)
            << line;
        EXPECT_EQ(line.find("choke only") != std::string::npos, !s.In(Circuit::Capacitor)) << line;

        const std::string run = std::string("--circuit ") + (s.In(Circuit::Capacitor) ? "capacitor" : "choke") + " --netlist";
        const auto with = [&](long long position) { return Trace(run + " " + s.option + " " + text(position)); };
        EXPECT_EQ(with(s.lowerLimit).exitCode, 0);
        EXPECT_EQ(with(s.maximum).exitCode, 0);
        EXPECT_EQ(with(s.lowerLimit - 1).exitCode, 2);
        EXPECT_EQ(with(s.maximum + 1).exitCode, 2);
        EXPECT_EQ(with(s.designed).out, Trace(run).out) << "the stated default is not the default";
    }

    std::string capacitances;
    for (int item = 0; item < static_cast<int>(CValues.size()); ++item)
        capacitances.append(" ").append(CFItemText(item));
    const std::string line = HelpLine(help.out, "--c1");
    EXPECT_NE(line.find("one of" + capacitances + " uF (default " + CFItemText(CFDesignedItem) + ")"), std::string::npos)
        << line;
}


// --measure prints the library's measurement of the setting given: each figure's key in
// order with its unit and a number, then the rules of thumb of that circuit only, each rule
// that estimates a figure followed by whether it applies there, and for the choke filter
// whether its current is continuous.
TEST(Trace, MeasurePrintsTheLibrarysFigures)
{
    const struct {
        const char* args;
        Positions positions;
        bool settles;
        std::vector<std::pair<std::string, std::string>> flags;  // applies_ and continuity, as printed
    } cases[] = {
        {"--circuit capacitor", DesignedPositions(Circuit::Capacitor), true,
         {{"applies_uout_avg_V", "1"}, {"applies_uout_ripple_pp_V", "1"}}},
        {"--circuit choke --r1 1 --rp 0 --l1 10 --c1 1000 --rload 50 --phase 90",
         {.circuit = Circuit::Choke, .R1 = 10, .R3 = 0, .L1 = 100, .Fi0 = 90, .R2 = 50, .CF = 3}, true,
         {{"applies_uout_avg_V", "0"}, {"applies_ripple_factor", "0"}, {"choke_current_continuous", "0"}}},
        // The choke current flows all the time, but C1 is too small for the LC filter.
        {"--circuit choke --r1 0.2 --l1 10 --c1 22 --rload 10",
         {.circuit = Circuit::Choke, .R1 = 2, .R3 = 1, .L1 = 100, .Fi0 = 0, .R2 = 10, .CF = 8}, true,
         {{"applies_uout_avg_V", "1"}, {"applies_ripple_factor", "0"}, {"choke_current_continuous", "1"}}},
        // C1 charges through 50 ohm for longer than a settling time is measured; 50 ohm is 5 % of
        // the load, more than the rules take for small.
        {"--circuit capacitor --r1 50 --c1 10000 --rload 1000",
         {.circuit = Circuit::Capacitor, .R1 = 500, .Fi0 = 0, .R2 = 1000, .CF = 0}, false,
         {{"applies_uout_avg_V", "0"}, {"applies_uout_ripple_pp_V", "0"}}},
        // 22 µF at 100 ohm: the ripple is most of Ud.
        {"--circuit capacitor --c1 22 --rload 100",
         {.circuit = Circuit::Capacitor, .R1 = 5, .Fi0 = 0, .R2 = 100, .CF = 8}, true,
         {{"applies_uout_avg_V", "0"}, {"applies_uout_ripple_pp_V", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = Trace(std::string(c.args) + " --measure");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");

        std::vector<std::pair<std::string, std::string>> expected;  // key and unit, in order
        for (const FigureRow& f : FigureRows) {
            expected.emplace_back(f.key, f.unit);
            if (std::string_view(f.key) == "settling_ms")
                expected.emplace_back("settled_within_cap", "");
        }
        for (const RuleRow& rule : RuleRows) {
            if (rule.circuit != c.positions.circuit)
                continue;
            expected.emplace_back(rule.key, rule.unit);
            if (std::string_view(rule.key) != "approx_l1_critical_mH")
                expected.emplace_back("applies_" + std::string(std::string_view(rule.key).substr(7)), "");
        }
        if (c.positions.circuit == Circuit::Choke)
            expected.emplace_back("choke_current_continuous", "");
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), expected.size() + 1) << r.out;
        EXPECT_EQ(lines[0], "quantity,value,unit");
        std::vector<std::pair<std::string, std::string>> flags;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const std::vector<std::string> fields = CommaFields(lines[k + 1]);
            ASSERT_EQ(fields.size(), 3u) << lines[k + 1];
            EXPECT_EQ(fields[0], expected[k].first);
            EXPECT_EQ(fields[2], expected[k].second) << fields[0];
            const std::string& value = fields[1];
            if (fields[0].starts_with("applies_") || fields[0] == "choke_current_continuous") {
                flags.emplace_back(fields[0], value);
                continue;
            }
            // Every value a number: a run that has not settled reads the cap, and says so.
            if (fields[0] == "settling_ms" && !c.settles) {
                EXPECT_EQ(value, "2000");
            }
            if (fields[0] == "settled_within_cap") {
                EXPECT_EQ(value, c.settles ? "1" : "0");
            }
            double number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            EXPECT_TRUE(error == std::errc() && end == value.data() + value.size() && std::isfinite(number))
                << fields[0] << " = '" << value << "'";
        }
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(r.out, MeasurementCsv(Measure(c.positions)));
    }
}

// Runs the tool with arguments it must refuse: exit 2, nothing on stdout and one line on
// stderr that names `names`.
Result TraceRefused(const std::string& args, const std::string& names)
{
    const Result r = Trace(ByCircuit(args));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = Lines(r.err);
    EXPECT_EQ(lines.size(), 1u) << r.err;
    if (!lines.empty()) {
        EXPECT_NE(lines[0].find(names), std::string::npos) << lines[0];
    }
    return r;
}

// What --measure cannot combine with is refused as any bad option is.
TEST(Trace, MeasureRefusesAnotherOutputAndASweepLength)
{
    const struct {
        const char* args;
        const char* names;
    } cases[] = {
        {"--circuit capacitor --measure --netlist", "--netlist"},
        {"--circuit choke --netlist --measure", "--measure"},
        {"--circuit capacitor --measure --half-periods 3", "--half-periods"},
        {"--half-periods 20 --circuit choke --measure", "--half-periods"},
        {"--circuit capacitor --measure=yes", "--measure"},
        {"--circuit capacitor --measure --measure", "--measure"},
        {"--measure", "--circuit"},
        {"--circuit capacitor --measure --l1 1", "--l1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        TraceRefused(c.args, c.names);
    }
}

// A sweep prints the library's rows; what it cannot combine with is refused as any bad option is.
TEST(Trace, SweepPrintsTheLibrarysRows)
{
    const struct {
        const char* args;
        const char* parameter;
        Positions base;
        std::optional<int> points;
    } cases[] = {
        {"--circuit choke --rload 50 --sweep l1 --points 3", "l1",
         {.circuit = Circuit::Choke, .R1 = 5, .R3 = 1, .L1 = 1, .Fi0 = 0, .R2 = 50, .CF = CFDesignedItem}, 3},
        {"--link {capacitor}.html#rload=150 --sweep=c1", "c1",
         {.circuit = Circuit::Capacitor, .R1 = 5, .Fi0 = 0, .R2 = 150, .CF = CFDesignedItem}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = Trace(ByCircuit(c.args));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const DependenceAxis axis = *DependenceAxisOf(c.parameter, c.base, c.points);
        EXPECT_EQ(r.out, DependenceCsv(axis, MeasureDependence(axis)));
        EXPECT_EQ(Lines(r.out).size(), axis.points.size() + 1);
    }
    const struct {
        const char* args;
        const char* names;
    } refused[] = {
        {"--circuit capacitor --sweep r1 --points 1", "--points"},
        {"--circuit capacitor --sweep r1 --points 202", "--points"},
        {"--circuit capacitor --sweep r1 --points 2.5", "--points"},
        {"--circuit capacitor --sweep rp", "--sweep"},
        {"--circuit capacitor --sweep volts", "--sweep"},
        {"--circuit capacitor --sweep c1 --c1 470", "--c1"},
        {"--circuit capacitor --sweep c1 --points 5", "--points"},
        {"--circuit capacitor --sweep r1 --half-periods 4", "--half-periods"},
        {"--circuit capacitor --sweep r1 --measure", "--measure"},
        {"--circuit choke --netlist --sweep l1", "--netlist"},
        {"--circuit capacitor --points 5", "--sweep"},
        {"--circuit capacitor --sweep", "--sweep"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args);
        TraceRefused(c.args, c.names);
    }
}

TEST(Trace, BadInputsExitTwoWithOneLine)
{
    const struct {
        const char* args;
        const char* names;
    } cases[] = {
        {"", "--circuit"},
        {"--circuit", "--circuit"},
        {"--circuit diode", "--circuit"},
        {"--circuit capacitor --r1 0.1", "--r1"},
        {"--circuit capacitor --r1 0.25", "--r1"},
        {"--circuit capacitor --r1 50.1", "--r1"},
        {"--circuit capacitor --r1 abc", "--r1"},
        {"--circuit capacitor --r1 ''", "--r1"},
        {"--circuit capacitor --r1 0.5x", "--r1"},
        {"--circuit capacitor --r1 nan", "--r1"},
        {"--circuit capacitor --r1 1e999", "--r1"},
        {"--circuit capacitor --r1", "--r1"},
        {"--circuit capacitor --rload 9", "--rload"},
        {"--circuit capacitor --rload 300.5", "--rload"},
        {"--circuit choke --rp 1.01", "--rp"},
        {"--circuit choke --rp -0.01", "--rp"},
        {"--circuit choke --l1 0", "--l1"},
        {"--circuit choke --l1 0.15", "--l1"},
        {"--circuit choke --l1 25", "--l1"},
        {"--circuit choke --wide-ranges --l1 10.5", "--l1"},
        {"--circuit choke --wide-ranges --rload 1", "--rload"},
        {"--circuit choke --wide-ranges=1", "--wide-ranges"},
        {"--link {choke}.html#l1=2 --wide-ranges", "--wide-ranges"},
        {"--circuit capacitor --rp 0.1", "--rp"},
        {"--circuit capacitor --l1 1", "--l1"},
        {"--circuit capacitor --c1 471", "--c1"},
        {"--circuit capacitor --c1 -470", "--c1"},
        {"--circuit capacitor --phase 181", "--phase"},
        {"--circuit capacitor --phase 0.5", "--phase"},
        {"--circuit capacitor --half-periods 0", "--half-periods"},
        {"--circuit capacitor --half-periods 21", "--half-periods"},
        {"--circuit capacitor --half-periods 2.5", "--half-periods"},
        {"--circuit capacitor --half-periods 3 --half-periods 4", "--half-periods"},
        {"--circuit capacitor --volts 10", "--volts"},
        {"--circuit capacitor extra", "extra"},
        {"--circuit capacitor --netlist=yes", "--netlist"},
        {"--circuit capacitor --netlist --netlist", "--netlist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = TraceRefused(c.args, c.names);

        // Asking for the netlist or the figures instead changes nothing about the refusal.
        for (const std::string other : {"--netlist ", "--measure "}) {
            const Result n = Trace(other + c.args);
            EXPECT_EQ(n.exitCode, 2) << other;
            EXPECT_EQ(n.out, "") << other;
            EXPECT_EQ(n.err, r.err) << other;
        }
    }
}

// A value just past a slider's designed range points to --wide-ranges only where that option
// takes it further: a hint on R1 or the phase would send the user to an option that refuses
// the value too.
TEST(Trace, ARefusalPointsToTheWiderRangesOnlyWhereTheyWiden)
{
    for (const SliderParam& s : Sliders) {
        SCOPED_TRACE(s.option);
        const std::string run = std::string("--circuit ") + (s.In(Circuit::Capacitor) ? "capacitor" : "choke") + " --netlist ";
        const std::string beyond[] = {std::string(s.option) + " " + OptionText(s, s.lowerLimit - 1),
                                      std::string(s.option) + " " + OptionText(s, s.maximum + 1)};
        const bool widens = std::ranges::any_of(beyond, [&](const std::string& value) {
            return Trace(run + "--wide-ranges " + value).exitCode == 0;
        });
        for (const std::string& value : beyond) {
            const Result r = TraceRefused(run + value, s.option);
            EXPECT_EQ(r.err.find("--wide-ranges") != std::string::npos, widens) << r.err;
        }
    }
}

// Any argument list ends in one of two ways: exit 0 with a whole run (or the usage), or
// exit 2 with one line on stderr and nothing on stdout. Never a crash or a half answer.
TEST(Trace, RandomArgumentsNeverCrash)
{
    const std::vector<std::string> tokens = {
        "--circuit", "capacitor", "choke", "--r1", "--rload", "--rp", "--l1", "--c1", "--phase", "--half-periods",
        "0.5", "0.2", "50", "0.25", "-1", "1e1", "1e-1", "10", "1000", "470", "22", "-180", "180", "181", "20", "21",
        "0", "abc", "", "=", "--r1=0.3", "--circuit=choke", "--", "-", "--help", ".", "1.", ".5", "+3", "nan", "1e400",
        "0x10", "--circuit=", "\xff", "' '", "--rload=99999999999999999999", "--netlist", "--measure"};
    std::mt19937 random(11);
    const auto quote = [](const std::string& t) {
        std::string q = "'";
        for (const char c : t)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    int runs = 0, good = 0;
    for (int k = 0; k < 300; ++k) {
        std::string args;
        if (random() % 3)
            args = "--circuit " + std::string(random() % 2 ? "capacitor" : "choke");
        for (int n = int(random() % 6); n > 0; --n)
        {
            args += ' ';
            args += quote(tokens[random() % tokens.size()]);
        }
        SCOPED_TRACE(args);
        const Result r = Trace(args);
        ++runs;
        if (r.exitCode == 0) {
            ++good;
            EXPECT_EQ(r.err, "");
            if (r.out.rfind("usage:", 0) == 0)
                continue;
            if (r.out.rfind("* ", 0) == 0) {
                EXPECT_TRUE(r.out.ends_with("\n.end\n")) << r.out;
                continue;
            }
            if (r.out.rfind("quantity,value,unit\n", 0) == 0) {
                EXPECT_GE(Lines(r.out).size(), std::size(FigureRows) + 1) << r.out;
                continue;
            }
            const std::vector<std::string> lines = Lines(r.out);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0], "t_ms,Iin_A,Uin_V,Uout_V");
            const std::size_t samples = lines.size() - 1;
            EXPECT_TRUE(samples > 0 && (samples % 500 == 0) && samples <= 20000) << samples;
        } else {
            ASSERT_EQ(r.exitCode, 2) << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        }
    }
    EXPECT_GT(good, 20);
    EXPECT_GT(runs - good, 100);
}

}  // namespace

// A teacher's link runs what the same explicit options run, and is refused as they are.
TEST(Trace, ALinkRunsItsSetting)
{
    // The figures come from runs as long as they need, so a link's sweep length counts
    // only for the trace and the netlist. A link's hide holds nothing back here: the
    // sweep's columns are those of the same setting given by options.
    const struct {
        const char* link;
        const char* options;
        const char* sweep;
    } same[] = {
        {"'{capacitor}.html#r1=2.5&c1=1000&rload=150&phase=30&task=Why%3F&imax=40&lang=en&hide=all'",
         "--circuit capacitor --r1 2.5 --c1 1000 --rload 150 --phase 30", ""},
        {"'https://example.org/lab/{choke}.html#half-periods=5&l1=2.5&rp=0.05'", "--circuit choke --l1 2.5 --rp 0.05",
         " --half-periods 5"},
        {"'#rload=50' --circuit choke", "--circuit choke --rload 50", ""},
    };
    for (const auto& c : same) {
        SCOPED_TRACE(c.link);
        for (const std::string output : {"", " --netlist", " --measure", " --sweep rload --points 2"}) {
            const bool measures = output == " --measure" || output.starts_with(" --sweep");
            const std::string options = std::string(c.options) + (measures ? "" : c.sweep);
            const Result fromLink = Trace("--link " + ByCircuit(c.link) + output), explicitly = Trace(options + output);
            ASSERT_EQ(fromLink.exitCode, 0) << fromLink.err;
            EXPECT_TRUE(fromLink.out == explicitly.out) << output;
        }
    }
    const struct {
        const char* args;
        const char* names;
    } refused[] = {
        {"--link '#r1=2'", "--circuit"},
        {"--link '{capacitor}.html#r1=0.25'", "r1=0.25"},
        {"--link '{capacitor}.html#colour=red'", "colour"},
        {"--link '{capacitor}.html#l1=2'", "l1"},
        {"--link '{capacitor}.html#r1=2' --r1 3", "--r1"},
        {"--link '{capacitor}.html#r1=2' --half-periods 3", "--half-periods"},
        {"--link '{capacitor}.html#r1=2' --circuit choke", "--circuit"},
        {"--link", "--link"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args);
        TraceRefused(c.args, c.names);
    }
}
