// The models against ngspice: the trace tool's netlist of a setting, simulated by ngspice,
// against the trace of the same setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "models/crect.h"
#include "models/lcrect.h"
#include "tests/trace_run.h"

namespace {

struct Setting {
    const char* name;
    const char* args;
    double bound;  // largest RMS difference of Iin and of Uout, % of the ngspice peak
};

// Test names carry the setting's name; failures show its arguments.
void PrintTo(const Setting& s, std::ostream* out)
{
    *out << s.args;
}

const Setting Settings[] = {
    {"PontelDefaults", "--circuit capacitor", 1.0},
    {"DravikDefaults", "--circuit choke", 1.0},
    // Where one model step is too long for the circuit's time constants.
    {"PontelSmallC1HeavyLoad", "--circuit capacitor --r1 0.2 --rload 10 --c1 22", 2.5},
    {"PontelSmallC1AtCrest", "--circuit capacitor --r1 0.2 --rload 1000 --c1 22 --phase 90", 2.5},
    {"DravikLargeR1SmallL1", "--circuit choke --r1 50 --rload 100 --c1 22", 2.5},
    {"DravikL1C1Ringing", "--circuit choke --r1 0.2 --c1 22", 2.5},
    // Long runs from the crest of the mains.
    {"PontelLongAtCrest", "--circuit capacitor --r1 2 --rload 100 --c1 2200 --phase 90 --half-periods 20", 2.5},
    {"DravikLongAtCrestNoRp",
     "--circuit choke --r1 1 --rp 0 --l1 10 --c1 1000 --rload 50 --phase 90 --half-periods 20", 2.5},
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
            t_.push_back(t);
            iin_.push_back(i);
            uin_.push_back(ul);
            uout_.push_back(uo);
        }
    }

    std::size_t Points() const { return t_.size(); }
    double End() const { return t_.back(); }
    double Iin(double t) const { return At(iin_, t); }
    double Uin(double t) const { return At(uin_, t); }
    double Uout(double t) const { return At(uout_, t); }

    // The charge of the linear pieces from t0 to t1, over the time.
    double MeanIin(double t0, double t1) const { return (Charge(t1) - Charge(t0)) / (t1 - t0); }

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

    double Charge(double t) const
    {
        const std::size_t j = Piece(t);
        return charge_[j] + (t - t_[j]) * (iin_[j] + Iin(t)) / 2;
    }

    std::vector<double> t_, iin_, uin_, uout_, charge_;
};

// RMS differences between a trace and ngspice, each in % of ngspice's peak.
struct Figures {
    double iin, uin, uout;
};

// Pontel reports Iin as the mean bridge current over its step [t, t + dt] and Uout after
// the step, at t + dt; Dravik reports both at the step's start t. Uin is the source at t.
Figures Compare(const std::vector<std::vector<double>>& trace, const Solution& spice, bool pontel, double dt)
{
    double sums[3] = {}, peaks[3] = {};
    for (std::size_t k = 0; k < trace.size(); ++k) {
        const double t = static_cast<double>(k) * dt;
        const double ref[3] = {
            pontel ? spice.MeanIin(t, t + dt) : spice.Iin(t),
            spice.Uin(t),
            spice.Uout(pontel ? t + dt : t),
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
    if (std::system("command -v ngspice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ngspice is not installed; tools/install-deps.sh installs it";
    const Setting& s = GetParam();
    const bool pontel = std::string(s.args).find("capacitor") != std::string::npos;
    const double dt = pontel ? tCRect().dt : tLCRect().dt;

    const Result netlist = Trace(std::string(s.args) + " --netlist");
    ASSERT_EQ(netlist.exitCode, 0) << netlist.err;
    const std::string end = ".end\n";
    ASSERT_TRUE(netlist.out.ends_with(end)) << netlist.out;

    // The circuit as it stands, and a control block that writes the three quantities at
    // every time point ngspice computes, with all the digits it has.
    const std::string stem = ScratchStem("spice-" + std::string(s.name));
    const std::string cir = stem + ".cir", data = stem + ".dat";
    std::ofstream(cir) << netlist.out.substr(0, netlist.out.size() - end.size())
                       << ".control\n"
                          "set wr_singlescale\n"
                          "set wr_vecnames\n"
                          "set numdgt=15\n"
                          "run\n"
                          "wrdata " << data << " i(Viin) v(l,n) v(out)\n"
                       << ".endc\n" << end;
    const Result run = RunCommand("ngspice -n -b " + cir);
    const Solution spice(Slurp(data));
    std::remove(cir.c_str());
    std::remove(data.c_str());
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

    const Figures f = Compare(rows, spice, pontel, dt);
    std::cout << s.name << ": RMS difference, % of the ngspice peak: Iin " << f.iin << ", Uout " << f.uout
              << ", Uin " << f.uin << "\n";
    EXPECT_LE(f.iin, s.bound);
    EXPECT_LE(f.uout, s.bound);
    // The source alone: a step out of time would show here first.
    EXPECT_LE(f.uin, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Settings, CrossCheck, ::testing::ValuesIn(Settings),
                         [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

}  // namespace
