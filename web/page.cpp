#include "web/page.h"

#include "run/csv.h"
#include "run/measure.h"
#include "run/netlist.h"
#include "view/audio_trace.h"
#include "web/json.h"

#include <span>
#include <stdexcept>
#include <variant>

namespace {

void WriteRect(JsonWriter& j, const Rect& r)
{
    j.BeginArray().Int(r.x).Int(r.y).Int(r.width).Int(r.height).EndArray();
}

std::string Colour(unsigned rgb)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        text += Hex[(rgb >> shift) & 0xf];
    return text;
}

void WriteFixedText(JsonWriter& j, const FixedText& t)
{
    j.Key("name").String(t.name).Key("box");
    WriteRect(j, t.box);
    j.Key("text").String(t.text);
}

void WriteItems(JsonWriter& j, int count, std::string (*text)(int))
{
    j.BeginArray();
    for (int i = 0; i < count; ++i)
        j.String(text(i));
    j.EndArray();
}

const char* KindName(SchematicShape::Kind kind)
{
    switch (kind) {
    case SchematicShape::Line: return "line";
    case SchematicShape::Box: return "box";
    case SchematicShape::Dot: return "dot";
    case SchematicShape::Filled: return "filled";
    case SchematicShape::Outline: return "outline";
    case SchematicShape::Arc: return "arc";
    case SchematicShape::Text: return "text";
    }
    return "";
}

// A canvas's line dash: on and off, or none for a solid line.
void WriteDash(JsonWriter& j, Dash dash)
{
    j.Key("dash").BeginArray();
    if (!dash.solid())
        j.Int(dash.on).Int(dash.off);
    j.EndArray();
}

// Scene items as the page's canvas player reads them: a kind, then the item's fields, inks,
// dashes and anchors by name.
void WriteScene(JsonWriter& j, std::span<const SceneItem> items)
{
    const auto point = [&](double x, double y) { j.BeginArray().Number(x).Number(y).EndArray(); };
    j.BeginArray();
    for (const SceneItem& item : items) {
        j.BeginObject();
        if (const auto* fill = std::get_if<FillItem>(&item)) {
            j.Key("kind").String("fill").Key("box");
            WriteRect(j, fill->box);
            j.Key("ink").String(InkNames[static_cast<int>(fill->ink)]);
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            j.Key("kind").String("line").Key("from");
            point(line->from.x, line->from.y);
            j.Key("to");
            point(line->to.x, line->to.y);
            j.Key("ink").String(InkNames[static_cast<int>(line->ink)]);
            WriteDash(j, line->dash);
        } else if (const auto* text = std::get_if<TextItem>(&item)) {
            j.Key("kind").String("text").Key("at");
            point(text->at.x, text->at.y);
            j.Key("anchor").String(AnchorNames[static_cast<int>(text->anchor)]).Key("rotation").Int(text->rotation);
            j.Key("ink").String(InkNames[static_cast<int>(text->ink)]).Key("text").String(text->text);
        } else if (const auto* polygon = std::get_if<PolygonItem>(&item)) {
            j.Key("kind").String("polygon").Key("corners").BeginArray();
            for (const ScenePoint c : polygon->corners)
                point(c.x, c.y);
            j.EndArray().Key("fill").String(InkNames[static_cast<int>(polygon->fill)]);
            j.Key("edge").String(InkNames[static_cast<int>(polygon->edge)]);
        } else if (const auto* polyline = std::get_if<PolylineItem>(&item)) {
            j.Key("kind").String("polyline").Key("points").BeginArray();
            for (const ScenePoint c : polyline->points)
                point(c.x, c.y);
            j.EndArray().Key("ink").String(InkNames[static_cast<int>(polyline->ink)]).Key("width").Int(polyline->width);
            WriteDash(j, polyline->dash);
        } else if (const auto* curves = std::get_if<CurvesItem>(&item)) {
            j.Key("kind").String("curves").Key("pinned").Bool(curves->pinned);
            j.Key("stroke").Int(curves->stroke).Key("edge").Int(curves->edge);
        } else if (const auto* focus = std::get_if<FocusItem>(&item)) {
            j.Key("kind").String("focus").Key("box");
            WriteRect(j, focus->box);
        }
        j.EndObject();
    }
    j.EndArray();
}

}  // namespace

