#pragma once

// One lab as either edition holds it: the setting and its run, the wider ranges, the current
// scale, what the last link opened, the figures held back and their predictions, the pinned
// run, the chart's cursors and the language; and the operations on them, each once, so that
// the window and the page cannot drift. Standard library only; the front ends paint it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "models/model.h"
#include "run/compare.h"
#include "run/params.h"
#include "run/predict.h"
#include "run/run.h"
#include "view/layout.h"
#include "view/link.h"
#include "view/report.h"

class LabState {
public:
    // At the designed setting, its run started up.
    LabState(const ProgramLayout& layout, std::string decimal);
    LabState(const LabState&) = delete;  // the run holds the model by reference
    LabState& operator=(const LabState&) = delete;

    const ProgramLayout& layout() const { return *layout_; }
    Lang lang() const { return layout_->lang; }
    const std::string& decimal() const { return decimal_; }
    const Run& run() const { return run_; }
    const Positions& positions() const { return positions_; }
    bool wide() const { return positions_.wide; }
    int imax() const { return imax_; }
    // What the last link opened set besides the controls: its task, the figures it holds back.
    const Link& link() const { return link_; }
    const HeldBack& held() const { return held_; }
    const PinnedRun* pinned() const { return pinned_.get(); }
    const Cursors& cursors() const { return cursors_; }

    // Counts every change of what a panel shows (the setting, the wider ranges, the sweep, the
    // pinned run, the cursors, the figures held back, the language), so that a panel compares
    // one number with the one it was filled at.
    int generation() const { return generation_; }
    // Counts the changes of the setting alone (the positions with the wider ranges), which a
    // figure measured from it follows; the sweep, the scale and the language leave it.
    int settingGeneration() const { return settingGeneration_; }

    // Every text in another language, numbers with its decimal sign; the rest stays.
    void SetLanguage(Lang lang, std::string decimal);
    // A slider set to a position (a position below its lower limit keeps the limit), then a
    // run from rest; the position kept.
    int SetPosition(Input input, int position);
    // CFGroup's item, then a run from rest; false for no item.
    bool SetCapacitor(int item);
    // A value typed for a slider, with either decimal sign: its position on the slider's grid,
    // or why not, with the slider's range, in the lab's language. Sets nothing.
    std::variant<int, std::string> TypedValue(Input input, std::string_view text) const;
    // The sweep buttons (delta < 0 shrinks, > 0 grows), the pinned run following.
    void Sweep(int delta);
    // ImaxGroup's item; false for no item.
    bool SetImax(int item);
    // The sliders over the wider ranges or the designed ones, each position kept within them,
    // then a run from rest.
    void SetWideRanges(bool on);
    // Keeps the present setting's run for comparison, or lets it go.
    void Pin();
    void Unpin();
    void SetCursors(const Cursors& cursors);
    // A prediction typed for a held figure; false where none is taken (revealed), so that the
    // panel puts its field back. The panel shows it as typed, so no generation is counted.
    bool Predict(std::string_view key, std::string text);
    // The held-back figures beside the predictions, until the setting changes.
    void Reveal();

    // The present setting as a teacher's link, with the task and figures the last link set.
    std::string LinkText() const;
    // Opens a link's setting (language apart: the front end switches to link().lang), or
    // refuses it whole: nothing, or why in the lab's language.
    std::optional<std::string> OpenLink(std::string_view text);
    // The view of a figure against a parameter open (a link copied carries it) or closed.
    void SetDependenceShown(std::optional<LinkDependence> shown);
    // The task line above the chart, or empty where no link set one.
    std::string TaskLine() const;

    // What the measurement panel shows, figures held back as they are.
    PanelContent PanelContentNow() const;
    // The one-page report of `date`.
    Report ReportOn(const std::string& date) const;

private:
    void Rerun();
    void Changed(bool setting);

    const ProgramLayout* layout_;  // in the lab's present language
    std::string decimal_;
    std::unique_ptr<tModel> model_;
    Run run_;
    Positions positions_;
    int imax_ = 0;
    Link link_;
    HeldBack held_;
    std::unique_ptr<PinnedRun> pinned_;
    Cursors cursors_;
    int generation_ = 0;
    int settingGeneration_ = 0;
};
