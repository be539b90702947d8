#pragma once

// What a lab compares: a run pinned beside the live one, and two time cursors on the chart
// with their values and differences. Shared by every front end.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/model.h"
#include "run/measure.h"
#include "run/predict.h"
#include "run/params.h"
#include "run/run.h"

// A setting kept for comparison. Its run follows the live sweep length, so that both share
// the time axis; its figures are measured once, when it is pinned.
class PinnedRun {
public:
    PinnedRun(const Positions& p, int halfPeriods, Lang lang, std::string decimalSeparator);
    void SetLanguage(Lang lang, std::string decimalSeparator);

    // Runs the pinned setting again over another sweep length.
    void SweepTo(int halfPeriods);

    const Run& run() const { return *run_; }
    const Positions& positions() const { return positions_; }
    // Measured on first asking: a panel that stays closed costs nothing.
    const Measurement& measurement() const;

private:
    Positions positions_;
    std::unique_ptr<tModel> model_;
    std::unique_ptr<Run> run_;
    mutable std::optional<Measurement> measurement_;
};

// The readout of a pinned run's sample, marked as the pinned run's and naming its setting.
std::string PinnedReadoutText(const Run& pinned, std::size_t index);

// The values at sample `index` as a screen reader speaks them, in the readout's format:
// "t 12,3 мс: Iвх 5,1 А, Uвх 254,0 В, Uн 281,0 В".
std::string CursorText(const Run& run, std::size_t index);

// Two cursors on the chart: A follows the keys, B is put where A stands.
struct Cursors {
    std::size_t a = 0;
    std::optional<std::size_t> b{};
};

// The panel's rows for the cursors once B is put: Δt and the change of each curve from B to
// A, and the pinned run's changes beside them.
std::vector<PanelRow> CursorRows(const Run& run, const Cursors& cursors, const Run* pinned);

// The panel's heading: the live setting, then the pinned one's and the cursors' times.
std::string PanelHeading(const Run& run, const Run* pinned, const Cursors* cursors);

// Everything the measurement panel shows, as every front end shows it: the heading, the
// columns (the pinned run's while one is pinned), the figures of `m` and the cursors' rows.
struct PanelContent {
    std::string heading;
    std::vector<PanelColumn> columns;
    std::vector<PanelRow> rows;
    std::string predictions{};  // PredictionsLine's, for the report
};
// With figures held back, their predictions' columns stand and the rows are as HoldBack
// makes them.
PanelContent PanelContentOf(const Run& run, const Measurement& m, const PinnedRun* pinned, const Cursors& cursors,
                            const HeldBack* held = nullptr);