Page::Page(const ProgramLayout& layout, NumberSymbols symbols)
    : layout_(&layout),
      symbols_(std::move(symbols)),
      model_(MakeModel(layout.circuit)),
      run_(*model_, layout.lang, symbols_.decimal),
      positions_(DesignedPositions(layout.circuit)),
      series_{&run_.Series1(), &run_.Series2(), &run_.Series3()}
{
    frame_.lang = layout.lang;
    run_.StartUp(positions_);
}

void Page::SetLanguage(Lang lang, NumberSymbols symbols)
{
    layout_ = &layout_->inLanguage(lang);
    link_.lang = lang;  // a link copied from now on opens in it
    symbols_ = std::move(symbols);
    run_.SetLanguage(lang, symbols_.decimal, positions_);
    if (pinned_)
        pinned_->SetLanguage(lang, symbols_.decimal);
    frame_.lang = lang;
    Relayout();
}

std::string Page::LayoutJson() const
{
    namespace t = window_texts;
    const ProgramLayout& l = *layout_;
    const auto text = [&l](Msg key) { return Text(l.lang, key); };
    JsonWriter j;
    j.BeginObject();
    j.Key("programName").String(l.programName);
    j.Key("lang").String(CodeOf(l.lang));
    j.Key("languages").BeginArray();
    for (int code = 0; code < LanguageCount; ++code)
        j.BeginObject().Key("code").String(LanguageCodes[code]).Key("name").String(Text(static_cast<Lang>(code), Msg::LanguageName)).EndObject();
    j.EndArray();
    // Every text of the catalogue by its key, for what the page's script writes itself.
    j.Key("texts").BeginObject();
    for (int key = 0; key < MessageCount; ++key)
        j.Key(MessageKeys[key]).String(text(static_cast<Msg>(key)));
    j.EndObject();
    j.Key("title").String(text(Msg::Title));
    j.Key("client").BeginArray().Int(t::Client.width).Int(t::Client.height).EndArray();
    j.Key("chart");
    WriteRect(j, l.chart);
    j.Key("chartName").String(text(Msg::ChartName)).Key("chartTip").String(text(Msg::ChartTip));

    j.Key("imax").BeginObject().Key("box");
    WriteRect(j, l.imaxGroup);
    j.Key("title").String(l.imaxTitle).Key("items");
    WriteItems(j, static_cast<int>(ImaxValues.size()), ImaxItemText);
    j.Key("columns").Int(static_cast<int>(ImaxValues.size())).EndObject();

    j.Key("cf").BeginObject().Key("box");
    WriteRect(j, l.cfGroup);
    j.Key("title").String(text(Msg::CFTitle)).Key("items");
    WriteItems(j, static_cast<int>(CValues.size()), CFItemText);
    j.Key("columns").Int(t::CFColumns).EndObject();

    j.Key("sweep").BeginObject().Key("box");
    WriteRect(j, l.groupBox1);
    j.Key("title").String(text(Msg::SweepTitle));
    j.Key("shrink").BeginObject().Key("box");
    WriteRect(j, l.shrinkButton);
    j.Key("text").String(t::ShrinkText).Key("name").String(text(Msg::ShrinkName)).Key("key").String(t::ShrinkKey).EndObject();
    j.Key("grow").BeginObject().Key("box");
    WriteRect(j, l.growButton);
    j.Key("text").String(t::GrowText).Key("name").String(text(Msg::GrowName)).Key("key").String(t::GrowKey).EndObject();
    j.EndObject();

    j.Key("sliders").BeginArray();
    for (const SliderPlace& place : l.sliders) {
        const SliderParam& p = SliderOf(place.input);
        std::string caption;
        for (const CaptionPlace& c : l.captions)
            if (c.text == p.caption)
                caption = c.name;
        j.BeginObject().Key("name").String(p.name).Key("box");
        WriteRect(j, place.box);
        j.Key("label").String(place.accessibleName);
        j.Key("min").Int(p.minimum).Key("max").Int(p.maximum).Key("wideMax").Int(p.Maximum(true)).Key("tick").Int(p.tickInterval);
        j.Key("lowerLimit").Int(p.lowerLimit).Key("caption").String(caption).EndObject();
    }
    j.EndArray();

    j.Key("sliderTexts").BeginArray();
    for (const FixedText& text : l.sliderTexts) {
        j.BeginObject();
        WriteFixedText(j, text);
        j.EndObject();
    }
    j.EndArray();

    j.Key("captions").BeginArray();
    for (const CaptionPlace& c : l.captions) {
        j.BeginObject().Key("name").String(c.name);
        j.Key("at").BeginArray().Int(c.at.x).Int(c.at.y).EndArray();
        j.Key("transparent").Bool(c.transparent).EndObject();
    }
    j.EndArray();

    j.Key("image1");
    WriteRect(j, l.image1);
    j.Key("diagramName").String(text(Msg::DiagramName));
    j.Key("schematic").BeginObject();
    j.Key("size").BeginArray().Int(l.schematic.size.width).Int(l.schematic.size.height).EndArray();
    j.Key("lineWidth").Int(Schematic::LineWidth).Key("textPixels").Int(Schematic::TextPixels);
    j.Key("shapes").BeginArray();
    for (const SchematicShape& s : l.schematic.shapes) {
        j.BeginObject().Key("kind").String(KindName(s.kind)).Key("points").BeginArray();
        for (const Point& p : s.points)
            j.Int(p.x).Int(p.y);
        j.EndArray().Key("text").String(s.text).EndObject();
    }
    j.EndArray().EndObject();

    j.Key("annotations").BeginArray();
    for (const Annotation& a : l.annotations) {
        j.BeginObject();
        WriteFixedText(j, a.text);
        j.Key("colour").String(Colour(SeriesColours[static_cast<int>(a.curve)])).EndObject();
    }
    j.EndArray();

    // The dependence panel's choices: the circuit's parameters and every figure, each named.
    j.Key("dependence").BeginObject().Key("parameters").BeginArray();
    for (const std::string& name : DependenceParameters(layout_->circuit)) {
        const DependenceAxis axis = *DependenceAxisOf(name, DesignedPositions(layout_->circuit), 2);
        j.BeginObject().Key("key").String(name).Key("name").String(DependenceTitlesOf(*layout_, axis, FigureRows[0]).x).EndObject();
    }
    j.EndArray().Key("figures").BeginArray();
    for (const FigureRow& f : FigureRows)
        j.BeginObject().Key("key").String(f.key).Key("name").String(text(f.name)).EndObject();
    j.EndArray().EndObject();
    j.Key("commands").BeginArray();
    for (const ChartCommandRow& c : ChartCommands) {
        j.BeginObject().Key("id").Int(static_cast<int>(c.command)).Key("name").String(c.name).Key("text").String(text(c.text)).Key("key").String(c.key);
        j.Key("suffix").String(c.suffix).Key("type").String(c.mimeType).Key("separator").Bool(c.separatorBefore);
        j.Key("checkable").Bool(c.checkable);
        j.EndObject();
    }
    j.EndArray().Key("cursorKeys").String(text(Msg::CursorKeys));
    j.Key("referenceDash").BeginArray();
    for (const int length : ReferenceDash)
        j.Int(length);
    j.EndArray();
    j.EndObject();
    return j.Text();
}

