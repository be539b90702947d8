// The line current's harmonics against waveforms whose Fourier series is known, and the
// limits of IEC 61000-3-2 as the table gives them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "run/harmonics.h"

namespace {

constexpr double Pi = std::numbers::pi;

// One period of f(t), t in [0, 1), at n equally spaced samples.
std::vector<double> Sampled(const std::function<double(double)>& f, int n)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        x[static_cast<std::size_t>(k)] = f(static_cast<double>(k) / n);
    return x;
}

// Each order's RMS within 0.1 % of the fundamental of what the series gives: a sine, a square
// wave, and rectangular pulses of a quarter and a tenth of the period, in the line's form
// (a pulse each way per period) and one way only.
TEST(Harmonics, KnownSeries)
{
    const double a = 10;
    const auto pulses = [a](double width, bool bothWays) {
        return [a, width, bothWays](double t) {
            if (t < width)
                return a;
            return bothWays && t >= 0.5 && t < 0.5 + width ? -a : 0.0;
        };
    };
    // The RMS of order n of each, from its Fourier series.
    const auto pulseSeries = [a](double width, bool bothWays) {
        return [a, width, bothWays](int n) {
            const double one = 2 * a / (Pi * n) * std::fabs(std::sin(Pi * n * width));
            return (bothWays ? (n % 2 ? 2 * one : 0.0) : one) / std::sqrt(2.0);
        };
    };
    const struct {
        const char* what;
        std::function<double(double)> wave;
        std::function<double(int)> series;
    } cases[] = {
        {"sine", [a](double t) { return a * std::sin(2 * Pi * t + 0.3); }, [a](int n) { return n == 1 ? a / std::sqrt(2.0) : 0.0; }},
        {"square", [a](double t) { return t < 0.5 ? a : -a; }, [a](int n) { return n % 2 ? 4 * a / (Pi * n) / std::sqrt(2.0) : 0.0; }},
        {"pulses of a quarter, both ways", pulses(0.25, true), pulseSeries(0.25, true)},
        {"pulses of a tenth, both ways", pulses(0.1, true), pulseSeries(0.1, true)},
        {"pulses of a tenth, one way", pulses(0.1, false), pulseSeries(0.1, false)},
    };
    for (const auto& c : cases) {
        const auto rms = HarmonicsRms(Sampled(c.wave, 4000));
        const double fundamental = c.series(1);
        for (int n = 1; n <= HarmonicOrders; ++n)
            EXPECT_NEAR(rms[static_cast<std::size_t>(n - 1)], c.series(n), 0.001 * fundamental) << c.what << ", order " << n;
    }
    // The square wave's THD over orders 2 to 40: its odd orders 3 to 39 against the first.
    const auto square = HarmonicsRms(Sampled([](double t) { return t < 0.5 ? 1.0 : -1.0; }, 4000));
    double sum = 0;
    for (int n = 3; n <= 39; n += 2)
        sum += 1.0 / (n * n);
    EXPECT_NEAR(Thd40Percent(square), 100 * std::sqrt(sum), 0.1);
}

// The table's limits at the orders where its rows meet and end, Class D's power range, and
// Class D never above Class A.
TEST(Harmonics, LimitsByTheTable)
{
    const struct {
        int n;
        std::optional<double> classA;
    } a[] = {
        {1, std::nullopt}, {2, 1.08}, {3, 2.30}, {8, 0.23}, {13, 0.21}, {15, 0.15}, {21, 0.15 * 15 / 21},
        {39, 0.15 * 15 / 39}, {40, 0.23 * 8 / 40}, {41, std::nullopt},
    };
    for (const auto& c : a) {
        SCOPED_TRACE(c.n);
        ASSERT_EQ(ClassALimit(c.n).has_value(), c.classA.has_value());
        if (c.classA) {
            EXPECT_DOUBLE_EQ(*ClassALimit(c.n), *c.classA);
        }
    }
    const struct {
        int n;
        double powerW;
        std::optional<double> classD;
    } d[] = {
        {3, 100, 0.34},
        {3, 600, 2.04},
        {13, 200, 3.85 / 13 * 0.2},
        {15, 600, 0.15},          // 3.85/15 mA/W at 600 W would pass Class A's 0.15 A
        {2, 200, std::nullopt},   // no even order
        {3, 75, std::nullopt},    // the range starts above 75 W
        {3, 600.5, std::nullopt}, // and ends at 600 W
    };
    for (const auto& c : d) {
        SCOPED_TRACE(testing::Message() << c.n << " at " << c.powerW << " W");
        ASSERT_EQ(ClassDLimit(c.n, c.powerW).has_value(), c.classD.has_value());
        if (c.classD) {
            EXPECT_NEAR(*ClassDLimit(c.n, c.powerW), *c.classD, 1e-12);
        }
    }
    for (int n = 1; n <= HarmonicOrders; ++n)
        for (const double p : {76.0, 300.0, 600.0})
            if (const auto limit = ClassDLimit(n, p)) {
                EXPECT_LE(*limit, *ClassALimit(n)) << n << " at " << p << " W";
            }
}

// A verdict names the order with the largest share of its limit, which need not be the
// largest current.
TEST(Harmonics, TheVerdictNamesTheWorstOrder)
{
    std::array<double, HarmonicOrders> rms{};
    rms[0] = 5;
    rms[2] = 2.0;   // the 3rd: 2.0 of 2.30
    rms[12] = 0.25; // the 13th: 0.25 of 0.21, over
    const auto a = ClassAVerdict(rms);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->order, 13);
    EXPECT_FALSE(a->within());
    EXPECT_NEAR(a->ratio(), 0.25 / 0.21, 1e-12);

    // At 200 W the 13th's Class D limit is 59 mA, so that order stands worst there too.
    const auto d13 = ClassDVerdict(rms, 200);
    ASSERT_TRUE(d13);
    EXPECT_EQ(d13->order, 13);
    rms[12] = 0.05;
    const auto d = ClassDVerdict(rms, 200);  // the 3rd's limit 0.68 A
    ASSERT_TRUE(d);
    EXPECT_EQ(d->order, 3);
    EXPECT_NEAR(d->ratio(), 2.0 / 0.68, 1e-12);
    EXPECT_FALSE(ClassDVerdict(rms, 50));  // no Class D limits at 50 W

    rms[12] = 0.1;
    EXPECT_TRUE(ClassAVerdict(rms)->within());
}

}  // namespace
