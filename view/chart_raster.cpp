#include "view/chart_geometry.h"

// The curve raster: a curve's stroke width and band, its pixels painted row by row, and the
// press test against the same stroke.

#include <algorithm>
#include <cmath>
#include <cstdlib>

int StrokeWidth(double ratio, bool contrast)
{
    return std::max(1, static_cast<int>(std::lround((contrast ? 3.0 : 2.0) * ratio)));
}

int EdgeWidth(double ratio)
{
    return std::max(1, static_cast<int>(std::lround(ratio)));
}

double ContrastRatio(unsigned rgb1, unsigned rgb2)
{
    const auto luminance = [](unsigned rgb) {
        const auto linear = [](unsigned channel) {
            const double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(rgb >> 16 & 0xff) + 0.7152 * linear(rgb >> 8 & 0xff) + 0.0722 * linear(rgb & 0xff);
    };
    const double a = luminance(rgb1), b = luminance(rgb2);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Band BandOf(int width)
{
    return {-(width / 2), width - 1 - width / 2};
}

namespace {

// Within a pixel of the line from a to b, bounds included, and inside its bounding box.
bool OnLine(PixelPoint a, PixelPoint b, PixelPoint p)
{
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    const long long cross = dx * (static_cast<long long>(p.y) - a.y) - dy * (static_cast<long long>(p.x) - a.x);
    if (std::llabs(cross) > std::max(std::llabs(dx), std::llabs(dy)) || (dx == 0 && dy == 0))
        return false;
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
           p.y <= std::max(a.y, b.y);
}

bool InSquare(PixelPoint centre, PixelPoint p, Band band)
{
    return p.x - centre.x >= band.lo && p.x - centre.x <= band.hi && p.y - centre.y >= band.lo &&
           p.y - centre.y <= band.hi;
}

}  // namespace

bool OnSegment(PixelPoint a, PixelPoint b, PixelPoint p, int width)
{
    const Band band = BandOf(width);
    if (p.x < std::min(a.x, b.x) + band.lo || p.x > std::max(a.x, b.x) + band.hi ||
        p.y < std::min(a.y, b.y) + band.lo || p.y > std::max(a.y, b.y) + band.hi)
        return false;
    // The stroke is the one-pixel line swept by the band's square, and the stroker may put
    // a line's last pixel a whole pixel off its course: so a press answers wherever that
    // square, moved back, comes within a pixel of the line, and every painted pixel hits.
    for (int oy = band.lo; oy <= band.hi; ++oy)
        for (int ox = band.lo; ox <= band.hi; ++ox)
            if (OnLine(a, b, {p.x - ox, p.y - oy}))
                return true;
    return false;
}

std::optional<std::size_t> HitTest(std::span<const PixelPoint> samples, PixelPoint p, int width)
{
    const Band band = BandOf(width);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (InSquare(samples[i], p, band))
            return i;
        if (i > 0 && OnSegment(samples[i - 1], samples[i], p, width))
            return i - 1;
    }
    return std::nullopt;
}

void ColumnSpans(std::span<const PixelPoint> points, std::vector<ColumnSpan>& out)
{
    out.clear();
    const auto add = [&](int x, int y0, int y1) {
        if (y0 > y1)
            std::swap(y0, y1);
        if (!out.empty() && out.back().x == x) {
            out.back().top = std::min(out.back().top, y0);
            out.back().bottom = std::max(out.back().bottom, y1);
        } else {
            out.push_back({x, y0, y1});
        }
    };
    if (points.size() == 1)
        add(points[0].x, points[0].y, points[0].y);
    const auto row = [](double y) { return static_cast<int>(std::floor(y + 0.5)); };
    for (std::size_t i = 1; i < points.size(); ++i) {
        PixelPoint a = points[i - 1], b = points[i];
        if (a.x == b.x) {
            add(a.x, a.y, b.y);
            continue;
        }
        if (a.x > b.x)
            std::swap(a, b);
        const double slope = double(b.y - a.y) / (b.x - a.x);
        for (int x = a.x; x <= b.x; ++x) {
            const double from = std::max(x - 0.5, double(a.x)) - a.x, to = std::min(x + 0.5, double(b.x)) - a.x;
            add(x, row(a.y + slope * from), row(a.y + slope * to));
        }
    }
}

Rows PaintCurve(std::span<const PixelPoint> points, int width, std::uint32_t colour, const Rect& area,
                std::span<std::uint32_t> image)
{
    std::vector<ColumnSpan> spans;
    ColumnSpans(points, spans);
    Rows painted{area.bottom() + 1, area.y - 1};
    if (spans.empty() || area.width <= 0 || area.height <= 0)
        return painted;
    // The band swept down a column's span is a rectangle; the rectangles that cover a column
    // overlap where the curve runs on, so each column is painted once, from the highest top
    // to the lowest bottom of those over it.
    const Band band = BandOf(width);
    std::vector<int> top(area.width, std::numeric_limits<int>::max()), bottom(area.width, std::numeric_limits<int>::min());
    for (const ColumnSpan& s : spans) {
        for (int x = std::max(s.x + band.lo, area.x); x <= std::min(s.x + band.hi, area.right()); ++x) {
            top[x - area.x] = std::min(top[x - area.x], s.top + band.lo);
            bottom[x - area.x] = std::max(bottom[x - area.x], s.bottom + band.hi);
        }
    }
    for (int column = 0; column < area.width; ++column) {
        const int y0 = std::max(top[column], area.y), y1 = std::min(bottom[column], area.bottom());
        if (y0 > y1)
            continue;
        painted = {std::min(painted.first, y0), std::max(painted.last, y1)};
        for (int y = y0; y <= y1; ++y)
            image[std::size_t(y - area.y) * area.width + column] = colour;
    }
    return painted;
}
