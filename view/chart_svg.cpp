/*
 * Writes a ChartScene as an SVG document. SceneDocument opens the root element, defines a clip
 * path equal to the plot, and hands the layers in order to one SvgPlayer: the frame, the curves
 * inside the clipped group, the marks in an "off-scale" group when there are any, and then the
 * cursors. SvgPlayer appends each item's element to the output string it holds by reference, the
 * same string SceneDocument writes its own tags to. A curves item carries no geometry, so the
 * player reduces the live or pinned series itself at CurveRatio device pixels per logical pixel.
 * ChartSvg supplies the real frame and series. SceneSvg supplies a default frame, an empty series
 * set and no reference.
 */
#include "view/chart_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <variant>
#include <vector>

#include "view/layout.h"

namespace {

// The SVG's curves are reduced at quarter logical pixels.
constexpr double CurveRatio = 4.0;

void AppendInt(std::string& out, long long value)
{
    char digits[24];
    // to_chars writes no terminator; its returned ptr marks the end of the digits to append.
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// To hundredths with a '.', whatever the C locale; the programs set theirs from the user's.
void AppendNumber(std::string& out, double value)
{
    // Rounding once to whole hundredths lets the sign and every digit come from one integer. For
    // example, 12.346 gives 1235, written "12.35"; 3.1 gives 310, written "3.1"; -0.004 gives 0,
    // written "0" with no minus sign.
    const long long hundredths = std::llround(value * 100.0);
    if (hundredths < 0)
        out += '-';
    const long long magnitude = std::llabs(hundredths);
    AppendInt(out, magnitude / 100);
    // Whole numbers get no decimal point. A zero in the hundredths digit is dropped.
    if (const int fraction = static_cast<int>(magnitude % 100); fraction != 0) {
        out += '.';
        out += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            out += static_cast<char>('0' + fraction % 10);
    }
}

void AppendColour(std::string& out, std::uint32_t rgb)
{
    constexpr char hex[] = "0123456789abcdef";
    out += '#';
    // The shifts 20 down to 0 write exactly six hex digits, so bits above 0xffffff are ignored:
    // 0xa0a0a4 gives "#a0a0a4".
    for (int shift = 20; shift >= 0; shift -= 4)
        out += hex[(rgb >> shift) & 0xf];
}

void AppendEscaped(std::string& out, const std::string& text)
{
    // Covers the characters special in XML text and in the double-quoted attributes this file
    // writes; an apostrophe passes unchanged.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

// A one-pixel line from pixel `from` to `to`, both ends included, as the painter's plain pen
// sets it: along the pixels' middles from the first one's edge to the last one's. The
// scene's lines all run across or down the chart.
void AppendLine(std::string& d, Point from, Point to)
{
    // Each line starts its own subpath with M. The ends are taken by min and max, so direction
    // does not matter. For example, (3,5) to (7,5) gives "M3 5.5H8", which covers pixels 3 to 7
    // along row 5's middle. When the y values differ, the line is written vertically at from.x.
    d += 'M';
    if (from.y == to.y) {
        AppendNumber(d, std::min(from.x, to.x));
        d += ' ';
        AppendNumber(d, from.y + 0.5);
        d += 'H';
        AppendNumber(d, std::max(from.x, to.x) + 1);
    } else {
        AppendNumber(d, from.x + 0.5);
        d += ' ';
        AppendNumber(d, std::min(from.y, to.y));
        d += 'V';
        AppendNumber(d, std::max(from.y, to.y) + 1);
    }
}

void AppendAttribute(std::string& out, const char* name, double value)
{
    out += ' ';
    out += name;
    out += "=\"";
    AppendNumber(out, value);
    out += '"';
}

void AppendColourAttribute(std::string& out, const char* name, std::uint32_t rgb)
{
    out += ' ';
    out += name;
    out += "=\"";
    AppendColour(out, rgb);
    out += '"';
}

class SvgPlayer {
public:
    SvgPlayer(std::string& out, const ChartScene& scene, const InkTable& inks, const ChartFrame& frame,
              const ChartSeries& live, const ChartSeries* reference)
        : out_(out), scene_(scene), inks_(inks), frame_(frame), live_(live), reference_(reference)
    {
    }

    void Play(std::span<const SceneItem> items)
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Lines returns the index after its run; setting i one short lets the loop's ++i land
            // there.
            if (std::holds_alternative<LineItem>(items[i]))
                i = Lines(items, i) - 1;
            else if (const auto* fill = std::get_if<FillItem>(&items[i]))
                Fill(*fill);
            else if (const auto* text = std::get_if<TextItem>(&items[i]))
                Text(*text);
            else if (const auto* polygon = std::get_if<PolygonItem>(&items[i]))
                Polygon(*polygon);
            else if (const auto* polyline = std::get_if<PolylineItem>(&items[i]))
                Polyline(*polyline);
            else if (const auto* curves = std::get_if<CurvesItem>(&items[i]))
                Curves(*curves);
            // The focus frame belongs to the screen, not to the picture.
        }
    }

private:
    std::uint32_t Colour(Ink ink) const { return InkOf(inks_, ink); }

    void Fill(const FillItem& fill)
    {
        out_ += "<rect";
        AppendAttribute(out_, "x", fill.box.x);
        AppendAttribute(out_, "y", fill.box.y);
        AppendAttribute(out_, "width", fill.box.width);
        AppendAttribute(out_, "height", fill.box.height);
        AppendColourAttribute(out_, "fill", Colour(fill.ink));
        out_ += "/>\n";
    }

    // Lines of one ink and dash in a row go into one path; returns the first item after them.
    std::size_t Lines(std::span<const SceneItem> items, std::size_t first)
    {
        // The run takes its style from its first line. It ends at the first item that is not a
        // line or that differs in ink or dash, so one path element holds many one-pixel lines.
        const LineItem& style = std::get<LineItem>(items[first]);
        std::string d;
        std::size_t i = first;
        for (; i < items.size(); ++i) {
            const auto* line = std::get_if<LineItem>(&items[i]);
            if (!line || line->ink != style.ink || line->dash != style.dash)
                break;
            AppendLine(d, line->from, line->to);
        }
        out_ += "<path d=\"" + d + "\" fill=\"none\" stroke-width=\"1\" shape-rendering=\"crispEdges\"";
        AppendColourAttribute(out_, "stroke", Colour(style.ink));
        AppendDash(style.dash);
        out_ += "/>\n";
        return i;
    }

    void AppendDash(Dash dash)
    {
        if (dash.solid())
            return;
        out_ += " stroke-dasharray=\"";
        AppendInt(out_, dash.on);
        out_ += ' ';
        AppendInt(out_, dash.off);
        out_ += '"';
    }

    void Text(const TextItem& text)
    {
        out_ += "<text";
        // A turned text is moved to its point and rotated there, so it turns about its anchor. Its
        // x and y then default to zero.
        if (text.rotation != 0) {
            out_ += " transform=\"translate(";
            AppendNumber(out_, text.at.x);
            out_ += ' ';
            AppendNumber(out_, text.at.y);
            out_ += ") rotate(";
            AppendInt(out_, text.rotation);
            out_ += ")\"";
        } else {
            AppendAttribute(out_, "x", text.at.x);
            AppendAttribute(out_, "y", text.at.y);
        }
        // Indexed by TextAnchor, so the order must follow the enum. TopLeft and Left both start at
        // the point.
        static constexpr const char* Along[] = {"start", "start", "middle", "end"};
        out_ += " text-anchor=\"";
        out_ += Along[static_cast<int>(text.anchor)];
        // A TopLeft text hangs from its top edge. Every other anchor centres the text vertically
        // on its point.
        out_ += text.anchor == TextAnchor::TopLeft ? "\" dominant-baseline=\"text-before-edge\"" : "\" dominant-baseline=\"central\"";
        AppendColourAttribute(out_, "fill", Colour(text.ink));
        out_ += " stroke=\"none\">";
        AppendEscaped(out_, text.text);
        out_ += "</text>\n";
    }

    // An element of `tag` opened with its points attribute.
    void Points(const char* tag, const std::vector<ScenePoint>& points)
    {
        out_.append("<").append(tag).append(" points=\"");
        for (const ScenePoint p : points) {
            AppendNumber(out_, p.x);
            out_ += ',';
            AppendNumber(out_, p.y);
            out_ += ' ';
        }
        // Each point is followed by a space; the space after the last one becomes the attribute's
        // closing quote.
        out_.back() = '"';
    }

    void Polyline(const PolylineItem& polyline)
    {
        Points("polyline", polyline.points);
        out_ += " fill=\"none\"";
        AppendColourAttribute(out_, "stroke", Colour(polyline.ink));
        out_ += " stroke-width=\"" + std::to_string(polyline.width) + "\"";
        AppendDash(polyline.dash);
        out_ += "/>\n";
    }

    // Through the points given, as the painter's smoothed polygon.
    void Polygon(const PolygonItem& polygon)
    {
        Points("polygon", polygon.corners);
        AppendColourAttribute(out_, "fill", Colour(polygon.fill));
        AppendColourAttribute(out_, "stroke", Colour(polygon.edge));
        out_ += " stroke-width=\"1\"/>\n";
    }

    // The curves reduced at quarter logical pixels: fine enough for a smooth stroke, and
    // written exactly with two decimals.
    void Curves(const CurvesItem& item)
    {
        // Without a pinned series, a pinned curves item writes nothing.
        const ChartSeries* series = item.pinned ? reference_ : &live_;
        if (!series)
            return;
        const DeviceFrame device = DeviceFrameOf(frame_, CurveRatio);
        // The item's widths count device pixels at the scene's ratio; dividing gives logical
        // pixels, so stroke 3 at ratio 1.5 becomes 2.
        const double width = item.stroke / scene_.ratio, edge = item.edge / scene_.ratio;
        std::vector<PixelPoint> points;
        for (int s = 0; s < static_cast<int>(series->size()); ++s) {
            ReduceSeries(*series, s, device, points);
            if (points.empty())
                continue;
            std::string d;
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Gives "M x y L x y x y ...", the points after the first L continuing as implicit
                // line-tos.
                d += i == 0 ? "M" : i == 1 ? "L" : " ";
                // Dividing by the device frame's ratio brings the points back to logical pixels,
                // for example 37 / 4 = 9.25. At quarters, two decimals write them exactly.
                AppendNumber(d, points[i].x / device.ratio);
                d += ' ';
                AppendNumber(d, points[i].y / device.ratio);
            }
            // The edge path comes first, wider by the edge on each side and in the lettering's
            // colour, so the series' own stroke lies on top of it.
            if (item.edge > 0 && NeedsEdge(inks_, s))
                Curve(d, s, item.pinned, width + 2 * edge, Colour(Ink::Lettering), nullptr);
            Curve(d, s, item.pinned, width, Colour(SeriesInk(s)), item.pinned ? "reference" : "live");
        }
    }

