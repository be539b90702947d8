#include "view/chart_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "view/layout.h"

namespace {

using F = ChartFrame;

// The curves are reduced at quarter logical pixels: fine enough for a smooth stroke, and
// written exactly with two decimals.
constexpr double CurveRatio = 4.0;

void AppendInt(std::string& out, long long value)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// To hundredths with a '.', whatever the C locale; the programs set theirs from the user's.
void AppendNumber(std::string& out, double value)
{
    const long long hundredths = std::llround(value * 100.0);
    if (hundredths < 0)
        out += '-';
    const long long magnitude = std::llabs(hundredths);
    AppendInt(out, magnitude / 100);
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
    for (int shift = 20; shift >= 0; shift -= 4)
        out += hex[(rgb >> shift) & 0xf];
}

void AppendEscaped(std::string& out, const std::string& text)
{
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

// A one-pixel line from pixel (x1, y1) to (x2, y2), both ends included, as the painter's
// plain pen sets it: along the pixels' middles from the first one's edge to the last one's.
// The painter's lines all run across or down the chart.
void AppendLine(std::string& d, int x1, int y1, int x2, int y2)
{
    d += 'M';
    if (y1 == y2) {
        AppendNumber(d, std::min(x1, x2));
        d += ' ';
        AppendNumber(d, y1 + 0.5);
        d += 'H';
        AppendNumber(d, std::max(x1, x2) + 1);
    } else {
        AppendNumber(d, x1 + 0.5);
        d += ' ';
        AppendNumber(d, std::min(y1, y2));
        d += 'V';
        AppendNumber(d, std::max(y1, y2) + 1);
    }
}

void AppendStroke(std::string& out, const std::string& d, std::uint32_t colour, const char* more = "")
{
    out += "<path d=\"" + d + "\" stroke=\"";
    AppendColour(out, colour);
    out += '"';
    out += more;
    out += "/>\n";
}

// A text centred on (x, y) across and down, or along as `anchor` says; `upwards` turns it
// to read from bottom to top about that point.
void AppendText(std::string& out, double x, double y, const char* anchor, const std::string& text, bool upwards = false)
{
    out += "<text ";
    if (upwards) {
        out += "transform=\"translate(";
        AppendNumber(out, x);
        out += ' ';
        AppendNumber(out, y);
        out += ") rotate(-90)\"";
    } else {
        out += "x=\"";
        AppendNumber(out, x);
        out += "\" y=\"";
        AppendNumber(out, y);
        out += '"';
    }
    out += " text-anchor=\"";
    out += anchor;
    out += "\" dominant-baseline=\"central\">";
    AppendEscaped(out, text);
    out += "</text>\n";
}

// The painter's raised outer and lowered inner bevel edge on one rectangle.
void AppendBevel(std::string& out, const Rect& r, std::uint32_t topLeft, std::uint32_t bottomRight)
{
    std::string d;
    AppendLine(d, r.x, r.y, r.right(), r.y);
    AppendLine(d, r.x, r.y, r.x, r.bottom());
    AppendStroke(out, d, topLeft);
    d.clear();
    AppendLine(d, r.x, r.bottom(), r.right(), r.bottom());
    AppendLine(d, r.right(), r.y, r.right(), r.bottom());
    AppendStroke(out, d, bottomRight);
}

void AppendFrame(std::string& out, const ChartFrame& f, const ChartPalette& palette)
{
    const Rect& plot = f.plot;
    out += "<g fill=\"none\" stroke-width=\"1\" shape-rendering=\"crispEdges\">\n";
    // As the painter's rect().adjusted(0, 0, -1, -1): the last column and row stay the face's.
    const Rect outer{0, 0, f.size.width - 1, f.size.height - 1};
    AppendBevel(out, outer, palette.light, palette.shadow);
    AppendBevel(out, {1, 1, outer.width - 2, outer.height - 2}, palette.mid, palette.light);

    std::string d;
    for (const double v : f.bottomTicks.values) {
        const int x = f.bottom.PixelOf(v);
        AppendLine(d, x, plot.y, x, plot.bottom());
    }
    for (const double v : f.rightTicks.values) {
        const int y = f.right.PixelOf(v);
        AppendLine(d, plot.x, y, plot.right(), y);
    }
    AppendStroke(out, d, palette.grid, " stroke-dasharray=\"1 2\"");  // Qt's dotted pen: one on, two off

    d.clear();
    AppendLine(d, plot.x, plot.bottom(), plot.right(), plot.bottom());
    AppendLine(d, plot.x, plot.y, plot.x, plot.bottom());
    AppendLine(d, plot.right(), plot.y, plot.right(), plot.bottom());
    const auto bottomTicks = [&](const std::vector<double>& values, int length) {
        for (const double v : values) {
            const int x = f.bottom.PixelOf(v);
            AppendLine(d, x, plot.bottom() + 1, x, plot.bottom() + length);
        }
    };
    const auto sideTicks = [&](const std::vector<double>& values, const AxisMap& axis, int from, int to) {
        for (const double v : values) {
            const int y = axis.PixelOf(v);
            AppendLine(d, from, y, to, y);
        }
    };
    bottomTicks(f.bottomMinor, F::MinorTick);
    bottomTicks(f.bottomTicks.values, F::MajorTick);
    sideTicks(f.leftMinor, f.left, plot.x - F::MinorTick, plot.x - 1);
    sideTicks(f.leftTicks.values, f.left, plot.x - F::MajorTick, plot.x - 1);
    sideTicks(f.rightMinor, f.right, plot.right() + 1, plot.right() + F::MinorTick);
    sideTicks(f.rightTicks.values, f.right, plot.right() + 1, plot.right() + F::MajorTick);
    AppendStroke(out, d, palette.text);
    out += "</g>\n";
}

// The labels and titles at the middles of the boxes the painter centres them in.
void AppendLettering(std::string& out, const ChartFrame& f, const NumberSymbols& symbols, int fontPixels,
                     const ChartPalette& palette)
{
    const Rect& plot = f.plot;
    const int th = f.textHeight;
    out += "<g font-family=\"sans-serif\" font-size=\"";
    AppendInt(out, fontPixels);
    out += "\" fill=\"";
    AppendColour(out, palette.text);
    out += "\">\n";
    // Under its tick's middle: the painter's box, as wide as the text, centres within half a pixel of it.
    for (const double v : f.bottomTicks.values)
        AppendText(out, f.bottom.PixelOf(v) + 0.5, plot.bottom() + F::MajorTick + 1 + th / 2.0, "middle",
                   AxisLabel(v, symbols));
    for (const double v : f.leftTicks.values)
        AppendText(out, plot.x - F::MajorTick - 2, f.left.PixelOf(v) - th / 2 + th / 2.0, "end", AxisLabel(v, symbols));
    for (const double v : f.rightTicks.values)
        AppendText(out, plot.right() + F::MajorTick + 3, f.right.PixelOf(v) - th / 2 + th / 2.0, "start",
                   AxisLabel(v, symbols));

    AppendText(out, plot.x + plot.width / 2.0, plot.bottom() + F::MajorTick + 2 + th + th / 2.0, "middle",
               F::BottomTitle);
    // The painter turns by -90° about (x, middleY) and centres in a box whose middle lies at
    // (along, across) there, which is (x + across, middleY - along) on the chart.
    const double along = -(plot.height / 2) + plot.height / 2.0, across = -(th / 2) + th / 2.0;
    const int middleY = (plot.y + plot.bottom()) / 2;
    AppendText(out, F::Bevel + F::Pad + th / 2 + across, middleY - along, "middle", F::LeftTitle, true);
    AppendText(out, f.size.width - 1 - F::Bevel - F::Pad - th / 2 + across, middleY - along, "middle",
               F::RightTitle, true);
    out += "</g>\n";
}

void AppendCurves(std::string& out, const DeviceFrame& device, const ChartSeries& series, bool reference)
{
    std::vector<PixelPoint> points;
    for (int s = 0; s < static_cast<int>(series.size()); ++s) {
        ReduceSeries(series, s, device, points);
        if (points.empty())
            continue;
        out += reference ? "<path class=\"reference\"" : "<path class=\"live\"";
        out += " fill=\"none\" stroke-width=\"2\" stroke-linejoin=\"round\" stroke=\"";
        AppendColour(out, SeriesColours[s]);
        if (reference) {
            out += "\" stroke-dasharray=\"";
            for (const int length : ReferenceDash) {
                AppendInt(out, length);
                out += ' ';
            }
            out.pop_back();
        } else {
            out += "\" stroke-linecap=\"round";  // as the painter's square pen, a lone sample shows too
        }
        out += "\" d=\"";
        for (std::size_t i = 0; i < points.size(); ++i) {
            out += i == 0 ? "M" : i == 1 ? "L" : " ";
            AppendNumber(out, points[i].x / device.ratio);
            out += ' ';
            AppendNumber(out, points[i].y / device.ratio);
        }
        out += "\"><title>";
        if (reference)
            out += "сравнение: ";
        out += SeriesNames[s];
        out += "</title></path>\n";
    }
}

// Each mark's triangle, through its pixels' middles as the painter draws it, and its text
// at the middle of the left edge of its box.
void AppendMarks(std::string& out, std::span<const OffScaleMark> marks, int fontPixels, const ChartPalette& palette)
{
    if (marks.empty())
        return;
    out += "<g class=\"off-scale\" stroke=\"";
    AppendColour(out, palette.text);
    out += "\" stroke-width=\"1\" font-family=\"sans-serif\" font-size=\"";
    AppendInt(out, fontPixels);
    out += "\">\n";
    for (const OffScaleMark& m : marks) {
        const MarkTriangle t = TriangleOf(m);
        out += "<polygon points=\"";
        for (const Point p : {t.tip, t.left, t.right}) {
            AppendNumber(out, p.x + 0.5);
            out += ',';
            AppendNumber(out, p.y + 0.5);
            out += ' ';
        }
        out.back() = '"';
        out += " fill=\"";
        AppendColour(out, SeriesColours[m.series]);
        out += "\"/>\n";
        if (!m.text.empty()) {
            out += "<g stroke=\"none\" fill=\"";
            AppendColour(out, palette.text);
            out += "\">";
            AppendText(out, m.textBox.x, m.textBox.y + m.textBox.height / 2.0, "start", m.text);
            out += "</g>\n";
        }
    }
    out += "</g>\n";
}

}  // namespace

std::string ChartSvg(const ChartFrame& frame, const NumberSymbols& symbols, int fontPixels,
                     const ChartPalette& palette, const ChartSeries& live, const ChartSeries* reference,
                     std::span<const OffScaleMark> marks)
{
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    AppendInt(out, frame.size.width);
    out += "\" height=\"";
    AppendInt(out, frame.size.height);
    out += "\" viewBox=\"0 0 ";
    AppendInt(out, frame.size.width);
    out += ' ';
    AppendInt(out, frame.size.height);
    out += "\">\n<title>";
    AppendEscaped(out, window_texts::ChartName);
    out += "</title>\n";

    const Rect& plot = frame.plot;
    out += "<defs><clipPath id=\"chart-plot\"><rect x=\"";
    AppendInt(out, plot.x);
    out += "\" y=\"";
    AppendInt(out, plot.y);
    out += "\" width=\"";
    AppendInt(out, plot.width);
    out += "\" height=\"";
    AppendInt(out, plot.height);
    out += "\"/></clipPath></defs>\n<rect width=\"";
    AppendInt(out, frame.size.width);
    out += "\" height=\"";
    AppendInt(out, frame.size.height);
    out += "\" fill=\"";
    AppendColour(out, palette.face);
    out += "\"/>\n";

    AppendFrame(out, frame, palette);
    AppendLettering(out, frame, symbols, fontPixels, palette);

    const DeviceFrame device = DeviceFrameOf(frame, CurveRatio);
    out += "<g clip-path=\"url(#chart-plot)\">\n";
    if (reference)
        AppendCurves(out, device, *reference, true);
    AppendCurves(out, device, live, false);  // Series3 last, on top
    out += "</g>\n";
    AppendMarks(out, marks, fontPixels, palette);
    out += "</svg>\n";
    return out;
}
