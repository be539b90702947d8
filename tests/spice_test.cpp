// The models against ngspice: the library's netlist of a setting (which the trace tool
// prints), simulated by ngspice, against the trace of the same setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/crect.h"
#include "models/lcrect.h"
#include "run/measure.h"
#include "run/netlist.h"
#include "run/run.h"
#include "run/dependence.h"
#include "tests/trace_run.h"

namespace {

// A circuit's designed positions with some changed.
Positions At(Circuit circuit, std::initializer_list<std::pair<int Positions::*, int>> changes = {})
{
    Positions p = DesignedPositions(circuit);
    for (const auto& [member, value] : changes)
        p.*member = value;
    return p;
}

// The library's netlist of a run at these positions, which the trace tool prints for the
// same setting given as its arguments.
std::string LibraryNetlist(const Positions& p, int halfPeriods, const std::string& args)
{
    const std::unique_ptr<tModel> model = MakeModel(p.circuit);
    Run run(*model, Lang::Ru, ".");
    run.StartUp(p);
    run.SweepTo(halfPeriods, p);
    const std::string netlist = Netlist(run, p);
    const Result tool = Trace(args + " --netlist");
    EXPECT_EQ(tool.exitCode, 0) << tool.err;
    EXPECT_EQ(tool.out, netlist) << "rectifier-trace " << args << " --netlist is not the library's netlist";
    return netlist;
}

struct Setting {
    const char* name;
    const char* args;
    Positions positions;  // the same setting
    int halfPeriods;
    double bound;  // largest RMS difference of Iin and of Uout, % of the ngspice peak
};

// Test names carry the setting's name; failures show its arguments.
void PrintTo(const Setting& s, std::ostream* out)
{
    *out << s.args;
}

using P = Positions;
constexpr Circuit CapacitorFilter = Circuit::Capacitor, ChokeFilter = Circuit::Choke;

const Setting Settings[] = {
    {"CapacitorDefaults", "--circuit capacitor", At(CapacitorFilter), 3, 1.0},
    {"ChokeDefaults", "--circuit choke", At(ChokeFilter), 3, 1.0},
    // Where one model step is too long for the circuit's time constants.
    {"CapacitorSmallC1HeavyLoad", "--circuit capacitor --r1 0.2 --rload 10 --c1 22",
     At(CapacitorFilter, {{&P::R1, 2}, {&P::R2, 10}, {&P::CF, 8}}), 3, 2.5},
    {"CapacitorSmallC1AtCrest", "--circuit capacitor --r1 0.2 --rload 1000 --c1 22 --phase 90",
     At(CapacitorFilter, {{&P::R1, 2}, {&P::R2, 1000}, {&P::CF, 8}, {&P::Fi0, 90}}), 3, 2.5},
    {"ChokeLargeR1SmallL1", "--circuit choke --r1 50 --rload 100 --c1 22",
     At(ChokeFilter, {{&P::R1, 500}, {&P::R2, 100}, {&P::CF, 8}}), 3, 2.5},
    {"ChokeL1C1Ringing", "--circuit choke --r1 0.2 --c1 22", At(ChokeFilter, {{&P::R1, 2}, {&P::CF, 8}}), 3, 2.5},
    // Long runs from the crest of the mains.
    {"CapacitorLongAtCrest", "--circuit capacitor --r1 2 --rload 100 --c1 2200 --phase 90 --half-periods 20",
     At(CapacitorFilter, {{&P::R1, 20}, {&P::R2, 100}, {&P::CF, 2}, {&P::Fi0, 90}}), 20, 2.5},
    {"ChokeLongAtCrestNoRp",
     "--circuit choke --r1 1 --rp 0 --l1 10 --c1 1000 --rload 50 --phase 90 --half-periods 20",
     At(ChokeFilter, {{&P::R1, 10}, {&P::R3, 0}, {&P::L1, 100}, {&P::CF, 3}, {&P::R2, 50}, {&P::Fi0, 90}}), 20, 2.5},
};

// ngspice's solution at the time points it chose, taken as linear between them. Before
// the first point and after the last, the nearest piece goes on: under uic ngspice writes
// no point at t = 0, only one a fraction of a microsecond later.
class Solution {
public:
    // wrdata's text: a line of names, then time, i(Viin), v(l,n), v(out) per line.
    explicit Solution(const std::string& text)
    {
        std::istringstream in(text);
        std::string names;
        std::getline(in, names);
        for (double t, i, ul, uo; in >> t >> i >> ul >> uo;) {
            charge_.push_back(t_.empty() ? 0.0 : charge_.back() + (t - t_.back()) * (i + iin_.back()) / 2);
            flux_.push_back(t_.empty() ? 0.0 : flux_.back() + (t - t_.back()) * (uo + uout_.back()) / 2);
            t_.push_back(t);
            iin_.push_back(i);
            uin_.push_back(ul);
            uout_.push_back(uo);
        }
    }

