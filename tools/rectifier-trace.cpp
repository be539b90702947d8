// Computes one run of either circuit with the programs' own library and prints it as CSV,
// or the setting's SPICE netlist, or its measured figures.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "programs/layouts.h"
#include "run/circuits.h"
#include "run/csv.h"
#include "run/decimal.h"
#include "run/format.h"
#include "run/measure.h"
#include "run/netlist.h"
#include "run/params.h"
#include "run/run.h"
#include "run/dependence.h"
#include "view/link.h"

namespace {

// One line on stderr, nothing on stdout, exit 2.
struct UsageError {
    // The whole text printed after "rectifier-trace: " on stderr; main catches the error, writes
    // this line and returns 2 with nothing on stdout.
    std::string message;
};

// A slider's range as its option takes it: every whole slider position from the lower limit up,
// over the designed or the wider ranges.
std::string Range(const SliderParam& s, bool wide = false)
{
    // Reads "LOW to HIGH unit in steps of STEP", where LOW and HIGH are the option texts of the
    // lower limit and the maximum over the chosen ranges, and STEP is the option text of position
    // 1.
    std::string range = OptionText(s, s.LowerLimit(wide)) + " to " + OptionText(s, s.Maximum(wide)) + " " + s.optionUnit +
                        " in steps of " + OptionText(s, 1);
    // The coarse tail is added only when the slider has a nonzero coarseFrom and its maximum over
    // these ranges lies above it, so a narrow range that stops below coarseFrom is stated with the
    // fine step alone.
    if (s.coarseFrom && s.Maximum(wide) > s.coarseFrom)
        range += ", of " + PositionText(s.coarseStep, s.optionDecimals) + " above " + OptionText(s, s.coarseFrom);
    return range;
}

std::string Accepts(const SliderParam& s, bool wide)
{
    // Shared by the --wide-ranges help lines and by GridPosition's error, so the refusal quotes
    // the same range the help promises.
    return std::string(s.option) + " accepts " + Range(s, wide);
}

// The names of the circuits of a set, as --circuit takes them, joined by `separator`.
std::string CircuitNames(std::string_view separator, CircuitSet set = EveryCircuit)
{
    // The separator goes only between names, so a set with one circuit gives its bare name and an
    // empty set gives "".
    std::string names;
    for (const CircuitRow& row : CircuitRows)
        if (set.Has(row.circuit))
            names.append(names.empty() ? "" : separator).append(row.name);
    return names;
}

// ", choke only, " where a slider stands in some circuits only, else ", ".
std::string WhereItStands(const SliderParam& s)
{
    // A slider standing in every circuit row names no circuit; otherwise the circuits of its own
    // set are listed, joined with " or ".
    const bool everywhere = std::ranges::all_of(CircuitRows, [&](const CircuitRow& row) { return s.In(row.circuit); });
    return everywhere ? ", " : ", " + CircuitNames(" or ", s.circuits) + " only, ";
}

// An option's value as the help names it: its unit in capitals.
std::string Metavar(const SliderParam& s)
{
    // A copy of the unit is upper-cased; each char goes through unsigned char because std::toupper
    // is undefined for negative values other than EOF.
    std::string unit = s.optionUnit;
    for (char& c : unit)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return unit;
}

// The programs' pages as a link names them, the last after "or".
std::string PageList()
{
    std::string list;
    // Nothing before the first name, " or " before the last, ", " between the others: with three
    // programs A, B and C this gives "A.html#…, B.html#… or C.html#…", and a single program gives
    // its name alone.
    for (std::size_t i = 0; i < std::size(Programs); ++i)
        list.append(i == 0 ? "" : i + 1 == std::size(Programs) ? " or " : ", ").append(Programs[i].name).append(".html#…");
    return list;
}

// A threshold as the help states it.
std::string Whole(double value)
{
    // Rounds to the nearest whole number and prints no decimals, so 100 * 0.05, which comes out as
    // 5.000000000000001, reads "5" rather than std::to_string's "5.000000".
    return std::to_string(static_cast<long long>(std::lround(value)));
}

// The ranges and defaults come from the tables the programs' controls are built from, so
// that the help cannot promise what the tool refuses.
std::string Usage()
{
    // The synopsis as separate words, so that the loop below can wrap between them and never
    // inside one.
    std::vector<std::string> synopsis = {"--circuit " + CircuitNames("|") + " | --link LINK"};
    for (const SliderParam& s : Sliders)
        synopsis.push_back(std::string("[") + s.option + " " + Metavar(s) + "]");
    synopsis.insert(synopsis.end(), {"[--c1 UF]", "[--half-periods N]", "[--wide-ranges]",
                                     "[--netlist | --measure | --sweep PARAM", "[--points N]]"});

    const std::string command = "usage: rectifier-trace";
    std::string text = command;
    std::size_t lineStart = 0;
    for (const std::string& word : synopsis) {
        // The line length counts from lineStart; if a space and the word would take it past 80
        // columns, a new line starts, indented by the width of "usage: rectifier-trace" so the
        // words line up under the first one.
        if (text.size() - lineStart + 1 + word.size() > 80) {
            lineStart = text.size() + 1;
            text.append("\n").append(command.size(), ' ');
        }
        text.append(" ").append(word);
    }
    text += "\n\nComputes one switch-on run from rest and prints t_ms,Iin_A,Uin_V,Uout_V per step.\n";

    const auto option = [&text](std::string_view name, std::string_view help) {
        // Names shorter than 16 characters are padded so the help starts 20 columns in; longer
        // names get two spaces; an empty name gives 18 spaces, which makes continuation lines
        // align with the help above them.
        text.append("  ").append(name).append(name.size() < 16 ? 18 - name.size() : 2, ' ');
        text.append(help).append("\n");
    };
    option("--circuit", "capacitor (bridge, R1, C1 across the load) or choke (bridge, R1,");
    option("", "freewheeling diode, L1, C1 with Rp, across the load)");
    std::string pages;
    for (const ProgramEntry& p : Programs)
        pages.append(pages.empty() ? "" : ", ").append(p.name).append(" ").append(CircuitOf(p.circuit).name);
    option("--link LINK", "the setting of a teacher's link (pontel.html#r1=2.5&c1=1000), its");
    option("", "circuit from the page's file name (" + pages + ") or");
    option("", "--circuit; it takes no slider option, --c1 or --half-periods, and");
    option("", "imax, lang, hide, tol, sweep and task in it change nothing here");
    // Each slider's line comes from the same table that Parse checks against: its meaning, the
    // circuits it stands in, its designed range and its default.
    for (const SliderParam& s : Sliders) {
        option(std::string(s.option).append(" ").append(Metavar(s)),
               std::string(s.meaning)
                   .append(WhereItStands(s))
                   .append(Range(s))
                   .append(" (default ")
                   .append(OptionText(s, s.designed))
                   .append(")"));
    }
    std::string capacitances = "capacitance, one of";
    for (int item = 0; item < static_cast<int>(CValues.size()); ++item)
        capacitances.append(" ").append(CFItemText(item));
    // CFItemText gives the same texts that CapacitorItem compares with, so every listed value is
    // accepted by --c1.
    option("--c1 UF", capacitances.append(" uF (default ").append(CFItemText(CFDesignedItem)).append(")"));
    option("--half-periods N", std::string("sweep length in mains half-periods, ")
                                   .append(std::to_string(Run::MinHalfPeriods))
                                   .append(" to ")
                                   .append(std::to_string(Run::MaxHalfPeriods))
                                   .append(" (default ")
                                   .append(std::to_string(Run::StartHalfPeriods))
                                   .append(")"));
    // Only sliders whose ranges widen get a line here; each line states the wider range through
    // the same Accepts text that GridPosition's error uses.
    std::vector<std::string> wider;
    for (const SliderParam& s : Sliders)
        if (s.Widens())
            wider.push_back(Accepts(s, true));
    option("--wide-ranges", "the window's wider ranges:");
    for (const std::string& line : wider)
        option("", line);
    option("--netlist", "print instead a SPICE netlist of the same circuit and run, for ngspice");
    option("--measure", "print instead the setting's figures, quantity,value,unit per line: its");
    option("", "steady state over one mains period, the switch-on peak of the line");
    option("", "current, the settling time followed by settled_within_cap (1, or 0 where");
    option("", "the run has not settled by " + Whole(MaxSettlingMs) + " ms and settling_ms holds that cap),");
    option("", "then the textbook estimates of its filter, each estimate of a figure");
    option("", "followed by applies_<figure key>, 1 where the rule's assumptions hold");
    option("", "in the steady state and 0 where one fails (the capacitor filter's:");
    option("", "ripple peak-to-peak at most " + Whole(100 * SmallRippleShare) + " % of Ud and R1 at most " +
                   Whole(100 * SmallR1Share) + " % of the load;");
    option("", "the choke filter's: a choke current that never stops, and for the");
    option("", "ripple factor also 12*w^2*L1*C1 at least " + Whole(LcSuppressionLeast) + ", w = 2*pi*" +
                   Whole(Run::Freq) + " Hz), and");
    option("", "for the choke filter choke_current_continuous, 1 or 0; it runs until");
    option("", "the load voltage settles, so it takes no --half-periods");
    std::string parameters;
    // The list is taken for the choke circuit, which the help then marks as the only one with rp
    // and l1.
    for (const std::string& name : DependenceParameters(Circuit::Choke))
        parameters += (parameters.empty() ? "" : ", ") + name;
    option("--sweep PARAM", "print instead every figure of --measure (with settled_within_cap),");
    option("", "every estimate, every applies_ and choke_current_continuous (in that");
    option("", "order) against PARAM (" + parameters + "; rp and l1 choke");
    option("", "only), one row per point, the rest as the options set them: a slider");
    option("", "over its whole range (" + std::to_string(DefaultDependencePoints) + " points, the phase " +
                   std::to_string(PhaseDependencePoints) + "), C1 at its nine values");
    option("--points N", "with --sweep of a slider, the number of points, " + std::to_string(MinDependencePoints) + " to " +
                             std::to_string(MaxDependencePoints));
    option("-h, --help", "print this help");
    option("--version", "print the version");
    return text;
}

// Appended to each value error, quoting the rejected argument exactly as given.
std::string Got(std::string_view value)
{
    return "; got '" + std::string(value) + "'";
}

int GridPosition(const SliderParam& s, std::string_view value, bool wide)
{
    // An empty result means the value is off the slider's grid or outside its range for the
    // current ranges; the hint about --wide-ranges is added only when the narrow ranges were used
    // and this slider widens.
    const std::optional<int> p = OptionPosition(s, value, wide);
    if (!p)
        throw UsageError{Accepts(s, wide) + (!wide && s.Widens() ? " (more with --wide-ranges)" : "") + Got(value)};
    return *p;
}

int CapacitorItem(std::string_view value)
{
    // The value is parsed as a whole number and its std::to_string text is compared with each
    // item's text, so the match is on the number and not on the raw argument; if parsing fails,
    // the loop never runs and the error lists every item.
    const std::optional<long long> uf = ScaledInteger(value, 0);
    for (int item = 0; uf && item < static_cast<int>(CValues.size()); ++item)
        if (CFItemText(item) == std::to_string(*uf))
            return item;
    std::string items;
    for (int item = 0; item < static_cast<int>(CValues.size()); ++item)
        items += (item ? ", " : "") + CFItemText(item);
    throw UsageError{"--c1 accepts one of " + items + " uF" + Got(value)};
}

int HalfPeriods(std::string_view value)
{
    // Both bounds are inclusive; a value that does not parse as a whole number is refused with the
    // same message.
    const std::optional<long long> n = ScaledInteger(value, 0);
    if (!n || *n < Run::MinHalfPeriods || *n > Run::MaxHalfPeriods)
        throw UsageError{"--half-periods accepts a whole number from " + std::to_string(Run::MinHalfPeriods) + " to " +
                         std::to_string(Run::MaxHalfPeriods) + Got(value)};
    return static_cast<int>(*n);
}

// What main acts on: help, then version, then measure, then sweep, and otherwise a trace or, with
// netlist, a SPICE netlist of the same run.
struct Request {
    bool help = false;
    bool version = false;
    bool netlist = false;
    bool measure = false;
    std::optional<DependenceAxis> sweep;
    Positions positions;
    // The sweep length of a trace or netlist; Parse replaces it with a link's length or with
    // --half-periods.
    int halfPeriods = Run::StartHalfPeriods;
};

Request Parse(const std::vector<std::string_view>& args)
{
    // The value of --circuit is kept until every argument has been read, so it may come before or
    // after the slider options it governs.
    std::optional<std::string_view> circuit;
    std::vector<std::pair<std::string_view, std::string_view>> values;
    for (std::size_t k = 0; k < args.size(); ++k) {
        std::string_view flag = args[k];
        // Help and version return at once, and anything after them goes unread; an earlier
        // argument has already been checked and can still throw first.
        if (flag == "--help" || flag == "-h" || flag == "--version") {
            Request answer;
            answer.help = flag != "--version";
            answer.version = !answer.help;
            return answer;
        }
        std::optional<std::string_view> value;
        // Only arguments starting with "--" are split at the first '=', so "--r1=2.5" gives the
        // flag "--r1" and the value "2.5", and the value may be empty.
        if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string_view::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        const bool isSwitch = flag == "--netlist" || flag == "--measure" || flag == "--wide-ranges";
        const bool known = isSwitch || flag == "--circuit" || flag == "--link" || flag == "--c1" || flag == "--half-periods" ||
                           flag == "--sweep" || flag == "--points" ||
                           std::any_of(std::begin(Sliders), std::end(Sliders),
                                       [&](const SliderParam& s) { return s.option == flag; });
        if (!known)
            throw UsageError{"unknown option '" + std::string(args[k]) + "'; see --help"};
        if (isSwitch && value)
            throw UsageError{std::string(flag) + " takes no value" + Got(*value)};
        // A flag without '=' takes the next argument as its value, whatever it looks like, and
        // that argument is skipped as a flag.
        if (!value && !isSwitch) {
            if (k + 1 == args.size())
                throw UsageError{std::string(flag) + " needs a value; see --help"};
            value = args[++k];
        }
        // Duplicates are caught by flag name after splitting, so "--c1=1000 --c1 470" is refused
        // like any other repeat.
        for (const auto& [seen, _] : values)
            if (seen == flag)
                throw UsageError{std::string(flag) + " is given more than once"};
        // Switches are stored with an empty value; only their presence is read later.
        values.emplace_back(flag, value.value_or(""));
        if (flag == "--circuit")
            circuit = *value;
    }

    // Gives an iterator into values, or values.end() when the flag was not given.
    const auto given = [&values](std::string_view flag) {
        return std::ranges::find(values, flag, &std::pair<std::string_view, std::string_view>::first);
    };
    std::optional<Circuit> named;
    if (circuit) {
        const CircuitRow* row = CircuitRowNamed(*circuit);
        if (!row)
            throw UsageError{"--circuit accepts " + CircuitNames(" or ") + Got(*circuit)};
        named = row->circuit;
    }
    std::optional<Link> link;
    if (const auto l = given("--link"); l != values.end()) {
        // A link fixes the whole setting, so besides --link only --circuit and the output choices
        // may stand with it; --wide-ranges is refused here as well.
        for (const auto& [flag, _] : values)
            if (flag != "--link" && flag != "--circuit" && flag != "--netlist" && flag != "--measure" && flag != "--sweep" &&
                flag != "--points")
                throw UsageError{"--link sets the whole setting and takes no " + std::string(flag)};
        // The circuit comes from the page named in the link, from --circuit, or from both when
        // they agree; if neither gives one, the error lists the programs' pages.
        const ProgramEntry* page = ProgramIn(l->second);
        const std::optional<Circuit> fromFile = page ? std::optional(page->circuit) : std::nullopt;
        if (named && fromFile && named != fromFile)
            throw UsageError{"--circuit " + std::string(*circuit) + " and the link's page name different circuits"};
        if (!named && !fromFile)
            throw UsageError{"--link names no program (" + PageList() + "); give --circuit"};
        named = named ? named : fromFile;
        // When the link's page is not one of the programs, it is parsed under the name of the
        // program of the circuit from --circuit.
        auto parsed = ParseLink(l->second, page ? page->name : ProgramOf(*named)->name);
        if (const LinkFault* fault = std::get_if<LinkFault>(&parsed))
            throw UsageError{LinkFaultText(Lang::En, *fault, ".")};
        link = std::get<Link>(parsed);
    }
    if (!named)
        throw UsageError{"--circuit is required: " + CircuitNames(" or ")};

    Request r;
    // The base setting is the link's positions or the circuit's designed ones, and the flags below
    // change it.
    r.positions = link ? link->positions : DesignedPositions(*named);
    // Wide ranges are set before any slider value is read, so a value is checked against the wider
    // grid wherever --wide-ranges stands on the line.
    if (given("--wide-ranges") != values.end())
        r.positions.wide = true;
    // A link's sweep length, which the measurement's own runs need not.
    if (link)
        r.halfPeriods = link->halfPeriods;
    // The remaining values are applied in the order given; each flag occurs at most once, so no
    // later value overrides an earlier one.
    for (const auto& [flag, value] : values) {
        if (flag == "--netlist") {
            r.netlist = true;
        } else if (flag == "--measure") {
            r.measure = true;
        } else if (flag == "--circuit" || flag == "--link" || flag == "--sweep" || flag == "--points" ||
                   flag == "--wide-ranges") {
            // read above, or below once the base setting stands
        } else if (flag == "--c1") {
            r.positions.CF = CapacitorItem(value);
        } else if (flag == "--half-periods") {
            r.halfPeriods = HalfPeriods(value);
        } else {
            for (const SliderParam& s : Sliders) {
                if (s.option != flag)
                    continue;
                // The circuit here comes from --circuit, because with a link the loop above has
                // already refused every slider option.
                if (!s.In(r.positions.circuit))
                    throw UsageError{std::string(flag) + " applies only to --circuit " + CircuitNames(" or ", s.circuits)};
                // The pointer to member picks the field of Positions that belongs to this slider.
                r.positions.*s.position = GridPosition(s, value, r.positions.wide);
            }
        }
    }
    // After the values, so that a bad value is named the same with or without --measure.
    if (r.measure && r.netlist)
        throw UsageError{"--measure and --netlist each print instead of the trace; give one of them"};
    // The figures come from runs as long as the setting needs, so a sweep length would be
    // silently ignored.
    if (r.measure && given("--half-periods") != values.end())
        throw UsageError{"--measure runs until the load voltage settles and takes no --half-periods"};
    // Both are looked up after the values, so --points refused without --sweep is named whatever
    // order the two came in.
    const auto sweep = given("--sweep");
    const auto points = given("--points");
    if (points != values.end() && sweep == values.end())
        throw UsageError{"--points counts the points of --sweep; give --sweep PARAM"};
    if (sweep != values.end()) {
        // Each sweep point runs until it settles, so a sweep length or another output choice would
        // be ignored, and both are refused.
        for (const char* other : {"--half-periods", "--netlist", "--measure"})
            if (given(other) != values.end())
                throw UsageError{std::string("--sweep measures every point until it settles and takes no ") + other};
        const std::string_view parameter = sweep->second;
        if (parameter == CapacitorParameter && given("--c1") != values.end())
            throw UsageError{"--sweep c1 steps C1 through its values and takes no --c1"};
        if (parameter == CapacitorParameter && points != values.end())
            throw UsageError{"--sweep c1 takes C1's nine values and no --points"};
        std::optional<int> count;
        if (points != values.end()) {
            // --points must be a whole number between the two bounds, inclusive; without it, count
            // stays empty.
            const std::optional<long long> n = ScaledInteger(points->second, 0);
            if (!n || *n < MinDependencePoints || *n > MaxDependencePoints)
                throw UsageError{"--points accepts a whole number from " + std::to_string(MinDependencePoints) + " to " +
                                 std::to_string(MaxDependencePoints) + Got(points->second)};
            count = static_cast<int>(*n);
        }
        // An empty axis means the parameter is not one this circuit sweeps; the error then lists
        // the parameters it does sweep.
        r.sweep = DependenceAxisOf(parameter, r.positions, count);
        if (!r.sweep) {
            std::string names;
            for (const std::string& name : DependenceParameters(r.positions.circuit))
                names += (names.empty() ? "" : ", ") + name;
            throw UsageError{"--sweep accepts " + names + " for this circuit" + Got(parameter)};
        }
    }
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's own name is left out, so Parse sees only the options.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    Request request;
    try {
        // Any UsageError from parsing ends the program here with exit code 2, before anything
        // reaches stdout.
        request = Parse(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "rectifier-trace: %s\n", e.message.c_str());
        return 2;
    }
    std::string out;
    if (request.help) {
        out = Usage();
    } else if (request.version) {
        out = std::string("rectifier-trace ") + RECTIFIER_VERSION + "\n";
    } else if (request.measure) {
        out = MeasurementCsv(Measure(request.positions));
    } else if (request.sweep) {
        out = DependenceCsv(*request.sweep, MeasureDependence(*request.sweep));
    } else {
        // The model must outlive the run that refers to it; as it is declared first, it is
        // destroyed after the run.
        const std::unique_ptr<tModel> model = MakeModel(request.positions.circuit);
        Run run(*model, Lang::Ru, ".");
        // The run is started from rest at the setting and then swept to the requested length; the
        // netlist and the CSV both describe that same run.
        run.StartUp(request.positions);
        run.SweepTo(request.halfPeriods, request.positions);
        out = request.netlist ? Netlist(run, request.positions) : TraceCsv(run);
    }
    // A short write and a failed flush are both reported, with the system's reason from perror,
    // and exit code 1 keeps an output failure apart from a usage error's 2.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::perror("rectifier-trace: writing the output");
        return 1;
    }
    return 0;
}
