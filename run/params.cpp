/*
 * Converts slider settings between positions and text. It covers the designed positions, the
 * symbols and captions of the setting text, and typed or command-line values. Values are read as
 * exact scaled integers on each slider's grid rather than as floating point. Above coarseFrom,
 * each position counts one coarse step, so GridSteps and PositionOfSteps convert between positions
 * and grid steps. RangeOf and RangeText describe the accepted range for a refusal message.
 */
#include "run/params.h"

#include <algorithm>
#include <cctype>

#include "run/decimal.h"
#include "run/format.h"
#include "run/table.h"

static_assert(RowsInOrder(Sliders, &SliderParam::input), "SliderOf looks a slider up by its Input");

std::string CFItemText(int item)
{
    // The CValues entry is multiplied by a million and written with no decimals, always with a
    // point.
    return FormatFixed(CValues[item] * 1000000, 0, ".");
}

std::string SymbolOf(Lang lang, const SliderParam& s, Circuit circuit)
{
    if (circuit == Circuit::Choke && s.chokeSymbol)
        return std::string(Text(lang, *s.chokeSymbol));
    std::string_view prefix = Text(lang, s.prefix);
    // The prefix may end in spaces for the captions. The bare symbol drops them, while
    // SettingPrefix keeps them.
    while (!prefix.empty() && prefix.back() == ' ')
        prefix.remove_suffix(1);
    return std::string(prefix);
}

std::string SettingPrefix(Lang lang, const SliderParam& s, Circuit circuit)
{
    return circuit == Circuit::Choke && s.chokeSymbol ? SymbolOf(lang, s, circuit) + " " : std::string(Text(lang, s.prefix));
}

std::string SettingText(const Captions& c)
{
    std::string text;
    for (const std::string* caption : {&c.Label1, &c.Label5, &c.Label6, &c.Label2, &c.Label3, &c.Label4}) {
        if (caption->empty())
            continue;  // the choke circuit's captions, in the capacitor circuit
        if (!text.empty())
            text += ", ";
        text += *caption;
    }
    return text;
}

Positions DesignedPositions(Circuit circuit)
{
    Positions p{.circuit = circuit, .CF = CFDesignedItem};
    // Each slider is set to its designed position through its member pointer.
    for (const SliderParam& s : Sliders)
        p.*s.position = s.designed;
    return p;
}

std::optional<int> OptionPosition(const SliderParam& s, std::string_view value, bool wide)
{
    // The value is read at the option's decimals with no rounding. The steps must lie between the
    // lower limit and the top position's grid steps before PositionOfSteps turns them into a
    // position.
    const std::optional<long long> steps = ScaledInteger(value, s.optionDecimals);
    const std::optional<int> p = steps && *steps >= s.LowerLimit(wide) && *steps <= s.GridSteps(s.Maximum(wide))
                                     ? s.PositionOfSteps(*steps)
                                     : std::nullopt;
    return p;
}

std::optional<int> TypedPosition(const SliderParam& s, std::string_view text, bool wide)
{
    // Surrounding white space and a decimal comma are both accepted, so " 2,5 " reads as 2.5.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string typed(text);
    std::replace(typed.begin(), typed.end(), ',', '.');
    // Read exactly to nine places below the grid, then rounded to it: no locale, no binary noise.
    constexpr long long Below = 1'000'000'000;
    const std::optional<long long> fine = ScaledInteger(typed, s.optionDecimals + 9);
    if (!fine)
        return std::nullopt;
    const auto rounded = [](long long v, long long unit) { return (v >= 0 ? v + unit / 2 : v - unit / 2) / unit; };
    // Rounding is half away from zero. With one option decimal, "2.46" reads as 24600000000 and
    // rounds to 25, the grid's 2.5.
    long long position = rounded(*fine, Below);
    // Above the fine part of the grid, the nearest coarse step.
    if (s.coarseFrom && position > s.coarseFrom)
        position = s.coarseFrom + rounded(*fine - s.coarseFrom * Below, s.coarseStep * Below);
    if (position < s.LowerLimit(wide) || position > s.Maximum(wide))
        return std::nullopt;
    return static_cast<int>(position);
}

std::string ValueRefusedText(Lang lang, const SliderParam& s, std::string_view typed, std::string_view sliderName,
                             std::string_view decimalSeparator, bool wide)
{
    return Text(lang, Msg::ValueRefused, {typed, sliderName, RangeText(lang, RangeOf(s, wide), decimalSeparator)});
}

RangeParts RangeOf(const SliderParam& s, bool wide)
{
    const int top = s.Maximum(wide);
    RangeParts range{Msg::LinkRange, {OptionText(s, s.LowerLimit(wide)), OptionText(s, top), OptionText(s, 1)}};
    // The coarse steps above the fine ones, where the range reaches them.
    if (s.coarseFrom && top > s.coarseFrom) {
        range.takes = Msg::LinkRangeCoarse;
        range.values.push_back(PositionText(s.coarseStep, s.optionDecimals));
        range.values.push_back(OptionText(s, s.coarseFrom));
    }
    return range;
}

std::string RangeText(Lang lang, const RangeParts& range, std::string_view decimalSeparator)
{
    std::vector<std::string> values;
    for (const std::string& v : range.values) {
        std::string written;
        // Options are written with a point, which the given separator replaces.
        for (const char c : v)
            if (c == '.')
                written.append(decimalSeparator);
            else
                written.push_back(c);
        values.push_back(std::move(written));
    }
    return Fill(Text(lang, range.takes), values);
}

std::string OptionText(const SliderParam& s, long long position)
{
    return PositionText(s.GridSteps(static_cast<int>(position)), s.optionDecimals);
}