    std::size_t Points() const { return t_.size(); }
    double Start() const { return t_.front(); }
    double End() const { return t_.back(); }
    double Iin(double t) const { return At(iin_, t); }
    double Uin(double t) const { return At(uin_, t); }
    double Uout(double t) const { return At(uout_, t); }

    // The integrals of the linear pieces from t0 to t1, over the time.
    double MeanIin(double t0, double t1) const { return (Area(iin_, charge_, t1) - Area(iin_, charge_, t0)) / (t1 - t0); }
    double MeanUout(double t0, double t1) const { return (Area(uout_, flux_, t1) - Area(uout_, flux_, t0)) / (t1 - t0); }

    // The largest Iin at a time point ngspice computed within [t0, t1].
    double PeakIin(double t0, double t1) const
    {
        const auto first = std::lower_bound(t_.begin(), t_.end(), t0) - t_.begin();
        const auto last = std::upper_bound(t_.begin(), t_.end(), t1) - t_.begin();
        return *std::max_element(iin_.begin() + first, iin_.begin() + last);
    }

private:
    std::size_t Piece(double t) const
    {
        const auto after = std::upper_bound(t_.begin(), t_.end(), t) - t_.begin();
        return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(after - 1, 0, std::ssize(t_) - 2));
    }

    double At(const std::vector<double>& y, double t) const
    {
        const std::size_t j = Piece(t);
        return y[j] + (t - t_[j]) * (y[j + 1] - y[j]) / (t_[j + 1] - t_[j]);
    }

    // The integral of y from the first point to t, with `area` its running sum at the points.
    double Area(const std::vector<double>& y, const std::vector<double>& area, double t) const
    {
        const std::size_t j = Piece(t);
        return area[j] + (t - t_[j]) * (y[j] + At(y, t)) / 2;
    }

    std::vector<double> t_, iin_, uin_, uout_, charge_, flux_;
};

// ngspice run on a netlist, with a control block that writes the three quantities at every
// time point it computes, with all the digits it has. ngspice runs without a shell in a
// scratch folder whose name holds a space and a quote, and names its files there bare.
struct Ngspice {
    Result run;
    Solution solution;
};

Ngspice RunNgspice(const std::string& netlist, const std::string& name)
{
    const std::string end = ".end\n";
    EXPECT_TRUE(netlist.ends_with(end)) << netlist;
    ScratchFolder folder("spice-" + name);
    std::ofstream(folder.File("circuit.cir")) << netlist.substr(0, netlist.size() - end.size())
                                              << ".control\n"
                                                 "set wr_singlescale\n"
                                                 "set wr_vecnames\n"
                                                 "set numdgt=15\n"
                                                 "run\n"
                                                 "wrdata solution.dat i(Viin) v(l,n) v(out)\n"
                                              << ".endc\n" << end;
    Result run = RunProgram({"ngspice", "-n", "-b", "circuit.cir"}, folder);
    Solution solution(Slurp(folder.File("solution.dat")));
    return {std::move(run), std::move(solution)};
}

bool NgspiceMissing()
{
    return std::system("command -v ngspice >/dev/null 2>&1") != 0;
}

// RMS differences between a trace and ngspice, each in % of ngspice's peak.
struct Differences {
    double iin, uin, uout;
};

// The capacitor filter's model reports Iin as the mean bridge current over its step
// [t, t + dt] and Uout after the step, at t + dt; the choke filter's both at the step's start t. Uin is the source at t.
Differences Compare(const std::vector<std::vector<double>>& trace, const Solution& spice, bool capacitor, double dt)
{
    double sums[3] = {}, peaks[3] = {};
    for (std::size_t k = 0; k < trace.size(); ++k) {
        const double t = static_cast<double>(k) * dt;
        const double ref[3] = {
            capacitor ? spice.MeanIin(t, t + dt) : spice.Iin(t),
            spice.Uin(t),
            spice.Uout(capacitor ? t + dt : t),
        };
        for (int q = 0; q < 3; ++q) {
            sums[q] += std::pow(trace[k][q + 1] - ref[q], 2);
            peaks[q] = std::max(peaks[q], std::fabs(ref[q]));
        }
    }
    const auto percent = [&](int q) { return 100 * std::sqrt(sums[q] / static_cast<double>(trace.size())) / peaks[q]; };
    return {percent(0), percent(1), percent(2)};
}

