// The CSV writers: the shortest numbers byte for byte as std::to_chars writes them (which
// the writers themselves do without, for the browser's sake), the step times, and the trace
// CSV with and without a reference run.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "run/csv.h"
#include "run/run.h"

namespace {

std::string ToChars(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Shortest(double v)
{
    std::string out;
    AppendShortest(out, v);
    return out;
}

// Compares a list of values, reporting the first few disagreements, not thousands of one fault.
class Comparison {
public:
    void Check(double v)
    {
        ++checked_;
        const std::string got = Shortest(v), want = ToChars(v);
        if (got != want && failures_++ < 10)
            ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << ": got " << got << ", to_chars " << want;
    }
    int checked() const { return checked_; }

private:
    int checked_ = 0;
    int failures_ = 0;
};

TEST(AppendShortest, RandomBitPatternsAsToChars)
{
    std::mt19937_64 random(20240501);
    Comparison c;
    for (int i = 0; i < 400000; ++i)
        c.Check(std::bit_cast<double>(random()));
    EXPECT_EQ(c.checked(), 400000);
}

// Subnormals: the exponent field zero, any mantissa.
TEST(AppendShortest, SubnormalsAsToChars)
{
    std::mt19937_64 random(5);
    Comparison c;
    for (int i = 0; i < 50000; ++i) {
        const std::uint64_t bits = random() & ((std::uint64_t{1} << 52) - 1);
        c.Check(std::bit_cast<double>(bits));
        c.Check(-std::bit_cast<double>(bits));
    }
    for (const double v : {DBL_TRUE_MIN, 2 * DBL_TRUE_MIN, 3 * DBL_TRUE_MIN, DBL_MIN, std::nextafter(DBL_MIN, 0.0)})
        c.Check(v);
}

// Where the doubles below lie twice as close as those above, and the decimal nearest the
// value may not read back while the one on the far side does.
TEST(AppendShortest, PowersOfTwoAndTheirNeighboursAsToChars)
{
    Comparison c;
    for (int e = -1074; e <= 1023; ++e) {
        const double v = std::ldexp(1.0, e);
        for (const double w : {v, std::nextafter(v, 0.0), std::nextafter(v, INFINITY), -v})
            c.Check(w);
    }
    EXPECT_GT(c.checked(), 8000);
}

// Short decimals of every size: where the fixed and the scientific form change places.
TEST(AppendShortest, ShortDecimalsAsToChars)
{
    std::mt19937_64 random(3);
    Comparison c;
    for (int e = -325; e <= 309; ++e) {
        for (const long long m : {1LL, 2LL, 5LL, 9LL, 12LL, 15LL, 123LL, 999LL, 123456LL, 1234567890123LL}) {
            const double v = std::strtod((std::to_string(m) + "e" + std::to_string(e)).c_str(), nullptr);
            for (const double w : {v, -v, std::nextafter(v, 0.0), std::nextafter(v, INFINITY)})
                c.Check(w);
        }
    }
    for (int i = 0; i < 100000; ++i) {
        const long long m = static_cast<long long>(random() % 100000000);
        const int e = static_cast<int>(random() % 60) - 30;
        c.Check(std::strtod((std::to_string(m) + "e" + std::to_string(e)).c_str(), nullptr));
    }
}

TEST(AppendShortest, IntegersAsToChars)
{
    std::mt19937_64 random(9);
    Comparison c;
    for (int k = -100000; k <= 100000; ++k)
        c.Check(k);
    for (int i = 0; i < 100000; ++i) {
        c.Check(static_cast<double>(random() >> 11));          // below 2^53: exact
        c.Check(static_cast<double>(random() >> (random() % 64)));  // any size
    }
}

// The run's own values, with every digit the model leaves in them.
TEST(AppendShortest, RunSamplesAsToChars)
{
    Comparison c;
    for (const Circuit circuit : {Circuit::Capacitor, Circuit::Choke}) {
        const std::unique_ptr<tModel> model = MakeModel(circuit);
        ::Run run(*model, Lang::Ru, ".");
        run.StartUp(DesignedPositions(circuit));
        for (const SampleSeries* s : {&run.Series1(), &run.Series2(), &run.Series3()})
            for (std::size_t i = 0; i < s->Count(); ++i)
                c.Check(s->YValue(i));
    }
}

TEST(AppendShortest, Table)
{
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {311.12698372208087, "311.12698372208087"},
        {1e-5, "1e-05"},
        {1e-4, "1e-04"},
        {1e-3, "0.001"},  // as long as 1e-03: fixed
        {1.5e-5, "1.5e-05"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {123456789012345680000.0, "123456789012345683968"},  // whole numbers exactly
        {0x1p+55, "36028797018963968"},
        {1e100, "1e+100"},
        {-2.5e-300, "-2.5e-300"},
        {300, "300"},
        {1e15, "1e+15"},
        {123456, "123456"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {DBL_TRUE_MIN, "5e-324"},
        {INFINITY, "inf"},
        {-INFINITY, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shortest(c.v), c.text);
        EXPECT_EQ(ToChars(c.v), c.text) << "the table itself";
    }
}

// The time as the trace tool wrote it with to_chars: fixed, the fewest decimals that read
// back within 1e-12 ms.
std::string TimeByToChars(double ms)
{
    char buf[400];
    for (int decimals = 0;; ++decimals) {
        const auto written = std::to_chars(buf, buf + sizeof buf, ms, std::chars_format::fixed, decimals);
        double back = 0;
        std::from_chars(buf, written.ptr, back);
        if (std::fabs(back - ms) <= 1e-12 || decimals == 12)
            return std::string(buf, written.ptr);
    }
}

std::string Time(double ms)
{
    std::string out;
    AppendTime(out, ms);
    return out;
}

TEST(AppendTime, AsToChars)
{
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> span(0, 1000);
    int failures = 0;
    const auto check = [&](double ms) {
        const std::string got = Time(ms), want = TimeByToChars(ms);
        if (got != want && failures++ < 10)
            ADD_FAILURE() << std::hexfloat << ms << std::defaultfloat << ": got " << got << ", to_chars " << want;
    };
    // The run's steps: 10 and 20 us, over the longest sweep.
    for (int i = 0; i <= 40000; ++i) {
        check(i * 0.01);
        check(i * 0.02);
    }
    for (int i = 0; i < 20000; ++i) {
        check(span(random));
        check(std::bit_cast<double>(random()));
    }
    for (const double ms : {0.0, -0.0, 0.7, 1e-13, 5e-13, 1e300, -1e300, DBL_MAX, double(INFINITY), -double(INFINITY)})
        check(ms);
    EXPECT_EQ(Time(0.7000000000000001), "0.7");
    EXPECT_EQ(Time(30), "30");
}

// A Qt program sets the C library's locale from the user's settings, where the point may be a
// comma; the CSV keeps its point.
TEST(CsvWriters, PointWhateverTheLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",") {
            comma = name;
            break;
        }
    }
    if (!comma) {
        std::setlocale(LC_NUMERIC, before.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    const std::string shortest = Shortest(311.12698372208087) + " " + Shortest(1.5e-5) + " " + Shortest(0.1);
    const std::string times = Time(0.7) + " " + Time(0.02) + " " + Time(12);
    std::mt19937_64 random(1);
    int differ = 0;
    for (int i = 0; i < 20000; ++i) {
        const double v = std::bit_cast<double>(random());
        differ += Shortest(v) != ToChars(v);
        differ += Time(i * 0.01) != TimeByToChars(i * 0.01);
    }
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(differ, 0) << comma;
    EXPECT_EQ(shortest, "311.12698372208087 1.5e-05 0.1") << comma;
    EXPECT_EQ(times, "0.7 0.02 12") << comma;
}

struct TestRun {
    TestRun(Positions p, int halfPeriods) : model(MakeModel(p.circuit)), run(*model, Lang::Ru, ".")
    {
        run.StartUp(p);
        run.SweepTo(halfPeriods, p);
    }
    std::unique_ptr<tModel> model;
    Run run;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text ends with a line break";
    return lines;
}

// The trace tool's CSV as it wrote it before it moved into the library, with to_chars.
std::string CsvByToChars(const Run& run)
{
    std::string out = "t_ms,Iin_A,Uin_V,Uout_V\n";
    for (std::size_t i = 0; i < run.Series1().Count(); ++i) {
        out += TimeByToChars(run.Series1().XValue(i)) + "," + ToChars(run.Series1().YValue(i)) + "," +
               ToChars(run.Series2().YValue(i)) + "," + ToChars(run.Series3().YValue(i)) + "\n";
    }
    return out;
}

TEST(TraceCsv, AsTheTraceToolWroteIt)
{
    for (const Circuit circuit : {Circuit::Capacitor, Circuit::Choke}) {
        for (const int halfPeriods : {1, 3, 20}) {
            SCOPED_TRACE(halfPeriods);
            const TestRun t(DesignedPositions(circuit), halfPeriods);
            EXPECT_EQ(TraceCsv(t.run), CsvByToChars(t.run));
            EXPECT_EQ(TraceCsv(t.run, nullptr), CsvByToChars(t.run));
        }
    }
}

// With a reference of the same length every row carries its three values after the run's own.
TEST(TraceCsv, ReferenceColumns)
{
    Positions p = DesignedPositions(Circuit::Choke);
    const TestRun base(p, 3);
    p.R1 = 20;
    p.CF = 8;
    const TestRun changed(p, 3);

    const std::vector<std::string> plain = Lines(TraceCsv(changed.run));
    const std::vector<std::string> lines = Lines(TraceCsv(changed.run, &base.run));
    ASSERT_EQ(lines.size(), plain.size());
    EXPECT_EQ(lines[0], "t_ms,Iin_A,Uin_V,Uout_V,ref_Iin_A,ref_Uin_V,ref_Uout_V");
    for (std::size_t i = 0; i < changed.run.Series1().Count(); ++i) {
        std::string ref;
        for (const SampleSeries* s : {&base.run.Series1(), &base.run.Series2(), &base.run.Series3()})
            ref += "," + ToChars(s->YValue(i));
        ASSERT_EQ(lines[i + 1], plain[i + 1] + ref) << i;
    }

    // A run against itself repeats its own columns.
    const std::vector<std::string> self = Lines(TraceCsv(base.run, &base.run));
    EXPECT_EQ(self[1], "0,0,0,0,0,0,0");
}

// A shorter reference leaves its fields empty beyond its end; a longer one stops with the run.
TEST(TraceCsv, ReferenceOfAnotherLength)
{
    const Positions p = DesignedPositions(Circuit::Capacitor);
    const TestRun shortRun(p, 1), longRun(p, 3);
    const std::size_t shortCount = shortRun.run.Series1().Count(), longCount = longRun.run.Series1().Count();
    ASSERT_LT(shortCount, longCount);

    const std::vector<std::string> plain = Lines(TraceCsv(longRun.run));
    const std::vector<std::string> lines = Lines(TraceCsv(longRun.run, &shortRun.run));
    ASSERT_EQ(lines.size(), longCount + 1);
    for (std::size_t i = 0; i < longCount; ++i) {
        if (i < shortCount) {
            ASSERT_EQ(lines[i + 1], plain[i + 1] + "," + ToChars(shortRun.run.Series1().YValue(i)) + "," +
                                        ToChars(shortRun.run.Series2().YValue(i)) + "," +
                                        ToChars(shortRun.run.Series3().YValue(i)))
                << i;
        } else {
            ASSERT_EQ(lines[i + 1], plain[i + 1] + ",,,") << i;
        }
    }

    const std::vector<std::string> stopped = Lines(TraceCsv(shortRun.run, &longRun.run));
    ASSERT_EQ(stopped.size(), shortCount + 1);
    const std::vector<std::string> shortPlain = Lines(TraceCsv(shortRun.run));
    EXPECT_EQ(stopped.back().substr(0, shortPlain.back().size()), shortPlain.back());
    EXPECT_EQ(std::count(stopped.back().begin(), stopped.back().end(), ','), 6);
}

}  // namespace
