/*
 * Keeps a second setting for comparison and turns the live and pinned runs into the measurement
 * panel's texts. PinnedRun owns its own model and Run, replays them with the positions it was
 * given, and measures those positions once on demand. The text functions read the three sample
 * series, clamp every cursor index to the last sample, and write numbers with the run's decimal
 * separator. PanelContentOf joins the heading, columns, figure rows and cursor rows, in that
 * order.
 */
#include "run/compare.h"

#include <algorithm>

#include "run/format.h"

// Members are built in declaration order, so model_ exists before run_ is handed *model_, and run_
// is destroyed before model_.
PinnedRun::PinnedRun(const Positions& p, int halfPeriods, Lang lang, std::string decimalSeparator)
    : positions_(p), model_(MakeModel(p.circuit)), run_(std::make_unique<Run>(*model_, lang, std::move(decimalSeparator)))
{
    run_->StartUp(positions_);
    SweepTo(halfPeriods);
}

void PinnedRun::SetLanguage(Lang lang, std::string decimalSeparator)
{
    // The kept positions go with every call into the run, so the pinned setting never changes
    // after construction.
    run_->SetLanguage(lang, std::move(decimalSeparator), positions_);
}

void PinnedRun::SweepTo(int halfPeriods)
{
    run_->SweepTo(halfPeriods, positions_);
}

// Nothing here clears the cache, so the figures stay those of the first request even after SweepTo
// or SetLanguage; they depend only on positions_.
const Measurement& PinnedRun::measurement() const
{
    if (!measurement_)
        measurement_ = Measure(positions_);
    return *measurement_;
}

std::string PinnedReadoutText(const Run& pinned, std::size_t index)
{
    return Text(pinned.lang(), Msg::PinnedReadout,
                {SettingText(pinned.settingCaptions()), ReadoutText(pinned, pinned.Series1(), index)});
}

namespace {

struct Quantity {
    Msg name;
    Msg unit;
    int decimals;  // in the panel's differences
};
// Series1 to Series3 as the cursor texts name them.
constexpr Quantity Quantities[] = {
    {Msg::SymbolIin, Msg::UnitA, 2}, {Msg::SymbolUin, Msg::UnitV, 1}, {Msg::SymbolUload, Msg::UnitV, 1}};

// Series 0, 1 and 2 are Series1 to Series3. The index is clamped to that series' own last sample,
// so a shorter pinned series gives its final value.
double Value(const Run& run, int series, std::size_t index)
{
    const SampleSeries* s[] = {&run.Series1(), &run.Series2(), &run.Series3()};
    const SampleSeries& hit = *s[series];
    return hit.YValue(std::min(index, hit.Count() - 1));
}

}  // namespace

// The index is clamped to the last sample: with 300 samples, index 500 reads sample 299. Every
// value is written with one decimal, whatever the quantity's panel decimals.
std::string CursorText(const Run& run, std::size_t index)
{
    if (run.Series1().Count() == 0)
        return {};
    index = std::min(index, run.Series1().Count() - 1);
    const std::string& sep = run.decimalSeparator();
    const Lang lang = run.lang();
    std::string text = Text(lang, Msg::CursorTime, {FormatFixed(run.Series1().XValue(index), 1, sep)});
    for (int s = 0; s < 3; ++s)
        text += std::string(s ? ", " : " ") + std::string(Text(lang, Quantities[s].name)) + " " +
                FormatFixed(Value(run, s, index), 1, sep) + " " + std::string(Text(lang, Quantities[s].unit));
    return text;
}

// Differences are A minus B: with A at 12.3 ms and B at 10.0 ms, Δt is 2.30, written with two
// decimals. Currents take two decimals and voltages one. The pinned run uses the same indices,
// clamped again to its own series, and all units come from the live run's language.
std::vector<PanelRow> CursorRows(const Run& run, const Cursors& cursors, const Run* pinned)
{
    if (!cursors.b || run.Series1().Count() == 0)
        return {};
    const std::string& sep = run.decimalSeparator();
    const std::size_t last = run.Series1().Count() - 1;
    const std::size_t a = std::min(cursors.a, last), b = std::min(*cursors.b, last);
    std::vector<PanelRow> rows;
    rows.push_back({.name = std::string(Text(run.lang(), Msg::CursorsTime)),
                    .value = FormatFixed(run.Series1().XValue(a) - run.Series1().XValue(b), 2, sep) + " " +
                             std::string(Text(run.lang(), Msg::UnitMs))});
    for (int s = 0; s < 3; ++s) {
        const Quantity& q = Quantities[s];
        const auto change = [&](const Run& r) {
            return FormatFixed(Value(r, s, a) - Value(r, s, b), q.decimals, sep) + " " + std::string(Text(run.lang(), q.unit));
        };
        PanelRow row{.name = Text(run.lang(), Msg::CursorsChange, {Text(run.lang(), q.name)}), .value = change(run)};
        if (pinned && pinned->Series1().Count() > 0)
            row.reference = change(*pinned);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string PanelHeading(const Run& run, const Run* pinned, const Cursors* cursors)
{
    std::string heading = SettingText(run.settingCaptions());
    if (pinned)
        heading.append("\n").append(Text(run.lang(), Msg::HeadingComparison, {SettingText(pinned->settingCaptions())}));
    if (cursors && cursors->b && run.Series1().Count() > 0) {
        const std::size_t last = run.Series1().Count() - 1;
        const std::string& sep = run.decimalSeparator();
        heading.append("\n").append(Text(run.lang(), Msg::HeadingCursors,
                                          {FormatFixed(run.Series1().XValue(std::min(cursors->a, last)), 2, sep),
                                           FormatFixed(run.Series1().XValue(std::min(*cursors->b, last)), 2, sep)}));
    }
    return heading;
}

// HoldBack rewrites the figure rows before the cursor rows are appended, so it never sees them.
// Asking for the pinned measurement here is what first measures it.
PanelContent PanelContentOf(const Run& run, const Measurement& m, const PinnedRun* pinned, const Cursors& cursors,
                            const HeldBack* held)
{
    const Run* pinnedRun = pinned ? &pinned->run() : nullptr;
    const bool holding = held && !held->keys.empty();
    PanelContent content{PanelHeading(run, pinnedRun, &cursors), ShownColumns(pinned != nullptr, holding),
                         PanelRows(m, pinned ? &pinned->measurement() : nullptr, run.lang(), run.decimalSeparator())};
    if (holding) {
        HoldBack(content.rows, *held, m, run.lang(), run.decimalSeparator());
        content.predictions = PredictionsLine(run.lang(), *held, m, run.decimalSeparator());
    }
    for (PanelRow& r : CursorRows(run, cursors, pinnedRun))
        content.rows.push_back(std::move(r));
    return content;
}