std::string Page::StateJson() const
{
    JsonWriter j;
    j.BeginObject().Key("positions").BeginObject();
    for (const SliderPlace& place : layout_->sliders) {
        const SliderParam& p = SliderOf(place.input);
        j.Key(p.name).Int(positions_.*p.position);
    }
    j.Key("CFGroup").Int(positions_.CF).EndObject();
    j.Key("captions").BeginObject();
    for (const CaptionPlace& c : layout_->captions)
        j.Key(c.name).String(run_.captions().*c.text);
    j.EndObject();
    j.Key("typed").BeginObject();
    for (const SliderPlace& place : layout_->sliders) {
        const SliderParam& p = SliderOf(place.input);
        std::string text = OptionText(p, positions_.*p.position);
        if (const std::size_t point = text.find('.'); point != std::string::npos)
            text.replace(point, 1, symbols_.decimal);
        j.Key(p.name).String(text);
    }
    j.EndObject();
    j.Key("halfPeriods").Int(run_.halfPeriods());
    j.Key("shrinkEnabled").Bool(run_.ShrinkEnabled()).Key("growEnabled").Bool(run_.GrowEnabled());
    j.Key("imax").Int(imax_).Key("pinned").Bool(Pinned()).Key("wide").Bool(positions_.wide);
    // The figures held back and not yet revealed, which the dependence panel leaves out.
    j.Key("hidden").BeginArray();
    for (const FigureRow& f : FigureRows)
        if (held_.Hides(f.key))
            j.String(f.key);
    j.EndArray();
    // The view the last link opened, if any.
    j.Key("dependence");
    if (link_.dependence)
        j.BeginObject().Key("parameter").String(link_.dependence->parameter).Key("figure").String(link_.dependence->figure).EndObject();
    else
        j.Null();
    j.EndObject();
    return j.Text();
}

