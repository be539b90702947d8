/*
 * Splits one period of line-current samples into the RMS of orders 1 to 40 and sets them against
 * the Class A and Class D limits of HarmonicLimitRows. HarmonicsRms gives the array that
 * Thd40Percent and both verdicts read; the verdicts find each order's limit through RowOf and keep
 * the order with the largest share of its limit.
 */
#include "run/harmonics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

std::array<double, HarmonicOrders> HarmonicsRms(const std::vector<double>& period)
{
    std::array<double, HarmonicOrders> rms{};
    const std::size_t n = period.size();
    if (n == 0)
        return rms;
    // e^(-2πij/n) for every j, by turning one step at a time, set afresh now and then so that
    // the rounding of the turns does not pile up.
    std::vector<std::complex<double>> turns(n);
    const double step = -2 * std::numbers::pi / static_cast<double>(n);
    const std::complex<double> turn = std::polar(1.0, step);
    turns[0] = 1;
    for (std::size_t j = 1; j < n; ++j)
        turns[j] = j % 64 == 0 ? std::polar(1.0, step * static_cast<double>(j)) : turns[j - 1] * turn;
    // A sine of amplitude A sums to A·n/2 at h = 1, so the fundamental comes out as A/√2.
    for (int h = 1; h <= HarmonicOrders; ++h) {
        std::complex<double> sum = 0;
        for (std::size_t k = 0; k < n; ++k)
            sum += period[k] * turns[(static_cast<std::size_t>(h) * k) % n];
        // The amplitude is twice the coefficient; its RMS, that over √2.
        rms[static_cast<std::size_t>(h - 1)] = std::sqrt(2.0) * std::abs(sum) / static_cast<double>(n);
    }
    return rms;
}

double Thd40Percent(const std::array<double, HarmonicOrders>& rms)
{
    double higher = 0;
    for (std::size_t h = 1; h < rms.size(); ++h)
        higher += rms[h] * rms[h];
    // A zero fundamental gives infinity, or NaN when every higher order is zero too.
    return 100 * std::sqrt(higher) / rms[0];
}

namespace {

const HarmonicLimitRow* RowOf(int n)
{
    // Orders match by range and by parity from the row's first order: 10 falls in the 8 to 40 row,
    // 9 fails its parity and takes its own row, and 1 and 41 match none.
    for (const HarmonicLimitRow& row : HarmonicLimitRows)
        if (n >= row.from && n <= row.to && (n - row.from) % 2 == 0)
            return &row;
    return nullptr;
}

template <class Limit>
std::optional<ClassVerdict> Worst(const std::array<double, HarmonicOrders>& rms, Limit limitOf)
{
    std::optional<ClassVerdict> worst;
    for (int n = 2; n <= HarmonicOrders; ++n) {
        const std::optional<double> limit = limitOf(n);
        if (!limit)
            continue;
        const ClassVerdict v{n, rms[static_cast<std::size_t>(n - 1)], *limit};
        // The strict comparison keeps the lower order on equal ratios.
        if (!worst || v.ratio() > worst->ratio())
            worst = v;
    }
    return worst;
}

}  // namespace

std::optional<double> ClassALimit(int n)
{
    const HarmonicLimitRow* row = RowOf(n);
    return row ? std::optional(row->classA.At(n)) : std::nullopt;
}

std::optional<double> ClassDLimit(int n, double powerW)
{
    const HarmonicLimitRow* row = RowOf(n);
    // Only odd orders 3 to 39 have a coefficient; a NaN power fails the range test too.
    if (!row || !row->classDmAPerW || !(powerW > ClassDLeastW && powerW <= ClassDMostW))
        return std::nullopt;
    // Order 3 at 100 W gives 3.4 / 1000 × 100 = 0.34 A, under Class A's 2.30; order 15 at 600 W
    // gives 0.154 A, so Class A's 0.15 holds.
    return std::min(row->classDmAPerW->At(n) / 1000 * powerW, row->classA.At(n));
}

std::optional<ClassVerdict> ClassAVerdict(const std::array<double, HarmonicOrders>& rms)
{
    return Worst(rms, ClassALimit);
}

std::optional<ClassVerdict> ClassDVerdict(const std::array<double, HarmonicOrders>& rms, double powerW)
{
    return Worst(rms, [powerW](int n) { return ClassDLimit(n, powerW); });
}
