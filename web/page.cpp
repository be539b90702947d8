/*
 * Holds a program's LabState together with the chart state derived from it, and answers the page
 * in JSON or pixel arrays. Changes go through up to three steps in this order. Relayout rebuilds
 * the frame from the size, lettering and imax; Rescale lays out the time axis again only when the
 * run's length changes, then redoes the off-scale marks, the device frame and the live curves in
 * reduced_[0..2]; ReducePinned fills reduced_[3..5]. Relayout and Rescale do nothing until
 * SetChart supplies a width function.
 */
#include "web/page.h"

#include "run/csv.h"
#include "run/measure.h"
#include "run/netlist.h"
#include "view/audio_trace.h"
#include "web/json.h"

#include <stdexcept>
#include <variant>

// The members initialise in declaration order, which this relies on: symbols_ comes before lab_,
// which takes its decimal sign, and lab_ before series_, which points into lab_'s run. series_ is
// set only here.
Page::Page(const ProgramLayout& layout, NumberSymbols symbols)
    : symbols_(std::move(symbols)),
      lab_(layout, symbols_.decimal),
      series_{&lab_.run().Series1(), &lab_.run().Series2(), &lab_.run().Series3()}
{
    frame_.lang = layout.lang;
}

void Page::SetLanguage(Lang lang, NumberSymbols symbols)
{
    // symbols_ must change before Relayout, which letters the axes with it.
    symbols_ = std::move(symbols);
    lab_.SetLanguage(lang, symbols_.decimal);
    frame_.lang = lang;
    Relayout();
}

std::string Page::StateJson() const
{
    const Run& run = lab_.run();
    const Positions& positions = lab_.positions();
    JsonWriter j;
    j.BeginObject().Key("positions").BeginObject();
    for (const SliderPlace& place : Layout().sliders) {
        const SliderParam& p = SliderOf(place.input);
        j.Key(p.name).Int(positions.*p.position);
    }
    j.Key("CFGroup").Int(positions.CF).EndObject();
    j.Key("captions").BeginObject();
    for (const CaptionPlace& c : Layout().captions)
        j.Key(c.name).String(run.captions().*c.text);
    j.EndObject();
    j.Key("typed").BeginObject();
    for (const SliderPlace& place : Layout().sliders) {
        const SliderParam& p = SliderOf(place.input);
        std::string text = OptionText(p, positions.*p.position);
        // Only the first '.' is replaced, so with "," as the decimal sign an option text "0.5" is
        // sent as "0,5".
        if (const std::size_t point = text.find('.'); point != std::string::npos)
            text.replace(point, 1, symbols_.decimal);
        j.Key(p.name).String(text);
    }
    j.EndObject();
    j.Key("halfPeriods").Int(run.halfPeriods());
    j.Key("shrinkEnabled").Bool(run.ShrinkEnabled()).Key("growEnabled").Bool(run.GrowEnabled());
    j.Key("imax").Int(lab_.imax()).Key("pinned").Bool(Pinned()).Key("wide").Bool(positions.wide);
    // The figures held back and not yet revealed, which the dependence panel leaves out.
    j.Key("hidden").BeginArray();
    // The hidden keys come in FigureRows' order.
    for (const FigureRow& f : FigureRows)
        if (lab_.held().Hides(f.key))
            j.String(f.key);
    j.EndArray();
    // The view the last link opened, if any.
    j.Key("dependence");
    if (const std::optional<LinkDependence>& view = lab_.link().dependence)
        j.BeginObject().Key("parameter").String(view->parameter).Key("figure").String(view->figure).EndObject();
    else
        j.Null();
    j.EndObject();
    return j.Text();
}

bool Page::SetControl(std::string_view name, int position)
{
    // CFGroup is matched before any slider lookup. If SetCapacitor refuses, the chart is not
    // rescaled and the call returns false.
    if (name == "CFGroup") {
        if (!lab_.SetCapacitor(position))
            return false;
        Rescale();
        return true;
    }
    const SliderPlace* place = SliderNamed(name);
    if (!place)
        return false;
    // Rescale rather than Relayout: the frame stays unless the time span changed, and the pinned
    // curves are not reduced again.
    lab_.SetPosition(place->input, position);
    Rescale();
    return true;
}

const SliderPlace* Page::SliderNamed(std::string_view name) const
{
    for (const SliderPlace& place : Layout().sliders)
        if (name == SliderOf(place.input).name)
            return &place;
    return nullptr;
}