bool Page::SetControl(std::string_view name, int position)
{
    if (name == "CFGroup") {
        if (position < 0 || position >= static_cast<int>(CValues.size()))
            return false;
        positions_.CF = position;
        Rerun();
        return true;
    }
    const SliderPlace* place = SliderNamed(name);
    if (!place)
        return false;
    const SliderParam& p = SliderOf(place->input);
    positions_.*p.position = p.Clamp(position, positions_.wide);
    Rerun();
    return true;
}

const SliderPlace* Page::SliderNamed(std::string_view name) const
{
    for (const SliderPlace& place : layout_->sliders)
        if (name == SliderOf(place.input).name)
            return &place;
    return nullptr;
}

std::string Page::TypeValue(std::string_view slider, std::string_view text)
{
    const SliderPlace* place = SliderNamed(slider);
    if (!place)
        throw std::invalid_argument("no slider named " + std::string(slider));  // the script's mistake
    const SliderParam& p = SliderOf(place->input);
    const std::optional<int> position = TypedPosition(p, text, positions_.wide);
    if (!position)
        return ValueRefusedText(layout_->lang, p, text, place->accessibleName, symbols_.decimal, positions_.wide);
    SetControl(slider, *position);
    return {};
}

void Page::Sweep(int delta)
{
    if (delta < 0)
        run_.ShrinkButtonClick(positions_);
    else if (delta > 0)
        run_.GrowButtonClick(positions_);
    if (pinned_)
        pinned_->SweepTo(run_.halfPeriods());
    Rescale();
    ReducePinned();
}

void Page::SetImax(int item)
{
    if (item >= 0 && item < static_cast<int>(ImaxValues.size())) {
        imax_ = item;
        Relayout();
    }
}

std::string Page::LinkText() const
{
    Link link = link_;
    link.positions = positions_;
    link.halfPeriods = run_.halfPeriods();
    link.imaxItem = imax_;
    return ::LinkText(link);
}

