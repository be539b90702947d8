// The decimal parser of the trace tool's options, and each slider's option grid: an option's
// value is in its own unit on its own grid, whatever decimals the slider's caption shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "run/decimal.h"
#include "run/params.h"

namespace {

struct ParseCase {
    const char* text;
    int decimals;
    std::optional<long long> position;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << "'" << c.text << "' with " << c.decimals << " decimals";
}

constexpr std::nullopt_t None = std::nullopt;

const ParseCase ParseCases[] = {
    // Plain numbers, signs and leading zeros.
    {"0", 0, 0},
    {"5", 0, 5},
    {"300", 0, 300},
    {"+5", 0, 5},
    {"-5", 0, -5},
    {"-0", 0, 0},
    {"+0.000", 0, 0},
    {"007", 0, 7},
    {"-007", 0, -7},
    {"0.5", 1, 5},
    {"-0.2", 1, -2},
    {"50.0", 1, 500},
    {"50.1", 1, 501},
    {"2", 1, 20},
    {".5", 1, 5},
    {"5.", 1, 50},
    {"1.", 0, 1},
    {".0", 0, 0},
    {"0.01", 2, 1},
    {"-0.01", 2, -1},
    {"1", 2, 100},
    {"1.5", 2, 150},
    {"000.010", 2, 1},
    // Fraction digits beyond the grid: off the grid, unless they are zeros.
    {"0.5", 0, None},
    {"1.5", 0, None},
    {"0.55", 1, None},
    {"0.05", 1, None},
    {"0.25", 1, None},
    {"0.001", 2, None},
    {"0.0010", 2, None},
    {"0.015", 2, None},
    {"1.0", 0, 1},
    {"1.000000000000000000000000", 0, 1},
    {"0.50", 1, 5},
    {"0.5000000000000000000000000000", 1, 5},
    {"0.010", 2, 1},
    {"0.0100000", 2, 1},
    {"0.00000000000000000000000000001", 0, None},
    // Exponents.
    {"1e1", 0, 10},
    {"1E+2", 0, 100},
    {"1e+2", 1, 1000},
    {"1e0", 0, 1},
    {"1e-0", 0, 1},
    {"1e00000000000000000000001", 0, 10},
    {"5e-1", 0, None},
    {"5e-1", 1, 5},
    {"5e-2", 1, None},
    {"5e-2", 2, 5},
    {"50e-1", 0, 5},
    {"0.1e1", 1, 10},
    {".5e1", 0, 5},
    {"1e-2", 2, 1},
    {"1e-3", 2, None},
    {"10e-3", 2, 1},
    {"-25e-1", 1, -25},
    {"0e99999999999999999999", 0, 0},
    {"0e-99999999999999999999", 2, 0},
    // Not numbers.
    {"", 0, None},
    {"", 2, None},
    {".", 0, None},
    {".", 1, None},
    {"-", 0, None},
    {"+", 0, None},
    {"-.", 1, None},
    {"e5", 0, None},
    {"E5", 0, None},
    {".e1", 0, None},
    {"1e", 0, None},
    {"1E", 1, None},
    {"1e+", 0, None},
    {"1e-", 2, None},
    {"1ex", 0, None},
    {"1e1.5", 0, None},
    {"1e5x", 0, None},
    {" 1", 0, None},
    {"1 ", 0, None},
    {"1 0", 0, None},
    {"- 1", 0, None},
    {"1x", 0, None},
    {"0.5x", 1, None},
    {"1.2.3", 2, None},
    {"1,5", 1, None},
    {"--1", 0, None},
    {"+-1", 0, None},
    {"0x10", 0, None},
    {"nan", 0, None},
    {"inf", 0, None},
    {"-inf", 2, None},
    // Beyond what a position holds: nothing, and no overflow on the way.
    {"1e17", 0, 100000000000000000LL},
    {"999999999999999999", 0, 999999999999999999LL},
    {"9999999999999999.99", 2, 999999999999999999LL},
    {"-999999999999999999", 0, -999999999999999999LL},
    {"1e18", 0, None},
    {"1e17", 1, None},
    {"1e16", 2, None},
    {"9999999999999999999", 0, None},
    {"-9223372036854775808", 0, None},
    {"99999999999999999.99", 2, None},
    {"12345678901234567890123456789", 0, None},
    {"1e400", 0, None},
    {"1e999999999999999999999999", 1, None},
    {"1e-999999999999999999999999", 0, None},
    {"-1e99999", 2, None},
    {"100000000000000000000000000000e-29", 0, 1},
};

class ScaledIntegerTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScaledIntegerTable, Parses)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(ScaledInteger(c.text, c.decimals), c.position);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledIntegerTable, ::testing::ValuesIn(ParseCases));

