#include "run/csv.h"

#include <charconv>
#include <cmath>

void AppendShortest(std::string& out, double v)
{
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, result.ptr);
}

std::string MeasurementCsv(const Measurement& m)
{
    std::string out = "quantity,value,unit\n";
    const auto row = [&](const char* key, double value, const char* unit) {
        out += key;
        out += ',';
        if (std::isinf(value)) {
            out += '>';
            AppendShortest(out, MaxSettlingMs);
        } else {
            AppendShortest(out, value);
        }
        out += ',';
        out += unit;
        out += '\n';
    };
    for (const FigureRow& r : FigureRows)
        row(r.key, m.exact.*r.exact, r.unit);
    for (const RuleRow& r : RuleRows)
        if (r.circuit == m.circuit)
            row(r.key, m.approx.*r.value, r.unit);
    return out;
}
