/*
 * Reads option text exactly onto an integer grid of 10^-decimals and writes grid positions back as
 * the shortest decimal text. ScaledInteger works on the digit string, never a double, so no
 * rounding enters; for positions of at most 18 digits, ScaledInteger(PositionText(p, d), d) gives
 * p back.
 */
#include "run/decimal.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool IsDigit(char c)
{
    // The cast keeps a char with its high bit set from reaching isdigit as a negative value.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Beyond this many digits no value fits a long long, so larger exponents are out of range.
constexpr int MaxDigits = 18;

}  // namespace

std::optional<long long> ScaledInteger(std::string_view text, int decimals)
{
    std::size_t k = 0;
    bool negative = false;
    // Only a sign may come before the digits, not even a space.
    if (k < text.size() && (text[k] == '+' || text[k] == '-'))
        negative = text[k++] == '-';

    std::string digits;
    int fractionDigits = 0;
    bool anyDigit = false;
    // Digits on both sides of the point go into one string; ".5" and "5." are read, while a bare
    // point or sign is not.
    for (; k < text.size() && IsDigit(text[k]); ++k, anyDigit = true)
        digits += text[k];
    if (k < text.size() && text[k] == '.') {
        for (++k; k < text.size() && IsDigit(text[k]); ++k, anyDigit = true, ++fractionDigits)
            digits += text[k];
    }
    if (!anyDigit)
        return std::nullopt;

    long long exponent = 0;
    if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        ++k;
        bool negativeExponent = false;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            negativeExponent = text[k++] == '-';
        // An "e" with nothing after it, as in "1e" or "1e-", is no number.
        if (k == text.size())
            return std::nullopt;
        for (; k < text.size() && IsDigit(text[k]); ++k)
            exponent = std::min(exponent * 10 + (text[k] - '0'), 100000LL);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (k != text.size())
        return std::nullopt;

    // value * 10^decimals = digits * 10^shift
    long long shift = exponent - fractionDigits + decimals;
    // Leading zeros go so that the size check counts significant digits, and an all-zero value is
    // 0 whatever its sign and exponent.
    while (!digits.empty() && digits.front() == '0')
        digits.erase(digits.begin());
    if (digits.empty())
        return 0;
    // Trailing zeros must absorb a negative shift: with decimals 1, "0.20" gives digits "20" and
    // shift -1, so 2, while "0.25" ends in 5 and is off the grid.
    for (; shift < 0; ++shift) {
        if (digits.back() != '0')
            return std::nullopt;  // off the grid
        digits.pop_back();
    }
    // Checked before zeros are appended, so strtoll gets at most 18 digits: "1.5e2" with decimals
    // 0 is "15" plus one zero, 150.
    if (static_cast<long long>(digits.size()) + shift > MaxDigits)
        return std::nullopt;
    digits.append(static_cast<std::size_t>(shift), '0');
    const long long magnitude = std::strtoll(digits.c_str(), nullptr, 10);
    return negative ? -magnitude : magnitude;
}

std::string PositionText(long long position, int decimals)
{
    std::string digits = std::to_string(position < 0 ? -position : position);
    // Padding leaves at least one whole digit: position 2 with decimals 1 becomes "02", so "0" and
    // "2", "0.2".
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(digits.size() - decimals);
    // An emptied fraction drops the point too: 500 with decimals 1 gives "50".
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return (position < 0 ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}