std::string Page::OpenLink(std::string_view text)
{
    const Lang lang = layout_->lang;
    auto parsed = ParseLink(text, layout_->circuit);
    if (const LinkFault* fault = std::get_if<LinkFault>(&parsed))
        return LinkFaultText(lang, *fault, symbols_.decimal);
    link_ = std::get<Link>(parsed);
    held_ = {.keys = link_.hide, .tolerancePercent = link_.tolerance.value_or(DefaultTolerancePercent)};
    positions_ = link_.positions;
    imax_ = link_.imaxItem;
    run_.SweepTo(link_.halfPeriods, positions_);
    if (pinned_)
        pinned_->SweepTo(run_.halfPeriods());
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

void Page::Rerun()
{
    held_.revealed = false;  // a new setting's figures are held back again
    run_.Restart(positions_);
    Rescale();
}

void Page::Relayout()
{
    if (!metrics_.width)
        return;  // not laid out before the page says how it letters
    LayOutVertical(frame_, size_, metrics_, symbols_, ImaxValues[imax_], ImaxValues);
    Rescale(true);
    ReducePinned();
}

void Page::Rescale(bool relaidOut)
{
    if (!metrics_.width)
        return;
    const SampleSeries& s = run_.Series1();
    // A run of the same length keeps the time axis, and the frame with it.
    const double tMax = s.Count() > 0 ? s.XValue(s.Count() - 1) : 1.0;
    if (relaidOut || tMax != frame_.bottom.max) {
        LayOutTime(frame_, 0.0, tMax, metrics_, symbols_);
        frameScene_ = FrameScene(frame_, metrics_, symbols_);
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
    ++frameGeneration_;
    for (int k = 0; k < 3; ++k) {
        if (pinned_)
            ReduceSeries(pinnedSeries_, k, device_, reduced_[3 + k]);
        else
            reduced_[3 + k].clear();
    }
}

void Page::SetContrastLines(bool on)
{
    contrast_ = on;
    Relayout();
}

void Page::SetWideRanges(bool on)
{
    positions_.wide = on;
    for (const SliderPlace& place : layout_->sliders) {
        const SliderParam& p = SliderOf(place.input);
        positions_.*p.position = p.Clamp(positions_.*p.position, on);
    }
    Rerun();
}

void Page::Pin()
{
    pinned_ = std::make_unique<PinnedRun>(positions_, run_.halfPeriods(), run_.lang(), symbols_.decimal);
    pinnedSeries_ = {&pinned_->run().Series1(), &pinned_->run().Series2(), &pinned_->run().Series3()};
    ReducePinned();
}

void Page::Unpin()
{
    pinned_.reset();
    pinnedSeries_ = {};
    ReducePinned();
}

std::vector<float> Page::ChartAudioSamples(int series, int rate) const
{
    if (series < 0 || series >= static_cast<int>(series_.size()) || !series_[series])
        return {};
    const AxisMap& axis = series == 0 ? frame_.left : frame_.right;
    return AudioTraceSamples(ChartAudioTrace(*series_[series], series, axis, cursors_, marks_), rate);
}

bool Page::CursorKey(std::string_view key, bool shift)
{
    return ApplyCursorKey(cursors_, key, shift, run_.Series1(), frame_.bottom) != CursorAction::None;
}

std::vector<std::uint32_t>& Page::UnderPlot()
{
    underPlot_.resize(std::size_t(std::max(device_.plot.width, 0)) * std::max(device_.plot.height, 0));
    underFilled_ = true;
    return underPlot_;
}

std::string Page::SetPalette(const ChartPalette& palette)
{
    inks_ = InksOf(palette);
    JsonWriter j;
    j.BeginObject();
    for (int i = 0; i < static_cast<int>(inks_.size()); ++i)
        j.Key(InkNames[i]).String(Colour(inks_[i]));
    j.Key("edged").BeginArray();
    for (int s = 0; s < static_cast<int>(SeriesColours.size()); ++s)
        j.Bool(NeedsEdge(inks_, s));
    j.EndArray().EndObject();
    return j.Text();
}

const std::vector<std::uint32_t>& Page::PlotPixels()
{
    // As the canvas keeps its bytes: red first.
    const auto pixel = [](unsigned rgb) { return 0xff000000u | (rgb & 0xff) << 16 | (rgb & 0xff00) | (rgb >> 16 & 0xff); };
    const Rect& area = device_.plot;
    if (underPlot_.size() != std::size_t(std::max(area.width, 0)) * std::max(area.height, 0))
        UnderPlot();  // not filled for this layout: the ground shows through
    Rows restored = painted_;
    if (underFilled_ || plotPixels_.size() != underPlot_.size()) {
        plotPixels_ = underPlot_;
        restored = {area.y, area.bottom()};
        underFilled_ = false;
    } else if (painted_.first <= painted_.last) {
        // Only the rows the last curves took go back to what lies under them.
        const auto row = [&](int y) { return std::ptrdiff_t(y - area.y) * area.width; };
        std::copy(underPlot_.begin() + row(painted_.first), underPlot_.begin() + row(painted_.last + 1),
                  plotPixels_.begin() + row(painted_.first));
    }
    painted_ = {area.bottom() + 1, area.y - 1};
    const auto paint = [&](int s, int width, unsigned rgb) {
        const Rows rows = PaintCurve(reduced_[s], width, pixel(rgb), area, plotPixels_);
        painted_ = {std::min(painted_.first, rows.first), std::max(painted_.last, rows.last)};
    };
    const int width = device_.Stroke();
    for (int s = 0; s < 3; ++s) {
        if (contrast_ && NeedsEdge(inks_, s))
            paint(s, width + 2 * EdgeWidth(ratio_), InkOf(inks_, Ink::Lettering));
        paint(s, width, InkOf(inks_, SeriesInk(s)));
    }
    const Rows both{std::min(restored.first, painted_.first), std::max(restored.last, painted_.last)};
    changed_ = both.first <= both.last ? Rows{both.first - area.y, both.last - area.y} : Rows{};
    return plotPixels_;
}

std::string Page::SceneJson(bool focused, int knownFrame) const
{
    ChartScene scene;
    OverlayScene(frame_,
                 {.ratio = ratio_, .contrast = contrast_, .pinned = Pinned(), .marks = marks_, .time = &run_.Series1(),
                  .cursors = cursors_, .focused = focused},
                 scene);
    JsonWriter j;
    j.BeginObject().Key("generation").Int(frameGeneration_);
    if (knownFrame != frameGeneration_) {
        j.Key("frame");
        WriteScene(j, frameScene_);
    }
    for (const Layer layer : {Layer::Curves, Layer::Marks, Layer::Cursors}) {
        j.Key(LayerNames[static_cast<int>(layer)]);
        WriteScene(j, scene[layer]);
    }
    j.EndObject();
    return j.Text();
}

std::string Page::CursorJson() const
{
    const SampleSeries& s = run_.Series1();
    const std::size_t last = s.Count() > 0 ? s.Count() - 1 : 0;
    const auto x = [&](std::size_t i) { return frame_.bottom.PixelOf(s.XValue(std::min(i, last))) + 0.5; };
    JsonWriter j;
    j.BeginObject().Key("a").BeginObject().Key("index").Int(static_cast<long long>(std::min(cursors_.a, last)));
    j.Key("x").Number(x(cursors_.a)).Key("text").String(CursorText(run_, cursors_.a)).EndObject();
    j.Key("b");
    if (cursors_.b)
        j.BeginObject().Key("index").Int(static_cast<long long>(std::min(*cursors_.b, last))).Key("x").Number(x(*cursors_.b)).EndObject();
    else
        j.Null();
    j.EndObject();
    return j.Text();
}

std::string Page::CursorReadoutJson() const
{
    const std::size_t last = run_.Series1().Count() > 0 ? run_.Series1().Count() - 1 : 0;
    return ReadoutJson({0, std::min(cursors_.a, last)}, false);
}

std::string Page::Csv() const
{
    return TraceCsv(run_, pinned_ ? &pinned_->run() : nullptr);
}

std::string Page::NetlistText() const
{
    return Netlist(run_, positions_);
}

std::string Page::Svg(const ChartPalette& palette) const
{
    // In logical pixels, without the keyboard's cursors.
    const ChartScene scene =
        SceneOf(frame_, metrics_, symbols_, {.contrast = contrast_, .pinned = Pinned(), .marks = marks_});
    return ChartSvg(frame_, scene, metrics_.height, InksOf(palette), series_, pinned_ ? &pinnedSeries_ : nullptr);
}

std::string Page::FrameJson() const
{
    const ChartFrame& f = frame_;
    JsonWriter j;
    j.BeginObject();
    j.Key("size").BeginArray().Int(f.size.width).Int(f.size.height).EndArray();
    j.Key("plot");
    WriteRect(j, f.plot);
    j.Key("devicePlot");
    WriteRect(j, device_.plot);
    j.Key("ratio").Number(device_.ratio).Key("stroke").Int(device_.Stroke());
    j.Key("contrast").Bool(device_.contrast).Key("edge").Int(EdgeWidth(device_.ratio));
    j.Key("textHeight").Int(metrics_.height);
    j.Key("marks").BeginArray();
    for (const OffScaleMark& m : marks_) {
        const MarkTriangle t = TriangleOf(m);
        j.BeginObject().Key("series").Int(m.series).Key("triangle").BeginArray();
        for (const Point p : {t.tip, t.left, t.right})
            j.Int(p.x).Int(p.y);
        j.EndArray().Key("text").String(m.text).Key("textBox");
        WriteRect(j, m.textBox);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    return j.Text();
}

std::array<double, 2> Page::SamplePoint(int s, std::size_t i) const
{
    const SampleSeries& series = *series_[s];
    const PixelPoint p{device_.bottom.PixelOf(series.XValue(i)), device_.Vertical(s).PixelOf(series.YValue(i))};
    return {(p.x + 0.5) / ratio_, (p.y + 0.5) / ratio_};
}

std::string Page::PressJson(double x, double y) const
{
    const PixelPoint p{DevicePixelAt(x, ratio_), DevicePixelAt(y, ratio_)};
    const std::optional<ChartHit> hit = HitChart(series_, pinned_ ? &pinnedSeries_ : nullptr, device_, p);
    return hit ? ReadoutJson(hit->curve, hit->pinned) : std::string();
}

std::string Page::ReadoutJson(const CurveHit& hit, bool pinned) const
{
    JsonWriter j;
    j.BeginObject().Key("series").Int(hit.series).Key("index").Int(static_cast<long long>(hit.index));
    j.Key("pinned").Bool(pinned).Key("title").String(layout_->programName);
    j.Key("text").String(pinned ? PinnedReadoutText(pinned_->run(), hit.index)
                                : ReadoutText(run_, *series_[hit.series], hit.index));
    j.EndObject();
    return j.Text();
}

std::string Page::MeasurementsJson() const
{
    const PanelContent c = PanelContentOf(run_, Measure(positions_), pinned_.get(), cursors_, &held_);
    const Lang lang = layout_->lang;
    JsonWriter j;
    j.BeginObject().Key("title").String(PanelTitle(lang, layout_->programName));
    j.Key("setting").String(c.heading);
    j.Key("columns").BeginArray();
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
    for (std::size_t i = 0; i < c.rows.size() && i < std::size(FigureRows); ++i)
        if (!c.rows[i].held.empty())
            j.BeginObject().Key("row").Int(static_cast<long long>(i)).Key("key").String(c.rows[i].held)
                .Key("name").String(PredictionFieldName(lang, FigureRows[i])).Key("open").Bool(c.rows[i].predictionOpen)
                .Key("unit").String(FigureRows[i].shownUnit ? Text(lang, *FigureRows[i].shownUnit) : "").EndObject();
    j.EndArray().EndObject();
    return j.Text();
}

std::string Page::StartDependence(std::string_view parameter, std::string_view figureKey)
{
    std::optional<DependenceAxis> axis = DependenceAxisOf(parameter, positions_);
    if (!axis) {
        std::string names;
        for (const std::string& name : DependenceParameters(positions_.circuit))
            names += (names.empty() ? "" : ", ") + name;
        return "the parameter is one of " + names + "; got '" + std::string(parameter) + "'";
    }
    if (!DependenceFigure(*axis, {}, figureKey))
        return "the figure is a key of rectifier-trace --measure, such as uout_ripple_pp_V; got '" +
               std::string(figureKey) + "'";
    dependence_ = std::make_unique<DependenceRun>(std::move(*axis));
    dependenceFigure_ = figureKey;
    return {};
}

bool Page::DependenceStep()
{
    return dependence_ && dependence_->Step() && !dependence_->Done();
}

std::string Page::DependenceJson() const
{
    JsonWriter j;
    j.BeginArray();
    const std::optional<std::vector<DependencePoint>> points =
        dependence_ ? DependenceFigure(dependence_->axis(), dependence_->measured(), dependenceFigure_) : std::nullopt;
    if (points)
        for (const DependencePoint& p : *points) {
            j.BeginObject().Key("x").Number(p.x).Key("value").Number(p.value).Key("approx");
            if (p.approx)
                j.Number(*p.approx);
            else
                j.Null();
            j.EndObject();
        }
    j.EndArray();
    return j.Text();
}

int Page::StartViewDependence(std::string_view parameter)
{
    std::optional<DependenceAxis> axis = DependenceAxisOf(parameter, positions_);
    if (!axis)
        return 0;
    view_ = std::make_unique<DependenceRun>(std::move(*axis));
    return static_cast<int>(view_->axis().points.size());
}

bool Page::ViewDependenceStep()
{
    return view_ && view_->Step() && !view_->Done();
}

std::optional<Page::ViewFigure> Page::ViewPoints(std::string_view figure) const
{
    const auto row = std::find_if(std::begin(FigureRows), std::end(FigureRows), [&](const FigureRow& f) { return figure == f.key; });
    if (!view_ || !view_->Done() || row == std::end(FigureRows) || held_.Hides(row->key))
        return std::nullopt;
    std::vector<DependencePoint> points = *DependenceFigure(view_->axis(), view_->measured(), figure);
    if (points.empty())
        return std::nullopt;
    return ViewFigure{&*row, std::move(points)};
}

std::optional<Page::View> Page::ViewOf(std::string_view figure, Size size, int cursor, bool focused) const
{
    const std::optional<ViewFigure> shown = ViewPoints(figure);
    if (!shown || !metrics_.width)
        return std::nullopt;
    const DependenceAxis& axis = view_->axis();
    const std::vector<DependencePoint>& points = shown->points;
    const DependenceTitles titles = DependenceTitlesOf(*layout_, axis, *shown->row);
    const double present = ParameterValue(axis, positions_);
    // No cursor yet: at the present setting's point, or the nearest.
    const std::size_t at = cursor < 0 ? NearestPoint(points, present)
                                      : static_cast<std::size_t>(std::min(cursor, static_cast<int>(points.size()) - 1));
    const DependenceFrame frame = LayOutDependence(size, metrics_, symbols_.decimal, axis, points);
    return View{DependenceSceneOf(frame, titles, points, {present, at, focused}), points.size(), at,
                DependencePointText(layout_->lang, titles, axis, *shown->row, points[at], symbols_.decimal)};
}

std::vector<float> Page::ViewAudioSamples(std::string_view figure, int cursor, int rate) const
{
    const std::optional<ViewFigure> shown = ViewPoints(figure);
    if (!shown || cursor < 0)
        return {};
    std::vector<double> values;
    for (const DependencePoint& p : shown->points)
        values.push_back(p.value);
    return AudioTraceSamples(PointsAudioTrace(values, static_cast<std::size_t>(cursor)), rate);
}

std::string Page::ViewJson(std::string_view figure, Size size, int cursor, bool focused) const
{
    const std::optional<View> view = ViewOf(figure, size, cursor, focused);
    if (!view)
        return {};
    JsonWriter j;
    j.BeginObject().Key("plot");
    WriteRect(j, view->scene.plot);
    j.Key("layers").BeginArray();
    for (const std::vector<SceneItem>& layer : view->scene.layers)
        WriteScene(j, layer);
    j.EndArray().Key("count").Int(static_cast<long long>(view->count)).Key("cursor").Int(static_cast<long long>(view->cursor));
    j.Key("cursorText").String(view->cursorText);
    j.EndObject();
    return j.Text();
}

std::string Page::ViewSvg(std::string_view figure, Size size, const ChartPalette& palette) const
{
    const std::optional<View> view = ViewOf(figure, size, -1, false);
    return view ? SceneSvg(view->scene, metrics_.height, InksOf(palette), Text(layout_->lang, Msg::DependenceChartName)) : std::string();
}

void Page::SetViewShown(std::string_view parameter, std::string_view figure)
{
    link_.dependence = parameter.empty() ? std::nullopt
                                    : std::optional<LinkDependence>(LinkDependence{std::string(parameter), std::string(figure)});
}

std::string Page::ViewCsv() const
{
    return view_ && view_->Done() ? DependenceCsv(view_->axis(), view_->measured(), &held_) : std::string();
}

void Page::Predict(const std::string& key, const std::string& text)
{
    held_.Predict(key, text);
}

void Page::Reveal()
{
    held_.revealed = true;
}

std::string Page::TaskLine() const
{
    return link_.task.empty() ? std::string() : Text(layout_->lang, Msg::TaskLine, {link_.task});
}

std::string Page::ReportJson(const std::string& date) const
{
    const Report r = ReportOf(layout_->lang, layout_->programName, link_.task, date,
                              PanelContentOf(run_, Measure(positions_), pinned_.get(), cursors_, &held_), symbols_.decimal);
    JsonWriter j;
    j.BeginObject().Key("title").String(r.title).Key("date").String(r.date).Key("student").String(r.student);
    j.Key("task").String(r.task).Key("setting").String(r.setting).Key("predictions").String(r.predictions);
    j.Key("columns").BeginArray();
    for (const std::string& title : r.columns)
        j.String(title);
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
