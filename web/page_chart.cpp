/*
 * Serves the chart to the page as canvas pixels and JSON. Whatever is written into the buffer
 * UnderPlot returns is copied whole by the next PlotPixels call. Later PlotPixels calls put back
 * only the rows the previous curves covered, repaint the three curves, and record in changed_ the
 * rows that differ. SceneJson, CursorJson, FrameJson and Svg describe the overlays, cursors, frame
 * geometry and a vector image. PressJson and ReadoutJson turn a press in logical pixels into the
 * readout of the hit sample.
 */
#include "web/page.h"

#include "web/json.h"
#include "web/scene_json.h"

// The run's chart for the page: the plot's pixels, the scene, the frame, presses and cursors.

std::vector<std::uint32_t>& Page::UnderPlot()
{
    // Negative sizes count as zero, so a collapsed plot gives an empty buffer, and a 300 by 200
    // plot gives 60000 pixels. resize keeps the pixels already held.
    underPlot_.resize(std::size_t(std::max(device_.plot.width, 0)) * std::max(device_.plot.height, 0));
    // Tells PlotPixels to copy the whole buffer on its next call instead of restoring only the
    // painted rows.
    underFilled_ = true;
    return underPlot_;
}

std::string Page::SetPalette(const ChartPalette& palette)
{
    // inks_ is kept for PlotPixels; the JSON maps each ink name to its #rrggbb colour and adds one
    // "edged" flag per series colour.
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

// Returns the plot area's pixels with the curves painted over the ground.
const std::vector<std::uint32_t>& Page::PlotPixels()
{
    // As the canvas keeps its bytes: red first.
    const auto pixel = [](unsigned rgb) { return 0xff000000u | (rgb & 0xff) << 16 | (rgb & 0xff00) | (rgb >> 16 & 0xff); };
    // pixel swaps red and blue and sets full alpha: 0x123456 becomes 0xff563412, whose bytes lie
    // red first on a little-endian machine.
    const Rect& area = device_.plot;
    if (underPlot_.size() != std::size_t(std::max(area.width, 0)) * std::max(area.height, 0))
        UnderPlot();  // not filled for this layout: the ground shows through
    Rows restored = painted_;
    // A fresh ground or a buffer of another size forces a full copy, and then the whole plot area
    // counts as restored.
    if (underFilled_ || plotPixels_.size() != underPlot_.size()) {
        plotPixels_ = underPlot_;
        restored = {area.y, area.bottom()};
        underFilled_ = false;
    } else if (painted_.first <= painted_.last) {
        // Only the rows the last curves took go back to what lies under them.
        const auto row = [&](int y) { return std::ptrdiff_t(y - area.y) * area.width; };
        // row turns an absolute y into an offset. With area.y 10, width 300 and painted rows 12 to
        // 14, offsets 600 to 1500 are copied.
        std::copy(underPlot_.begin() + row(painted_.first), underPlot_.begin() + row(painted_.last + 1),
                  plotPixels_.begin() + row(painted_.first));
    }
    // An inverted range (first below... first greater than last) means nothing painted yet, so the
    // min and max below can widen it from empty.
    painted_ = {area.bottom() + 1, area.y - 1};
    const auto paint = [&](int s, int width, unsigned rgb) {
        // PaintCurve reports the rows it touched, which become the rows to restore next time.
        const Rows rows = PaintCurve(reduced_[s], width, pixel(rgb), area, plotPixels_);
        painted_ = {std::min(painted_.first, rows.first), std::max(painted_.last, rows.last)};
    };
    const int width = device_.Stroke();
    // For each series the wider edge is painted first in the lettering ink, and the curve goes on
    // top. This leaves an outline EdgeWidth pixels wide on each side.
    for (int s = 0; s < 3; ++s) {
        if (contrast_ && NeedsEdge(inks_, s))
            paint(s, width + 2 * EdgeWidth(ratio_), InkOf(inks_, Ink::Lettering));
        paint(s, width, InkOf(inks_, SeriesInk(s)));
    }
    const Rows both{std::min(restored.first, painted_.first), std::max(restored.last, painted_.last)};
    // changed_ is the union of restored and painted rows, relative to the plot's top. With area.y
    // 10, restored 12 to 14 and painted 13 to 20, it becomes 2 to 10. It becomes the default Rows
    // when both are empty.
    changed_ = both.first <= both.last ? Rows{both.first - area.y, both.last - area.y} : Rows{};
    return plotPixels_;
}

// The overlay scene is rebuilt on every call. The frame scene is written only when knownFrame
// differs from frameGeneration_, so a page that sends back the generation it holds gets no frame.
std::string Page::SceneJson(bool focused, int knownFrame) const
{
    ChartScene scene;
    OverlayScene(frame_,
                 {.ratio = ratio_, .contrast = contrast_, .pinned = Pinned(), .marks = marks_, .time = &lab_.run().Series1(),
                  .cursors = lab_.cursors(), .focused = focused},
                 scene);
    JsonWriter j;
    j.BeginObject().Key("generation").Int(frameGeneration_);
    if (knownFrame != frameGeneration_) {
        j.Key("frame");
        WriteScene(j, frameScene_);
    }
    // The layers are keyed by LayerNames, in the order curves, marks, cursors.
    for (const Layer layer : {Layer::Curves, Layer::Marks, Layer::Cursors}) {
        j.Key(LayerNames[static_cast<int>(layer)]);
        WriteScene(j, scene[layer]);
    }
    j.EndObject();
    return j.Text();
}

std::string Page::CursorJson() const
{
    const SampleSeries& s = lab_.run().Series1();
    // With no samples, last is 0, so every cursor index clamps to 0.
    const std::size_t last = s.Count() > 0 ? s.Count() - 1 : 0;
    // Each x is the pixel centre, plus 0.5, of the sample's value on frame_'s bottom axis.
    const auto x = [&](std::size_t i) { return frame_.bottom.PixelOf(s.XValue(std::min(i, last))) + 0.5; };
    JsonWriter j;
    j.BeginObject().Key("a").BeginObject().Key("index").Int(static_cast<long long>(std::min(lab_.cursors().a, last)));
    j.Key("x").Number(x(lab_.cursors().a)).Key("text").String(CursorText(lab_.run(), lab_.cursors().a)).EndObject();
    // Only cursor a carries text; b is null when unset.
    j.Key("b");
    if (lab_.cursors().b)
        j.BeginObject().Key("index").Int(static_cast<long long>(std::min(*lab_.cursors().b, last))).Key("x").Number(x(*lab_.cursors().b)).EndObject();
    else
        j.Null();
    j.EndObject();
    return j.Text();
}

std::string Page::CursorReadoutJson() const
{
    const std::size_t last = lab_.run().Series1().Count() > 0 ? lab_.run().Series1().Count() - 1 : 0;
    // The readout is for series 0 at cursor a, clamped like CursorJson, and is never pinned.
    return ReadoutJson({0, std::min(lab_.cursors().a, last)}, false);
}


std::string Page::Svg(const ChartPalette& palette) const
{
    // In logical pixels, without the keyboard's cursors.
    const ChartScene scene =
        SceneOf(frame_, metrics_, symbols_, {.contrast = contrast_, .pinned = Pinned(), .marks = marks_});
    // Uses the palette passed in rather than inks_; the pinned series goes in only while the lab
    // holds a pinned run.
    return ChartSvg(frame_, scene, metrics_.height, InksOf(palette), series_, lab_.pinned() ? &pinnedSeries_ : nullptr);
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
    // Gives both the logical plot and the device plot, so the page can map between them with
    // ratio.
    j.Key("ratio").Number(device_.ratio).Key("stroke").Int(device_.Stroke());
    j.Key("contrast").Bool(device_.contrast).Key("edge").Int(EdgeWidth(device_.ratio));
    j.Key("textHeight").Int(metrics_.height);
    j.Key("marks").BeginArray();
    for (const OffScaleMark& m : marks_) {
        const MarkTriangle t = TriangleOf(m);
        j.BeginObject().Key("series").Int(m.series).Key("triangle").BeginArray();
        // Each triangle is written as six integers: tip, left, right, each as x then y.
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
    // Device pixel centres divided by ratio give logical coordinates, so pixel 41 at ratio 2 gives
    // 20.75.
    return {(p.x + 0.5) / ratio_, (p.y + 0.5) / ratio_};
}

std::string Page::PressJson(double x, double y) const
{
    // The logical press point is turned into a device pixel before hit testing.
    const PixelPoint p{DevicePixelAt(x, ratio_), DevicePixelAt(y, ratio_)};
    const std::optional<ChartHit> hit = HitChart(series_, lab_.pinned() ? &pinnedSeries_ : nullptr, device_, p);
    // An empty string means the press hit no curve.
    return hit ? ReadoutJson(hit->curve, hit->pinned) : std::string();
}

std::string Page::ReadoutJson(const CurveHit& hit, bool pinned) const
{
    JsonWriter j;
    j.BeginObject().Key("series").Int(hit.series).Key("index").Int(static_cast<long long>(hit.index));
    j.Key("pinned").Bool(pinned).Key("title").String(Layout().programName);
    // A pinned hit reads from the pinned run's samples, any other from the current run's series.
    j.Key("text").String(pinned ? PinnedReadoutText(lab_.pinned()->run(), hit.index)
                                : ReadoutText(lab_.run(), *series_[hit.series], hit.index));
    j.EndObject();
    return j.Text();
}