class CrossCheck : public ::testing::TestWithParam<Setting> {};

TEST_P(CrossCheck, ModelFollowsNgspice)
{
    if (NgspiceMissing())
        GTEST_SKIP() << "ngspice is not installed; tools/install-deps.sh installs it";
    const Setting& s = GetParam();
    const bool capacitor = std::string(s.args).find("capacitor") != std::string::npos;
    const double dt = capacitor ? tCRect().dt : tLCRect().dt;

    const std::string netlist = LibraryNetlist(s.positions, s.halfPeriods, s.args);
    const auto [run, spice] = RunNgspice(netlist, s.name);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    ASSERT_GE(spice.Points(), 2u) << run.out << run.err;

    const Result trace = Trace(s.args);
    ASSERT_EQ(trace.exitCode, 0) << trace.err;
    const std::vector<std::string> lines = Lines(trace.out);
    std::vector<std::vector<double>> rows;
    for (std::size_t k = 1; k < lines.size(); ++k)
        rows.push_back(Fields(lines[k]));
    // An aborted transient ends early.
    ASSERT_NEAR(spice.End(), static_cast<double>(rows.size()) * dt, dt / 2) << run.out;

    const Differences f = Compare(rows, spice, capacitor, dt);
    std::cout << s.name << ": RMS difference, % of the ngspice peak: Iin " << f.iin << ", Uout " << f.uout
              << ", Uin " << f.uin << "\n";
    EXPECT_LE(f.iin, s.bound);
    EXPECT_LE(f.uout, s.bound);
    // The source alone: a step out of time would show here first.
    EXPECT_LE(f.uin, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Settings, CrossCheck, ::testing::ValuesIn(Settings),
                         [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

// The measured figures of a setting against the same figures taken from ngspice's solution
// of its netlist, run from rest until the load voltage has settled.
struct MeasureSetting {
    const char* name;
    const char* args;
    Positions positions;  // the same setting
};

void PrintTo(const MeasureSetting& s, std::ostream* out)
{
    *out << s.args;
}

const MeasureSetting MeasureSettings[] = {
    {"CapacitorDefaults", "--circuit capacitor", At(CapacitorFilter)},
    {"ChokeDefaults", "--circuit choke", At(ChokeFilter)},
    {"CapacitorHeavyLoad", "--circuit capacitor --rload 10 --c1 2200", At(CapacitorFilter, {{&P::R2, 10}, {&P::CF, 2}})},
    // Switched on at the crest into 22 uF: over 1.5 kA that decays within a few microseconds.
    {"CapacitorSmallC1AtCrest", "--circuit capacitor --r1 0.2 --c1 22 --phase 90",
     At(CapacitorFilter, {{&P::R1, 2}, {&P::CF, 8}, {&P::Fi0, 90}})},
    // C1 charges through R1 over several periods.
    {"CapacitorSlowCharge", "--circuit capacitor --r1 10 --c1 2200 --rload 100",
     At(CapacitorFilter, {{&P::R1, 100}, {&P::CF, 2}, {&P::R2, 100}})},
    {"ChokeLargeL1", "--circuit choke --l1 10 --c1 1000", At(ChokeFilter, {{&P::L1, 100}, {&P::CF, 3}})},
};

// How far a figure may lie from ngspice's: a share of ngspice's value plus an amount in the
// figure's unit. Figures not named here may differ by 1 %. The figures describe the model's
// waveform, the one the chart shows, and where the bridge conducts in narrow pulses (25° at
// the defaults) the model's current is up to 0.8 % off the circuit's in RMS, which moves a
// THD near 200 % by up to 1.9 points.
struct Bound {
    const char* key;
    double relative;
    double absolute;
};

constexpr Bound Bounds[] = {
    {"uout_ripple_pp_V", 0.02, 0},  {"thd_percent", 0.01, 1},  {"displacement_factor", 0, 0.01},
    {"power_factor", 0, 0.01},      {"conduction_deg", 0, 3},  {"settling_ms", 0, 10},
    {"inrush_peak_A", 0.02, 0},
};

Bound BoundOf(const char* key)
{
    for (const Bound& b : Bounds)
        if (std::string_view(b.key) == key)
            return b;
    return {key, 0.01, 0};
}

// The netlist with its transient replaced: from rest over `lengthMs`, with Gear integration
// and no step longer than 1 us, since trapezoidal steps ring at each conduction start where
// R1·C1 is a few microseconds; a first step of 1 ns resolves an inrush at the first instant.
std::string WithTransient(const std::string& netlist, int lengthMs)
{
    const std::size_t start = netlist.find("\n.tran ") + 1;
    EXPECT_NE(start, 0u) << netlist;
    EXPECT_EQ(netlist.find("\n.tran ", start), std::string::npos) << netlist;
    const std::size_t end = netlist.find('\n', start);
    return netlist.substr(0, start) + ".options method=gear\n.tran 1n " + std::to_string(lengthMs) +
           "m 0 1u uic" + netlist.substr(end);
}

// The load of a netlist, as ngspice sees it.
double LoadOf(const std::string& netlist)
{
    const std::string line = "\nRload out 0 ";
    const std::size_t at = netlist.find(line);
    EXPECT_NE(at, std::string::npos) << netlist;
    return std::stod(netlist.substr(at + line.size()));
}

constexpr double HalfPeriod = 1 / (2 * Run::Freq);

// The figures from ngspice's run: the steady state over its last mains period on a grid of
// 10 us, the line current's peak from its time points there, the inrush from all its time
// points, and the settling from the mean load voltage of each half-period.
Figures NgspiceFigures(const Solution& spice, double rload, int halfPeriods)
{
    const double end = halfPeriods * HalfPeriod, begin = end - 2 * HalfPeriod;
    Period period;
    period.dt = 10e-6;
    const int samples = static_cast<int>(std::lround(2 * HalfPeriod / period.dt));
    for (int k = 0; k < samples; ++k) {
        const double t = begin + k * period.dt, u = spice.Uin(t);
        period.source.push_back(u);
        // Iin is the bridge current; the mains deliver it with the source's sign.
        period.line.push_back(u < 0 ? -spice.Iin(t) : spice.Iin(t));
        period.load.push_back(spice.Uout(t));
    }
    Figures f = PeriodFigures(period, rload, spice.PeakIin(begin, end));
    f.inrushPeakA = spice.PeakIin(0, end);

    std::vector<double> means;
    for (int h = 0; h < halfPeriods; ++h)
        means.push_back(spice.MeanUout(h * HalfPeriod, (h + 1) * HalfPeriod));
    const int settled = SettledFrom(means, f.uoutAvg);
    f.settlingMs = settled < 0 ? INFINITY : settled * HalfPeriod * 1000;
    return f;
}

// Our figures as the trace tool prints them, by key.
std::vector<std::pair<std::string, double>> MeasuredFigures(const std::string& csv)
{
    std::vector<std::pair<std::string, double>> figures;
    const std::vector<std::string> lines = Lines(csv);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        const std::size_t comma = line.find(',');
        figures.emplace_back(line.substr(0, comma), Fields(line.substr(comma + 1, line.rfind(',') - comma - 1)).at(0));
    }
    return figures;
}

// Our figures of a setting, by key, against ngspice's run of its netlist.
void ExpectFiguresOfNgspice(const char* name, const std::string& args, const Positions& positions,
                            const std::vector<std::pair<std::string, double>>& ours)
{
    const auto settling = std::ranges::find(ours, std::string("settling_ms"), &std::pair<std::string, double>::first);
    ASSERT_NE(settling, ours.end());

    // The load voltage goes on approaching its steady state after settling about as slowly
    // as before: twice our settling time and three periods more leave ngspice's last period
    // steady, and its own settling, if later, still shows.
    ASSERT_TRUE(std::isfinite(settling->second)) << "pick a setting that settles";
    const int halfPeriods = 2 * static_cast<int>(std::lround(settling->second / 1000 / HalfPeriod)) + 6;
    const std::string netlist = LibraryNetlist(positions, Run::StartHalfPeriods, args);
    const auto [run, spice] = RunNgspice(WithTransient(netlist, halfPeriods * 10), name);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    ASSERT_GE(spice.Points(), 2u) << run.out << run.err;
    // An aborted transient ends early.
    ASSERT_NEAR(spice.End(), halfPeriods * HalfPeriod, 1e-9) << run.out;
    ASSERT_LT(spice.Start(), 2e-9) << "the inrush needs a time point at switch-on";

    const Figures theirs = NgspiceFigures(spice, LoadOf(netlist), halfPeriods);
    const double lastPeriod = spice.MeanUout((halfPeriods - 2) * HalfPeriod, halfPeriods * HalfPeriod);
    const double periodBefore = spice.MeanUout((halfPeriods - 4) * HalfPeriod, (halfPeriods - 2) * HalfPeriod);

    std::cout << name << " (" << args << "), ngspice over " << halfPeriods * 10 << " ms; Ud of its last "
              << "period against the one before: " << 100 * (lastPeriod - periodBefore) / lastPeriod << " %\n"
              << "  quantity               ours          ngspice       difference\n";
    EXPECT_LE(std::fabs(lastPeriod - periodBefore), 1e-3 * lastPeriod) << "ngspice's run has not reached its steady state";
    for (const FigureRow& row : FigureRows) {
        const auto it = std::ranges::find(ours, std::string(row.key), &std::pair<std::string, double>::first);
        ASSERT_NE(it, ours.end()) << row.key;
        const double our = it->second, their = theirs.*row.exact;
        const Bound b = BoundOf(row.key);
        char line[160];
        if (b.relative > 0)
            std::snprintf(line, sizeof line, "  %-22s %-13.6g %-13.6g %.3g %%\n", row.key, our, their,
                          100 * (our - their) / std::fabs(their));
        else
            std::snprintf(line, sizeof line, "  %-22s %-13.6g %-13.6g %.3g %s\n", row.key, our, their, our - their,
                          row.unit);
        std::cout << line;
        EXPECT_LE(std::fabs(our - their), b.relative * std::fabs(their) + b.absolute) << row.key;
    }
    std::cout << std::flush;
}

class MeasureVsNgspice : public ::testing::TestWithParam<MeasureSetting> {};

TEST_P(MeasureVsNgspice, FiguresMatch)
{
    if (NgspiceMissing())
        GTEST_SKIP() << "ngspice is not installed; tools/install-deps.sh installs it";
    const MeasureSetting& s = GetParam();

    const Result measured = Trace(std::string(s.args) + " --measure");
    ASSERT_EQ(measured.exitCode, 0) << measured.err;
    ExpectFiguresOfNgspice(s.name, s.args, s.positions, MeasuredFigures(measured.out));
}

INSTANTIATE_TEST_SUITE_P(Settings, MeasureVsNgspice, ::testing::ValuesIn(MeasureSettings),
                         [](const ::testing::TestParamInfo<MeasureSetting>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Three points of a sweep per program, as the trace tool prints their rows, against ngspice's
// runs of the points' netlists.
struct DependenceSetting {
    const char* name;
    const char* args;  // the base setting
    Positions base;
    const char* parameter;
};

const DependenceSetting DependenceSettings[] = {
    {"CapacitorR1", "--circuit capacitor --rload 150", At(CapacitorFilter, {{&P::R2, 150}}), "r1"},
    {"ChokeL1", "--circuit choke", At(ChokeFilter), "l1"},
};

void PrintTo(const DependenceSetting& s, std::ostream* out)
{
    *out << s.args << " --sweep " << s.parameter;
}

class DependenceVsNgspice : public ::testing::TestWithParam<DependenceSetting> {};

TEST_P(DependenceVsNgspice, FirstMiddleAndLastPointsMatch)
{
    if (NgspiceMissing())
        GTEST_SKIP() << "ngspice is not installed; tools/install-deps.sh installs it";
    const DependenceSetting& s = GetParam();
    const DependenceAxis axis = *DependenceAxisOf(s.parameter, s.base);
    const Result swept = Trace(std::string(s.args) + " --sweep " + s.parameter);
    ASSERT_EQ(swept.exitCode, 0) << swept.err;
    const std::vector<std::string> lines = Lines(swept.out);
    ASSERT_EQ(lines.size(), axis.points.size() + 1);
    const std::vector<std::string> keys = CommaFields(lines[0]);
    for (const std::size_t i : {std::size_t{0}, axis.points.size() / 2, axis.points.size() - 1}) {
        const std::vector<double> values = Fields(lines[i + 1]);
        ASSERT_EQ(values.size(), keys.size());
        std::vector<std::pair<std::string, double>> ours;
        for (std::size_t k = 1; k < keys.size(); ++k)
            ours.emplace_back(keys[k], values[k]);
        const Positions& p = axis.points[i];
        const std::string value = axis.slider ? OptionText(*axis.slider, p.*axis.slider->position) : CFItemText(p.CF);
        const std::string option = axis.slider ? axis.slider->option : "--c1";
        ExpectFiguresOfNgspice(s.name, std::string(s.args) + " " + option + " " + value, p, ours);
    }
}

INSTANTIATE_TEST_SUITE_P(Dependences, DependenceVsNgspice, ::testing::ValuesIn(DependenceSettings),
                         [](const ::testing::TestParamInfo<DependenceSetting>& info) { return std::string(info.param.name); });

}  // namespace