std::string Page::TypeValue(std::string_view slider, std::string_view text)
{
    const SliderPlace* place = SliderNamed(slider);
    // An unknown slider throws here, whereas SetControl only returns false.
    if (!place)
        throw std::invalid_argument("no slider named " + std::string(slider));  // the script's mistake
    // Either a position or a refusal. A refusal goes back word for word and sets nothing; a
    // position goes through SetControl under the same name, and the answer is then empty.
    std::variant<int, std::string> typed = lab_.TypedValue(place->input, text);
    if (std::string* refused = std::get_if<std::string>(&typed))
        return std::move(*refused);
    SetControl(slider, std::get<int>(typed));
    return {};
}

void Page::Sweep(int delta)
{
    lab_.Sweep(delta);
    Rescale();
    // Sweeping changes the run's length and may re-lay the time axis, so the pinned curves are
    // reduced again onto it.
    ReducePinned();
}

void Page::SetImax(int item)
{
    // Relayout happens only when SetImax reports a change; the item indexes ImaxValues for the
    // current scale.
    if (lab_.SetImax(item))
        Relayout();
}

std::string Page::LinkText() const
{
    return lab_.LinkText();
}

std::string Page::OpenLink(std::string_view text)
{
    if (std::optional<std::string> refused = lab_.OpenLink(text))
        return std::move(*refused);
    // A link can change every control at once, so the whole chart is laid out again.
    Relayout();
    return {};
}

void Page::SetChart(Size size, double ratio, TextMetrics metrics)
{
    size_ = size;
    ratio_ = ratio;
    metrics_ = std::move(metrics);
    Relayout();
}

void Page::Relayout()
{
    if (!metrics_.width)
        return;  // not laid out before the page says how it letters
    LayOutVertical(frame_, size_, metrics_, symbols_, ImaxValues[lab_.imax()], ImaxValues);
    Rescale(true);
    ReducePinned();
}

void Page::Rescale(bool relaidOut)
{
    if (!metrics_.width)
        return;
    const SampleSeries& s = lab_.run().Series1();
    // A run of the same length keeps the time axis, and the frame with it.
    const double tMax = s.Count() > 0 ? s.XValue(s.Count() - 1) : 1.0;
    if (relaidOut || tMax != frame_.bottom.max) {
        LayOutTime(frame_, 0.0, tMax, metrics_, symbols_);
        frameScene_ = FrameScene(frame_, metrics_, symbols_);
        // A new generation tells SceneJson to send the frame layer again to a page holding an
        // older one.
        ++frameGeneration_;
    }
    marks_ = PlaceOffScaleMarks(frame_, series_, metrics_, symbols_.decimal);
    device_ = DeviceFrameOf(frame_, ratio_, contrast_);
    for (int k = 0; k < 3; ++k)
        ReduceSeries(series_, k, device_, reduced_[k]);
}

// Only when the pinned run or the frame changes: a slider leaves it as it is. The page draws
// the pinned run under the live one with the frame, which it takes again.
void Page::ReducePinned()
{
    // Bumped on every call, since the page draws the pinned run together with the frame and takes
    // both again.
    ++frameGeneration_;
    const PinnedRun* pinned = lab_.pinned();
    pinnedSeries_ = pinned ? ChartSeries{&pinned->run().Series1(), &pinned->run().Series2(), &pinned->run().Series3()}
                           : ChartSeries{};
    for (int k = 0; k < 3; ++k) {
        // With nothing pinned, reduced_[3..5] are emptied, so Curve(3) to Curve(5) give empty
        // lists.
        if (pinned)
            ReduceSeries(pinnedSeries_, k, device_, reduced_[3 + k]);
        else
            reduced_[3 + k].clear();
    }
}

void Page::SetContrastLines(bool on)
{
    contrast_ = on;
    // contrast_ only takes effect through DeviceFrameOf in Rescale, which Relayout reaches.
    Relayout();
}

void Page::SetWideRanges(bool on)
{
    lab_.SetWideRanges(on);
    Rescale();
}

void Page::Pin()
{
    lab_.Pin();
    ReducePinned();
}

void Page::Unpin()
{
    lab_.Unpin();
    ReducePinned();
}

std::vector<float> Page::ChartAudioSamples(int series, int rate) const
{
    // An out-of-range index or a missing series gives no samples rather than an out-of-bounds
    // read. Series 0 is read against the left axis and series 1 and 2 against the right.
    if (series < 0 || series >= static_cast<int>(series_.size()) || !series_[series])
        return {};
    const AxisMap& axis = series == 0 ? frame_.left : frame_.right;
    return AudioTraceSamples(ChartAudioTrace(*series_[series], series, axis, lab_.cursors(), marks_), rate);
}