TEST(PositionText, Table)
{
    const struct {
        long long position;
        int decimals;
        const char* text;
    } cases[] = {
        {5, 1, "0.5"},   {500, 1, "50"},   {123, 1, "12.3"}, {-5, 1, "-0.5"}, {1, 2, "0.01"},
        {10, 2, "0.1"},  {100, 2, "1"},    {0, 2, "0"},      {0, 0, "0"},     {-180, 0, "-180"},
        {1000, 0, "1000"}, {-101, 2, "-1.01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PositionText(c.position, c.decimals), c.text) << c.position << " with " << c.decimals;
}

TEST(PositionText, ReadsBackThroughTheParser)
{
    for (int decimals = 0; decimals <= 2; ++decimals)
        for (long long p = -2000; p <= 2000; ++p)
            ASSERT_EQ(ScaledInteger(PositionText(p, decimals), decimals), p) << p << " with " << decimals;
}

// The SI value one unit of an option stands for.
double UnitInSI(std::string_view unit)
{
    if (unit == "ohm")
        return 1;
    if (unit == "mH")
        return 1e-3;
    if (unit == "degrees")
        return std::numbers::pi / 180;
    ADD_FAILURE() << "a unit this test does not know: " << unit;
    return NAN;
}

// One step of an option's grid is one slider position, and the range --help documents reads
// back as the slider's own, both ends and nothing beyond.
TEST(SliderOptions, GridAndRange)
{
    for (const SliderParam& s : Sliders) {
        SCOPED_TRACE(s.option);
        // The step --help names ("in steps of 0.1"): one position on the option's grid.
        EXPECT_EQ(ScaledInteger(OptionText(s, 1), s.optionDecimals), 1) << OptionText(s, 1);
        EXPECT_EQ(OptionPosition(s, OptionText(s, s.lowerLimit)), s.lowerLimit);
        EXPECT_EQ(OptionPosition(s, OptionText(s, s.maximum)), s.maximum);
        EXPECT_EQ(OptionPosition(s, OptionText(s, s.designed)), s.designed);
        EXPECT_EQ(OptionPosition(s, OptionText(s, s.lowerLimit - 1)), std::nullopt);
        EXPECT_EQ(OptionPosition(s, OptionText(s, s.maximum + 1)), std::nullopt);
        for (int p = s.lowerLimit; p <= s.maximum; ++p)
            ASSERT_EQ(OptionPosition(s, OptionText(s, p)), p);
    }
}

// An option's number, in the unit the option names, is the element value the slider sets:
// --r1 0.5 is 0.5 ohm, --rp 0.01 is 0.01 ohm, --l1 0.1 is 0.1 mH, --phase 1 is 1 degree.
TEST(SliderOptions, ValueInTheOptionsUnit)
{
    for (const SliderParam& s : Sliders) {
        SCOPED_TRACE(s.option);
        for (int p = s.lowerLimit; p <= s.maximum; ++p) {
            const std::string text = OptionText(s, p);
            const double si = std::strtod(text.c_str(), nullptr) * UnitInSI(s.optionUnit);
            ASSERT_NEAR(si, s.value(p), 1e-12 * std::fabs(s.value(p))) << text << " at position " << p;
        }
    }
    const struct {
        Input input;
        const char* text;
        int position;
    } cases[] = {
        {Input::R1, "0.5", 5},     {Input::R1, "50", 500},   {Input::R3, "0.01", 1}, {Input::R3, "1", 100},
        {Input::L1, "0.1", 1},     {Input::L1, "10", 100},   {Input::Fi0, "-180", -180},
        {Input::Fi0, "90", 90},    {Input::R2, "300", 300},  {Input::R2, "1e3", 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OptionPosition(SliderOf(c.input), c.text), c.position) << SliderOf(c.input).option << " " << c.text;
}

// The wider ranges: L1 in 0.1 mH steps to 10 mH and 1 mH steps on to 100 mH, Rн from 2 ohms;
// refused, as the window's designed ranges refuse them, without.
TEST(SliderOptions, WiderRanges)
{
    const struct {
        Input input;
        const char* text;
        bool wide;
        std::optional<int> option, typed;  // OptionPosition's and TypedPosition's
    } cases[] = {
        {Input::L1, "10", true, 100, 100},          {Input::L1, "11", true, 101, 101},
        {Input::L1, "25", true, 115, 115},          {Input::L1, "100", true, 190, 190},
        {Input::L1, "10.5", true, std::nullopt, 101}, {Input::L1, "10.4", true, std::nullopt, 100},
        {Input::L1, "99.6", true, std::nullopt, 190}, {Input::L1, "101", true, std::nullopt, std::nullopt},
        {Input::L1, "25", false, std::nullopt, std::nullopt}, {Input::L1, "0.1", true, 1, 1},
        {Input::R2, "2", true, 2, 2},               {Input::R2, "1", true, std::nullopt, std::nullopt},
        {Input::R2, "5", false, std::nullopt, std::nullopt}, {Input::R1, "0.1", true, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const SliderParam& s = SliderOf(c.input);
        EXPECT_EQ(OptionPosition(s, c.text, c.wide), c.option) << s.option << " " << c.text << " wide " << c.wide;
        EXPECT_EQ(TypedPosition(s, c.text, c.wide), c.typed) << s.option << " " << c.text << " wide " << c.wide;
    }
    const SliderParam& l1 = SliderOf(Input::L1);
    for (int p = l1.lowerLimit; p <= l1.Maximum(true); ++p) {
        ASSERT_EQ(OptionPosition(l1, OptionText(l1, p), true), p) << OptionText(l1, p);
        ASSERT_DOUBLE_EQ(L1Henry(p) * 1e3, l1.OptionValue(p)) << p;
    }
    EXPECT_EQ(OptionText(l1, 115), "25");
    EXPECT_EQ(RangeText(Lang::En, RangeOf(l1, true), "."), "0.1 to 100 in steps of 0.1, of 1 above 10");
    EXPECT_EQ(RangeText(Lang::En, RangeOf(l1, false), "."), "0.1 to 10 in steps of 0.1");
    EXPECT_EQ(RangeText(Lang::Ru, RangeOf(l1, true), ","), "от 0,1 до 100 с шагом 0,1, 1 выше 10");
    EXPECT_EQ(RangeText(Lang::Ru, RangeOf(SliderOf(Input::R2), true), ","), "от 2 до 1000 с шагом 1");
    EXPECT_EQ(l1.Clamp(150, false), 100);
    EXPECT_EQ(SliderOf(Input::R2).Clamp(2, false), 10);
    EXPECT_EQ(SliderOf(Input::R2).Clamp(2, true), 2);
}

// The caption's decimals are the caption's alone: giving a caption more or fewer decimals
// moves no option's grid.
TEST(SliderOptions, CaptionDecimalsLeaveTheGrid)
{
    for (const SliderParam& s : Sliders) {
        for (int decimals = 0; decimals <= 3; ++decimals) {
            SliderParam shown = s;
            shown.decimals = decimals;
            SCOPED_TRACE(std::string(s.option) + " with a caption of " + std::to_string(decimals) + " decimals");
            EXPECT_EQ(OptionText(shown, 1), OptionText(s, 1));
            EXPECT_EQ(OptionText(shown, s.maximum), OptionText(s, s.maximum));
            EXPECT_EQ(OptionPosition(shown, OptionText(s, s.lowerLimit + 1)), s.lowerLimit + 1);
            EXPECT_EQ(OptionPosition(shown, OptionText(s, s.maximum)), s.maximum);
        }
    }
}

}  // namespace
