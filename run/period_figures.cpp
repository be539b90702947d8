/*
 * Reduces one period of sampled load voltage, line current and source voltage to the panel's
 * figures. PeriodFigures sums every series in one pass and takes the averages, RMS values, ripple,
 * crest factor and conduction angle from those sums. A table of unit phasors, built once, serves
 * each Fourier coefficient, which OddHarmonic takes from the period's two halves for the THD and
 * the displacement factor.
 */
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "run/measure.h"
#include "run/steady_state.h"

namespace {

// The THD sum takes the odd harmonics 3 through 39.
constexpr int MaxHarmonic = 40;

// The harmonic h of one period of x, from its two halves: in a waveform whose halves are
// opposite, as the line current and the source are, only the odd harmonics remain.
std::complex<double> OddHarmonic(const std::vector<double>& x, int h, const std::vector<std::complex<double>>& turns)
{
    // For odd h and even n, the phasor of sample k+half is the negative of that of sample k. The
    // difference summed over half a period therefore equals the full-period sum, and 2/n scales it
    // to the harmonic's amplitude.
    const std::size_t n = x.size(), half = n / 2;
    std::complex<double> sum = 0;
    for (std::size_t k = 0; k < half; ++k)
        sum += (x[k] - x[k + half]) * turns[(static_cast<std::size_t>(h) * k) % n];
    return 2.0 / static_cast<double>(n) * sum;
}

}  // namespace

Figures PeriodFigures(const Period& period, double rload, double linePeak)
{
    Figures f;
    const std::size_t n = period.load.size();
    const double count = static_cast<double>(n);
    double sumU = 0, sumU2 = 0, sumI2 = 0, sumS2 = 0, sumP = 0, samplePeak = 0;
    // Min and max start at the first sample, so the period must hold at least one.
    f.uoutMin = period.load[0];
    f.uoutMax = period.load[0];
    for (std::size_t k = 0; k < n; ++k) {
        const double u = period.load[k], i = period.line[k], s = period.source[k];
        sumU += u;
        sumU2 += u * u;
        sumI2 += i * i;
        sumS2 += s * s;
        sumP += s * i;
        samplePeak = std::max(samplePeak, std::fabs(i));
        f.uoutMin = std::min(f.uoutMin, u);
        f.uoutMax = std::max(f.uoutMax, u);
    }
    f.uoutAvg = sumU / count;
    f.uoutRms = std::sqrt(sumU2 / count);
    f.uoutRipplePp = f.uoutMax - f.uoutMin;
    double alternating = 0;
    for (const double u : period.load)
        alternating += (u - f.uoutAvg) * (u - f.uoutAvg);
    f.rippleFactor = std::sqrt(alternating / count) / f.uoutAvg;
    f.iloadAvg = f.uoutAvg / rload;

    f.ilineRms = std::sqrt(sumI2 / count);
    // A NaN linePeak makes the largest sampled magnitude serve as the peak.
    f.ilinePeak = std::isnan(linePeak) ? samplePeak : linePeak;
    f.crestFactor = f.ilinePeak / f.ilineRms;
    const auto conducting = std::count_if(period.line.begin(), period.line.end(), [&](double i) {
        return std::fabs(i) > ConductionThreshold * f.ilinePeak;
    });
    // This is the share of conducting samples in degrees per half-cycle: 250 of 1000 samples gives
    // 45°.
    f.conductionDeg = 180.0 * static_cast<double>(conducting) / count;

    // e^(-2πij/n) for every j, by turning one step at a time.
    std::vector<std::complex<double>> turns(n);
    const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / count);
    turns[0] = 1;
    // Each multiplication by one step adds rounding error, so every 64th entry is computed afresh.
    for (std::size_t j = 1; j < n; ++j)
        turns[j] = j % 64 == 0 ? std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(j) / count)
                               : turns[j - 1] * turn;
    const std::complex<double> current1 = OddHarmonic(period.line, 1, turns);
    double higher = 0;
    for (int h = 3; h <= MaxHarmonic; h += 2)
        higher += std::norm(OddHarmonic(period.line, h, turns));
    f.thdPercent = Percent(std::sqrt(higher), std::abs(current1));
    const std::complex<double> source1 = OddHarmonic(period.source, 1, turns);
    // This is the cosine of the angle between the current's fundamental and the source's.
    f.displacementFactor = std::cos(std::arg(current1) - std::arg(source1));

    f.pinW = sumP / count;
    // The source RMS comes from the same samples as P.
    f.powerFactor = f.pinW / (std::sqrt(sumS2 / count) * f.ilineRms);
    f.ploadW = sumU2 / count / rload;
    f.efficiencyPercent = Percent(f.ploadW, f.pinW);
    return f;
}
