#include "run/compare.h"

#include <algorithm>

#include "run/format.h"

PinnedRun::PinnedRun(const Positions& p, int halfPeriods, std::string decimalSeparator)
    : positions_(p), model_(MakeModel(p.circuit)), run_(std::make_unique<Run>(*model_, std::move(decimalSeparator)))
{
    run_->StartUp(positions_);
    SweepTo(halfPeriods);
}

void PinnedRun::SweepTo(int halfPeriods)
{
    run_->SweepTo(halfPeriods, positions_);
}

const Measurement& PinnedRun::measurement() const
{
    if (!measurement_)
        measurement_ = Measure(positions_);
    return *measurement_;
}

std::string PinnedReadoutText(const Run& pinned, std::size_t index)
{
    return "Запомненный прогон (" + SettingText(pinned.captions()) + "):\n" + ReadoutText(pinned, pinned.Series1(), index);
}

namespace {

struct Quantity {
    const char* name;
    const char* unit;
    int decimals;  // in the panel's differences
};
// Series1 to Series3 as the cursor texts name them.
constexpr Quantity Quantities[] = {{"Iвх", "А", 2}, {"Uвх", "В", 1}, {"Uн", "В", 1}};

double Value(const Run& run, int series, std::size_t index)
{
    const SampleSeries* s[] = {&run.Series1(), &run.Series2(), &run.Series3()};
    const SampleSeries& hit = *s[series];
    return hit.YValue(std::min(index, hit.Count() - 1));
}

}  // namespace

std::string CursorText(const Run& run, std::size_t index)
{
    if (run.Series1().Count() == 0)
        return {};
    index = std::min(index, run.Series1().Count() - 1);
    const std::string& sep = run.decimalSeparator();
    std::string text = "t " + FormatFixed(run.Series1().XValue(index), 1, sep) + " мс:";
    for (int s = 0; s < 3; ++s)
        text += std::string(s ? ", " : " ") + Quantities[s].name + " " + FormatFixed(Value(run, s, index), 1, sep) +
                " " + Quantities[s].unit;
    return text;
}

std::vector<PanelRow> CursorRows(const Run& run, const Cursors& cursors, const Run* pinned)
{
    if (!cursors.b || run.Series1().Count() == 0)
        return {};
    const std::string& sep = run.decimalSeparator();
    const std::size_t last = run.Series1().Count() - 1;
    const std::size_t a = std::min(cursors.a, last), b = std::min(*cursors.b, last);
    std::vector<PanelRow> rows;
    rows.push_back({.name = "Курсоры: Δt (A − B)",
                    .value = FormatFixed(run.Series1().XValue(a) - run.Series1().XValue(b), 2, sep) + " мс"});
    for (int s = 0; s < 3; ++s) {
        const Quantity& q = Quantities[s];
        const auto change = [&](const Run& r) {
            return FormatFixed(Value(r, s, a) - Value(r, s, b), q.decimals, sep) + " " + q.unit;
        };
        PanelRow row{.name = std::string("Курсоры: Δ") + q.name + " (A − B)", .value = change(run)};
        if (pinned && pinned->Series1().Count() > 0)
            row.reference = change(*pinned);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string PanelHeading(const Run& run, const Run* pinned, const Cursors* cursors)
{
    std::string heading = SettingText(run.captions());
    if (pinned)
        heading += "\nСравнение: " + SettingText(pinned->captions());
    if (cursors && cursors->b && run.Series1().Count() > 0) {
        const std::size_t last = run.Series1().Count() - 1;
        const std::string& sep = run.decimalSeparator();
        heading += "\nКурсор A: " + FormatFixed(run.Series1().XValue(std::min(cursors->a, last)), 2, sep) +
                   " мс, курсор B: " + FormatFixed(run.Series1().XValue(std::min(*cursors->b, last)), 2, sep) + " мс";
    }
    return heading;
}

PanelContent PanelContentOf(const Run& run, const Measurement& m, const PinnedRun* pinned, const Cursors& cursors)
{
    const Run* pinnedRun = pinned ? &pinned->run() : nullptr;
    PanelContent content{PanelHeading(run, pinnedRun, &cursors), ShownColumns(pinned != nullptr),
                         PanelRows(m, pinned ? &pinned->measurement() : nullptr, run.decimalSeparator())};
    for (PanelRow& r : CursorRows(run, cursors, pinnedRun))
        content.rows.push_back(std::move(r));
    return content;
}
