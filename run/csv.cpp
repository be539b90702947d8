#include "run/csv.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "run/circuits.h"

namespace {

// snprintf writes and strtod reads the decimal point of the C locale in force, which a Qt
// program sets from the user's regional settings; the texts here always carry '.'.
class Point {
public:
    Point()
    {
        const std::lconv* conv = std::localeconv();
        if (conv && conv->decimal_point && *conv->decimal_point)
            local_ = conv->decimal_point;
        plain_ = local_ == ".";
    }

    // The text snprintf wrote, with '.' for the locale's point.
    void ToC(char* text) const
    {
        if (plain_)
            return;
        if (char* at = std::strstr(text, local_.c_str())) {
            *at = '.';
            std::memmove(at + 1, at + local_.size(), std::strlen(at + local_.size()) + 1);
        }
    }

    // strtod of a text with '.', in whatever locale is in force.
    double Read(const char* text) const
    {
        if (plain_)
            return std::strtod(text, nullptr);
        std::string local;
        for (; *text; ++text) {
            if (*text == '.')
                local += local_;
            else
                local += *text;
        }
        return std::strtod(local.c_str(), nullptr);
    }

private:
    std::string local_ = ".";
    bool plain_ = true;
};

// A positive decimal d1.d2d3…dP × 10^exponent.
struct Decimal {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

// |v| correctly rounded to `count` significant digits, as printf's %e gives it.
Decimal Rounded(double magnitude, int count)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
    Decimal d;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits[d.count++] = *p;
    d.exponent = *p ? std::atoi(p + 1) : 0;
    return d;
}

double ReadBack(const Decimal& d, const Point& point)
{
    char text[48];
    int n = 0;
    text[n++] = d.digits[0];
    if (d.count > 1) {
        text[n++] = '.';
        std::memcpy(text + n, d.digits + 1, static_cast<std::size_t>(d.count - 1));
        n += d.count - 1;
    }
    std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "e%d", d.exponent);
    return point.Read(text);
}

// The next decimal of as many digits above d; 9.99 becomes 1.00 × 10 higher.
Decimal Up(Decimal d)
{
    int i = d.count - 1;
    for (; i >= 0 && d.digits[i] == '9'; --i)
        d.digits[i] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        d.digits[0] = '1';
        ++d.exponent;
    }
    return d;
}

// The decimal of `count` digits nearest to |v| that reads back to it, if there is one.
// Nearest is what printf gives. Where it does not read back, the decimal on v's other side
// is farther off but can still read back where the doubles below v lie twice as close as
// those above, which happens at the powers of two only, and there the narrow side is below.
std::optional<Decimal> RoundTrip(double magnitude, int count, const Point& point)
{
    const Decimal nearest = Rounded(magnitude, count);
    const double back = ReadBack(nearest, point);
    if (back == magnitude)
        return nearest;
    int binaryExponent = 0;
    if (back < magnitude && std::frexp(magnitude, &binaryExponent) == 0.5) {
        const Decimal above = Up(nearest);
        if (ReadBack(above, point) == magnitude)
            return above;
    }
    return std::nullopt;
}

// The fewest significant digits that read back to |v|: 17 always do, and whether fewer do
// grows with their number, so the search halves the range, first trying 16 and 15, where
// most computed values end.
Decimal Shortest(double magnitude, const Point& point)
{
    int good = 17;
    int bad = 0;
    std::optional<Decimal> best;
    for (const int count : {16, 15}) {
        if (auto d = RoundTrip(magnitude, count, point)) {
            good = count;
            best = d;
        } else {
            bad = count;
            break;
        }
    }
    while (good - bad > 1) {
        const int middle = (good + bad) / 2;
        if (auto d = RoundTrip(magnitude, middle, point)) {
            good = middle;
            best = d;
        } else {
            bad = middle;
        }
    }
    Decimal d = best ? *best : Rounded(magnitude, 17);
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

}  // namespace

