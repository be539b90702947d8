/*
 * Holds one session of the lab: its layout and decimal sign, the model and its run, the slider
 * positions, a pinned run, the cursors, predictions held back, the link, and the Imax item.
 * Mutators that change what is shown end in Changed, which raises generation_, and
 * settingGeneration_ as well when the setting itself changed, by a rerun or an opened link.
 * Setting changes go through Rerun, which restarts the run from positions_; sweeps only move it
 * and let the pinned run follow its half-periods.
 */
#include "view/lab_state.h"

#include <algorithm>

#include "run/measure.h"

// run_ is built over *model_, so model_ must be made first; the run then starts from the circuit's
// designed positions.
LabState::LabState(const ProgramLayout& layout, std::string decimal)
    : layout_(&layout),
      decimal_(std::move(decimal)),
      model_(MakeModel(layout.circuit)),
      run_(*model_, layout.lang, decimal_),
      positions_(DesignedPositions(layout.circuit))
{
    run_.StartUp(positions_);
}

void LabState::Changed(bool setting)
{
    ++generation_;
    if (setting)
        ++settingGeneration_;
}

void LabState::Rerun()
{
    held_.revealed = false;  // a new setting's figures are held back again
    run_.Restart(positions_);
    Changed(true);
}

void LabState::SetLanguage(Lang lang, std::string decimal)
{
    layout_ = &layout_->inLanguage(lang);
    link_.lang = lang;  // a link copied from now on opens in it
    decimal_ = std::move(decimal);
    run_.SetLanguage(lang, decimal_, positions_);
    if (pinned_)
        pinned_->SetLanguage(lang, decimal_);
    Changed(false);
}

// The position is clamped to the slider's range at the present wide setting, and the clamped one
// is returned for the caller to show.
int LabState::SetPosition(Input input, int position)
{
    const SliderParam& s = SliderOf(input);
    positions_.*s.position = s.Clamp(position, positions_.wide);
    Rerun();
    return positions_.*s.position;
}

// An index outside CValues is refused without a rerun.
bool LabState::SetCapacitor(int item)
{
    if (item < 0 || item >= static_cast<int>(CValues.size()))
        return false;
    positions_.CF = item;
    Rerun();
    return true;
}

// A readable value comes back as its position; any other text as the refusal message, naming the
// slider by its laid-out accessible name, or its own name where none is laid out.
std::variant<int, std::string> LabState::TypedValue(Input input, std::string_view text) const
{
    const SliderParam& s = SliderOf(input);
    if (const std::optional<int> position = TypedPosition(s, text, positions_.wide))
        return *position;
    const auto place = std::find_if(layout_->sliders.begin(), layout_->sliders.end(),
                                    [&](const SliderPlace& p) { return p.input == input; });
    const std::string_view spoken = place != layout_->sliders.end() ? std::string_view(place->accessibleName) : s.name;
    return ValueRefusedText(layout_->lang, s, text, spoken, decimal_, positions_.wide);
}

// Only the sign of delta counts. The pinned run follows to the run's half-periods, so both stay on
// the same span.
void LabState::Sweep(int delta)
{
    if (delta < 0)
        run_.ShrinkButtonClick(positions_);
    else if (delta > 0)
        run_.GrowButtonClick(positions_);
    if (pinned_)
        pinned_->SweepTo(run_.halfPeriods());
    Changed(false);
}

// Neither reruns nor calls Changed.
bool LabState::SetImax(int item)
{
    if (item < 0 || item >= static_cast<int>(ImaxValues.size()))
        return false;
    imax_ = item;  // no panel shows the scale
    return true;
}

// Every slider of the present circuit is clamped again to its range at the new setting before the
// rerun.
void LabState::SetWideRanges(bool on)
{
    positions_.wide = on;
    for (const SliderParam& s : Sliders)
        if (s.In(positions_.circuit))
            positions_.*s.position = s.Clamp(positions_.*s.position, on);
    Rerun();
}

void LabState::Pin()
{
    pinned_ = std::make_unique<PinnedRun>(positions_, run_.halfPeriods(), run_.lang(), decimal_);
    Changed(false);
}

void LabState::Unpin()
{
    pinned_.reset();
    Changed(false);
}

// Unchanged cursors leave the generation alone, so nothing is redrawn.
void LabState::SetCursors(const Cursors& cursors)
{
    if (cursors.a == cursors_.a && cursors.b == cursors_.b)
        return;
    cursors_ = cursors;
    Changed(false);
}

bool LabState::Predict(std::string_view key, std::string text)
{
    return held_.Predict(key, std::move(text));
}

void LabState::Reveal()
{
    held_.revealed = true;
    Changed(false);
}

std::string LabState::LinkText() const
{
    Link link = link_;
    link.positions = positions_;
    link.halfPeriods = run_.halfPeriods();
    link.imaxItem = imax_;
    return ::LinkText(link, layout_->programFile);
}

// A link that fails to parse returns its fault's text and changes nothing. Otherwise its hidden
// keys and tolerance, DefaultTolerancePercent where it gives none, replace the held predictions.
std::optional<std::string> LabState::OpenLink(std::string_view text)
{
    auto parsed = ParseLink(text, layout_->programFile);
    if (const LinkFault* fault = std::get_if<LinkFault>(&parsed))
        return LinkFaultText(layout_->lang, *fault, decimal_);
    link_ = std::get<Link>(parsed);
    held_ = {.keys = link_.hide, .tolerancePercent = link_.tolerance.value_or(DefaultTolerancePercent)};
    positions_ = link_.positions;
    imax_ = link_.imaxItem;
    run_.SweepTo(link_.halfPeriods, positions_);
    if (pinned_)
        pinned_->SweepTo(run_.halfPeriods());
    Changed(true);
    return std::nullopt;
}

// Kept only for the next copied link; nothing is redrawn.
void LabState::SetDependenceShown(std::optional<LinkDependence> shown)
{
    link_.dependence = std::move(shown);
}

std::string LabState::TaskLine() const
{
    return link_.task.empty() ? std::string() : Text(layout_->lang, Msg::TaskLine, {link_.task});
}

PanelContent LabState::PanelContentNow() const
{
    return PanelContentOf(run_, Measure(positions_), pinned_.get(), cursors_, &held_);
}

Report LabState::ReportOn(const std::string& date) const
{
    return ReportOf(layout_->lang, layout_->programName, link_.task, date, PanelContentNow(), decimal_);
}
