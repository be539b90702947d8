#include "run/params.h"

#include <algorithm>
#include <cctype>

#include "run/decimal.h"
#include "run/format.h"
#include "run/table.h"

static_assert(RowsInOrder(Sliders, &SliderParam::input), "SliderOf looks a slider up by its Input");

std::string CFItemText(int item)
{
    return FormatFixed(CValues[item] * 1000000, 0, ".");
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
    for (const SliderParam& s : Sliders)
        p.*s.position = s.designed;
    return p;
}

std::optional<int> OptionPosition(const SliderParam& s, std::string_view value)
{
    const std::optional<long long> p = ScaledInteger(value, s.optionDecimals);
    if (!p || *p < s.lowerLimit || *p > s.maximum)
        return std::nullopt;
    return static_cast<int>(*p);
}

std::optional<int> TypedPosition(const SliderParam& s, std::string_view text)
{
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
    const long long position = (*fine >= 0 ? *fine + Below / 2 : *fine - Below / 2) / Below;
    if (position < s.lowerLimit || position > s.maximum)
        return std::nullopt;
    return static_cast<int>(position);
}

std::string ValueRefusedText(Lang lang, const SliderParam& s, std::string_view typed, std::string_view sliderName)
{
    const std::string range =
        Text(lang, Msg::LinkRange, {OptionText(s, s.lowerLimit), OptionText(s, s.maximum), OptionText(s, 1)});
    return Text(lang, Msg::ValueRefused, {typed, sliderName, range});
}

std::string OptionText(const SliderParam& s, long long position)
{
    return PositionText(position, s.optionDecimals);
}