bool Page::CursorKey(std::string_view key, bool shift)
{
    Cursors cursors = lab_.cursors();
    // The cursors are edited on a copy and written back even when the key is not taken; the key
    // counts as taken for any action other than None.
    const bool taken = ApplyCursorKey(cursors, key, shift, lab_.run().Series1(), frame_.bottom) != CursorAction::None;
    lab_.SetCursors(cursors);
    return taken;
}

std::string Page::Csv() const
{
    // The pinned run goes to TraceCsv only while one is pinned, otherwise null.
    return TraceCsv(lab_.run(), lab_.pinned() ? &lab_.pinned()->run() : nullptr);
}

std::string Page::NetlistText() const
{
    return Netlist(lab_.run(), lab_.positions());
}

std::string Page::MeasurementsJson() const
{
    const PanelContent c = lab_.PanelContentNow();
    const Lang lang = lab_.lang();
    JsonWriter j;
    j.BeginObject().Key("title").String(PanelTitle(lang, Layout().programName));
    j.Key("setting").String(c.heading);
    j.Key("columns").BeginArray();
    // A column's "key" is "prediction" for the predictions' column, "rule" for the rule or
    // difference column, and empty for the rest.
    for (const PanelColumn& column : c.columns)
        j.BeginObject().Key("title").String(Text(lang, column.title)).Key("right").Bool(column.rightAligned)
            .Key("key").String(column.text == &PanelRow::prediction ? "prediction"
                               : column.text == &PanelRow::rule || column.text == &PanelRow::difference ? "rule"
                                                                                                        : "")
            .EndObject();
    j.EndArray().Key("rows").BeginArray();
    for (const PanelRow& r : c.rows) {
        j.BeginArray();
        for (const PanelColumn& column : c.columns)
            j.String(r.*column.text);
        j.EndArray();
    }
    // What each row's rule assumes, the title of its rule's cells.
    j.EndArray().Key("tips").BeginArray();
    for (const PanelRow& r : c.rows)
        j.String(r.ruleTip);
    // A figure hidden with a held one says so in a sentence, which wraps as the rules' do.
    j.EndArray().Key("concealed").BeginArray();
    for (const PanelRow& r : c.rows)
        j.Bool(r.concealed);
    j.EndArray().Key("held").BeginArray();
    // The loop is bounded by both the rows and FigureRows, because row i is paired with
    // FigureRows[i]. Only rows with a non-empty held key appear, and the unit is empty where the
    // figure has no shown unit.
    for (std::size_t i = 0; i < c.rows.size() && i < std::size(FigureRows); ++i)
        if (!c.rows[i].held.empty())
            j.BeginObject().Key("row").Int(static_cast<long long>(i)).Key("key").String(c.rows[i].held)
                .Key("name").String(PredictionFieldName(lang, FigureRows[i])).Key("open").Bool(c.rows[i].predictionOpen)
                .Key("unit").String(FigureRows[i].shownUnit ? Text(lang, *FigureRows[i].shownUnit) : "").EndObject();
    j.EndArray().EndObject();
    return j.Text();
}

void Page::Predict(const std::string& key, const std::string& text)
{
    lab_.Predict(key, text);
}

void Page::Reveal()
{
    lab_.Reveal();
}

std::string Page::TaskLine() const
{
    return lab_.TaskLine();
}

std::string Page::ReportJson(const std::string& date) const
{
    const Report r = lab_.ReportOn(date);
    JsonWriter j;
    j.BeginObject().Key("title").String(r.title).Key("date").String(r.date).Key("student").String(r.student);
    j.Key("task").String(r.task).Key("setting").String(r.setting).Key("predictions").String(r.predictions);
    j.Key("columns").BeginArray();
    for (const std::string& title : r.columns)
        j.String(title);
    // "columns" and "right" are parallel arrays: the n-th flag aligns the n-th column.
    j.EndArray().Key("right").BeginArray();
    for (const bool right : r.rightAligned)
        j.Bool(right);
    j.EndArray().Key("rows").BeginArray();
    for (const auto& row : r.rows) {
        j.BeginArray();
        for (const std::string& cell : row)
            j.String(cell);
        j.EndArray();
    }
    j.EndArray().EndObject();
    return j.Text();
}