    void Curve(const std::string& d, int s, bool pinned, double width, std::uint32_t colour, const char* kind)
    {
        out_ += "<path";
        // A null kind marks an edge path, which gets no class and no title.
        if (kind) {
            out_ += " class=\"";
            out_ += kind;
            out_ += '"';
        }
        out_ += " fill=\"none\"";
        AppendAttribute(out_, "stroke-width", width);
        out_ += " stroke-linejoin=\"round\"";
        AppendColourAttribute(out_, "stroke", colour);
        // Pinned curves are dashed by ReferenceDash and get no round cap.
        if (pinned) {
            out_ += " stroke-dasharray=\"";
            AppendInt(out_, ReferenceDash[0]);
            out_ += ' ';
            AppendInt(out_, ReferenceDash[1]);
            out_ += '"';
        } else {
            out_ += " stroke-linecap=\"round\"";  // as the painter's square pen, a lone sample shows too
        }
        out_ += " d=\"" + d + '"';
        if (!kind) {
            out_ += "/>\n";
            return;
        }
        out_ += "><title>";
        if (pinned)
            out_ += ::Text(frame_.lang, Msg::SvgComparison);
        out_ += ::Text(frame_.lang, SeriesNames[s]);
        out_ += "</title></path>\n";
    }

    std::string& out_;
    const ChartScene& scene_;
    const InkTable& inks_;
    const ChartFrame& frame_;
    const ChartSeries& live_;
    const ChartSeries* reference_;
};

}  // namespace

