// Computes one run of either circuit with the programs' own library and prints it as CSV.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/params.h"
#include "run/run.h"
#include "tools/decimal.h"
#include "tools/netlist.h"

namespace {

constexpr const char* Usage =
    "usage: rectifier-trace --circuit capacitor|choke [--r1 OHM] [--rload OHM] [--rp OHM]\n"
    "                       [--l1 MH] [--c1 UF] [--phase DEG] [--half-periods N] [--netlist]\n"
    "\n"
    "Computes one switch-on run from rest and prints t_ms,Iin_A,Uin_V,Uout_V per step.\n"
    "  --circuit       capacitor (bridge, R1, C1 across the load) or choke (bridge, R1,\n"
    "                  freewheeling diode, L1, C1 with Rp, across the load)\n"
    "  --r1 OHM        series resistance, 0.2 to 50 in steps of 0.1 (default 0.5)\n"
    "  --rload OHM     load, 10 to 1000 in steps of 1 (default 300)\n"
    "  --rp OHM        capacitor series resistance, choke only, 0 to 1 in steps of 0.01 (default 0.01)\n"
    "  --l1 MH         choke, choke only, 0.1 to 10 in steps of 0.1 (default 0.1)\n"
    "  --c1 UF         capacitance, one of 10000 4700 2200 1000 470 220 100 47 22 (default 470)\n"
    "  --phase DEG     initial mains phase, -180 to 180 in steps of 1 (default 0)\n"
    "  --half-periods N  sweep length in mains half-periods, 1 to 20 (default 3)\n"
    "  --netlist       print instead a SPICE netlist of the same circuit and run, for ngspice\n";

// One line on stderr, nothing on stdout, exit 2.
struct UsageError {
    std::string message;
};

// A slider's option, which lands on a whole slider position.
std::string Accepts(const SliderParam& s)
{
    return std::string(s.option) + " accepts " + PositionText(s.lowerLimit, s.decimals) + " to " +
           PositionText(s.maximum, s.decimals) + " " + s.optionUnit + " in steps of " + PositionText(1, s.decimals);
}

std::string Got(std::string_view value)
{
    return "; got '" + std::string(value) + "'";
}

int GridPosition(const SliderParam& s, std::string_view value)
{
    const std::optional<long long> p = ScaledInteger(value, s.decimals);
    if (!p || *p < s.lowerLimit || *p > s.maximum)
        throw UsageError{Accepts(s) + Got(value)};
    return static_cast<int>(*p);
}

int CapacitorItem(std::string_view value)
{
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
    const std::optional<long long> n = ScaledInteger(value, 0);
    if (!n || *n < Run::MinHalfPeriods || *n > Run::MaxHalfPeriods)
        throw UsageError{"--half-periods accepts a whole number from 1 to 20" + Got(value)};
    return static_cast<int>(*n);
}

struct Request {
    bool help = false;
    bool netlist = false;
    Positions positions;
    int halfPeriods = Run::StartHalfPeriods;
};

Request Parse(const std::vector<std::string_view>& args)
{
    std::optional<std::string_view> circuit;
    std::vector<std::pair<std::string_view, std::string_view>> values;
    for (std::size_t k = 0; k < args.size(); ++k) {
        std::string_view flag = args[k];
        if (flag == "--help" || flag == "-h") {
            Request help;
            help.help = true;
            return help;
        }
        std::optional<std::string_view> value;
        if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string_view::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        const bool isSwitch = flag == "--netlist";
        const bool known = isSwitch || flag == "--circuit" || flag == "--c1" || flag == "--half-periods" ||
                           std::any_of(std::begin(Sliders), std::end(Sliders),
                                       [&](const SliderParam& s) { return s.option == flag; });
        if (!known)
            throw UsageError{"unknown option '" + std::string(args[k]) + "'; see --help"};
        if (isSwitch && value)
            throw UsageError{std::string(flag) + " takes no value" + Got(*value)};
        if (!value && !isSwitch) {
            if (k + 1 == args.size())
                throw UsageError{std::string(flag) + " needs a value; see --help"};
            value = args[++k];
        }
        for (const auto& [seen, _] : values)
            if (seen == flag)
                throw UsageError{std::string(flag) + " is given more than once"};
        values.emplace_back(flag, value.value_or(""));
        if (flag == "--circuit")
            circuit = *value;
    }

    if (!circuit)
        throw UsageError{"--circuit is required: capacitor or choke"};
    if (*circuit != "capacitor" && *circuit != "choke")
        throw UsageError{"--circuit accepts capacitor or choke" + Got(*circuit)};

    Request r;
    r.positions = DesignedPositions(*circuit == "choke" ? Circuit::Choke : Circuit::Capacitor);
    for (const auto& [flag, value] : values) {
        if (flag == "--netlist") {
            r.netlist = true;
        } else if (flag == "--c1") {
            r.positions.CF = CapacitorItem(value);
        } else if (flag == "--half-periods") {
            r.halfPeriods = HalfPeriods(value);
        } else {
            for (const SliderParam& s : Sliders) {
                if (s.option != flag)
                    continue;
                if (!s.In(r.positions.circuit))
                    throw UsageError{std::string(flag) + " applies only to --circuit choke"};
                r.positions.*s.position = GridPosition(s, value);
            }
        }
    }
    return r;
}

void AppendNumber(std::string& out, double v)
{
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, result.ptr);
}

// The step's time as a person writes it (0.7, not 0.7000000000000001): the fewest decimals
// that still read back within 1e-12 ms of the series' value.
void AppendTime(std::string& out, double ms)
{
    char buf[32];
    for (int decimals = 0;; ++decimals) {
        const auto written = std::to_chars(buf, buf + sizeof buf, ms, std::chars_format::fixed, decimals);
        double back = 0;
        std::from_chars(buf, written.ptr, back);
        if (std::fabs(back - ms) <= 1e-12 || decimals == 12) {
            out.append(buf, written.ptr);
            return;
        }
    }
}

std::string Csv(const Run& run)
{
    std::string out = "t_ms,Iin_A,Uin_V,Uout_V\n";
    out.reserve(out.size() + run.Series1().Count() * 80);
    for (std::size_t i = 0; i < run.Series1().Count(); ++i) {
        AppendTime(out, run.Series1().XValue(i));
        out += ',';
        AppendNumber(out, run.Series1().YValue(i));
        out += ',';
        AppendNumber(out, run.Series2().YValue(i));
        out += ',';
        AppendNumber(out, run.Series3().YValue(i));
        out += '\n';
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    Request request;
    try {
        request = Parse(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "rectifier-trace: %s\n", e.message.c_str());
        return 2;
    }
    if (request.help) {
        std::fputs(Usage, stdout);
        return 0;
    }

    const std::unique_ptr<tModel> model = MakeModel(request.positions.circuit);
    Run run(*model, ".");
    run.StartUp(request.positions);
    run.SweepTo(request.halfPeriods, request.positions);

    const std::string out = request.netlist ? Netlist(run, request.positions) : Csv(run);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::perror("rectifier-trace: writing the output");
        return 1;
    }
    return 0;
}