void AppendShortest(std::string& out, double v)
{
    if (std::signbit(v))
        out += '-';
    if (std::isnan(v)) {
        out += "nan";
        return;
    }
    if (std::isinf(v)) {
        out += "inf";
        return;
    }
    if (v == 0) {
        out += '0';
        return;
    }
    const Decimal d = Shortest(std::fabs(v), Point());
    const int count = d.count, e = d.exponent;
    const std::string_view digits(d.digits, static_cast<std::size_t>(count));

    // The plain form to_chars chooses: the shorter of fixed and scientific, fixed on a tie.
    const int fixedLength = e >= count - 1 ? e + 1 : e >= 0 ? count + 1 : count + 1 - e;
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + (std::abs(e) >= 100 ? 3 : 2);
    if (fixedLength <= scientificLength) {
        if (e >= count - 1) {
            // A whole number (every double whose shortest form has no fraction is one):
            // to_chars writes it exactly, as printf's %.0f, not its shortest digits padded
            // with zeros (123456789012345677877, not 123456789012345680000).
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(v));
            out += whole;
        } else if (e >= 0) {
            out += digits.substr(0, static_cast<std::size_t>(e) + 1);
            out += '.';
            out += digits.substr(static_cast<std::size_t>(e) + 1);
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out += digits;
        }
        return;
    }
    out += digits[0];
    if (count > 1) {
        out += '.';
        out += digits.substr(1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
    out += exponent;
}

void AppendTime(std::string& out, double ms)
{
    const Point point;
    char text[400];  // %f of the largest double has 309 digits before the point
    for (int decimals = 0;; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, ms);
        point.ToC(text);
        if (std::fabs(point.Read(text) - ms) <= 1e-12 || decimals == 12) {
            out += text;
            return;
        }
    }
}

std::string TraceCsv(const Run& run, const Run* reference)
{
    const SampleSeries* own[] = {&run.Series1(), &run.Series2(), &run.Series3()};
    std::string out = "t_ms,Iin_A,Uin_V,Uout_V";
    if (reference)
        out += ",ref_Iin_A,ref_Uin_V,ref_Uout_V";
    out += '\n';
    const std::size_t count = run.Series1().Count();
    out.reserve(out.size() + count * (reference ? 140 : 80));
    for (std::size_t i = 0; i < count; ++i) {
        AppendTime(out, run.Series1().XValue(i));
        for (const SampleSeries* s : own) {
            out += ',';
            AppendShortest(out, s->YValue(i));
        }
        if (reference) {
            for (const SampleSeries* s : {&reference->Series1(), &reference->Series2(), &reference->Series3()}) {
                out += ',';
                if (i < s->Count())
                    AppendShortest(out, s->YValue(i));
            }
        }
        out += '\n';
    }
    return out;
}

void AppendFigure(std::string& out, double value)
{
    AppendShortest(out, WithinCap(value) ? value : MaxSettlingMs);
}

std::string MeasurementCsv(const Measurement& m)
{
    std::string out = "quantity,value,unit\n";
    const auto row = [&](const char* key, double value, const char* unit) {
        out += key;
        out += ',';
        AppendFigure(out, value);
        out += ',';
        out += unit;
        out += '\n';
    };
    for (const FigureRow& r : FigureRows) {
        row(r.key, m.exact.*r.exact, r.unit);
        if (r.withinCapKey)
            row(r.withinCapKey, WithinCap(m.exact.*r.exact) ? 1 : 0, "");
    }
    // Each rule that estimates a figure is followed by whether its assumptions hold here.
    for (const RuleRow& r : RuleRows) {
        if (r.circuit != m.circuit)
            continue;
        row(r.key, m.approx.*r.value, r.unit);
        if (FigureOf(r))
            row(AppliesKey(r).c_str(), FailingAssumptions(r, m).empty() ? 1 : 0, "");
    }
    if (CircuitOf(m.circuit).chokeState)
        row(ChokeContinuousKey, m.chokeContinuous ? 1 : 0, "");
    return out;
}