namespace {

// The scene as a document named `title`: the frame, the curves clipped to the plot, the marks
// in a group of class "off-scale", the cursors.
std::string SceneDocument(const ChartScene& scene, int fontPixels, std::string_view title, SvgPlayer& player, std::string& out)
{
    // Width and height match the viewBox, so one SVG unit is one logical pixel.
    out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    AppendInt(out, scene.size.width);
    out += "\" height=\"";
    AppendInt(out, scene.size.height);
    out += "\" viewBox=\"0 0 ";
    AppendInt(out, scene.size.width);
    out += ' ';
    AppendInt(out, scene.size.height);
    out += "\" font-family=\"sans-serif\" font-size=\"";
    AppendInt(out, fontPixels);
    out += "\">\n<title>";
    AppendEscaped(out, std::string(title));
    out += "</title>\n";

    const Rect& plot = scene.plot;
    // The curves group is clipped to this rectangle, the plot, and nothing else is.
    out += "<defs><clipPath id=\"chart-plot\"><rect";
    AppendAttribute(out, "x", plot.x);
    AppendAttribute(out, "y", plot.y);
    AppendAttribute(out, "width", plot.width);
    AppendAttribute(out, "height", plot.height);
    out += "/></clipPath></defs>\n";

    player.Play(scene[Layer::Frame]);
    out += "<g clip-path=\"url(#chart-plot)\">\n";
    player.Play(scene[Layer::Curves]);
    out += "</g>\n";
    // An empty marks layer writes no group.
    if (!scene[Layer::Marks].empty()) {
        out += "<g class=\"off-scale\">\n";
        player.Play(scene[Layer::Marks]);
        out += "</g>\n";
    }
    player.Play(scene[Layer::Cursors]);
    out += "</svg>\n";
    return out;
}

}  // namespace

std::string ChartSvg(const ChartFrame& frame, const ChartScene& scene, int fontPixels, const InkTable& inks,
                     const ChartSeries& live, const ChartSeries* reference)
{
    std::string out;
    SvgPlayer player(out, scene, inks, frame, live, reference);
    return SceneDocument(scene, fontPixels, Text(frame.lang, Msg::ChartName), player, out);
}

std::string SceneSvg(const ChartScene& scene, int fontPixels, const InkTable& inks, std::string_view title)
{
    // No run's curves in it: nothing of a frame or a series is read.
    static const ChartFrame none;
    // Built once and shared by every call.
    static const ChartSeries noSeries{};
    std::string out;
    SvgPlayer player(out, scene, inks, none, noSeries, nullptr);
    return SceneDocument(scene, fontPixels, title, player, out);
}
