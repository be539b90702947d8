#include "view/chart_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

PixelScale::PixelScale(const AxisMap& m)
    : offset(m.first), scale(0.0), lo(std::min(m.first, m.last) - Far), hi(std::max(m.first, m.last) + Far)
{
    if (m.max != m.min) {
        scale = (m.last - m.first) / (m.max - m.min);
        offset = m.first - m.min * scale;
    }
}

int AxisMap::PixelOf(double v) const
{
    return PixelScale(*this).Of(v);
}

namespace {

std::vector<double> TickValues(double min, double max, double step)
{
    std::vector<double> values;
    const double start = std::ceil(min / step - 1e-9);
    for (double k = start;; ++k) {
        double v = k * step;
        if (v > max + step * 1e-9)
            break;
        if (std::fabs(v) < step * 1e-9)
            v = 0.0;  // no "-0" label
        values.push_back(v);
    }
    return values;
}

}  // namespace

Ticks ChooseTicks(double min, double max, double pixelLength, const std::function<double(double)>& extent)
{
    const double span = max - min;
    if (!(span > 0.0) || !(pixelLength > 0.0))
        return {1.0, {min}};
    const double pixelsPerUnit = pixelLength / span;
    // Start an order below the span's and go up through 1, 2, 5 until the labels fit.
    double decade = std::pow(10.0, std::floor(std::log10(span)) - 3);
    for (;;) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double step = m * decade;
            const double spacing = step * pixelsPerUnit;
            // The labels at the ends are a cheap first test; only a spacing that passes it
            // has few enough labels to measure them all.
            if (spacing < std::max(extent(min), extent(max)) && step < span)
                continue;
            Ticks t{step, TickValues(min, max, step)};
            double needed = 0.0;
            for (const double v : t.values)
                needed = std::max(needed, extent(v));
            if (spacing >= needed || step >= span)
                return t;
        }
        decade *= 10;
    }
}

std::vector<double> MinorTicks(const Ticks& ticks, double min, double max, int count)
{
    std::vector<double> out;
    if (ticks.values.empty() || count <= 0)
        return out;
    const double minor = ticks.step / (count + 1);
    for (double base = ticks.values.front() - ticks.step; base <= max; base += ticks.step) {
        for (int k = 1; k <= count; ++k) {
            const double v = base + k * minor;
            if (v >= min && v <= max)
                out.push_back(v);
        }
    }
    return out;
}

void SamplePixels(std::span<const double> ys, double xMultiplier, const AxisMap& xMap, const AxisMap& yMap,
                  std::vector<PixelPoint>& out)
{
    const PixelScale px(xMap), py(yMap);
    out.resize(ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i)
        out[i] = {px.Of(static_cast<double>(i) * xMultiplier), py.Of(ys[i])};
}

namespace {

// Writes a reduced series into room made for it beforehand, four points a column at most.
class ColumnWriter {
public:
    ColumnWriter(std::vector<PixelPoint>& out, std::size_t columns) : out_(out)
    {
        out.resize(4 * columns);
        start_ = at_ = out.data();
    }
    ColumnWriter(const ColumnWriter&) = delete;
    ColumnWriter& operator=(const ColumnWriter&) = delete;
    ~ColumnWriter() { out_.resize(static_cast<std::size_t>(at_ - start_)); }  // to what was written

    // Within a column the path only runs up and down, so an extreme that the first or
    // last point already reaches adds nothing to the picture; where both extremes add
    // something, they go in the order their pixels are first reached.
    void Column(int column, int firstY, int earlier, int later, int lastY)
    {
        Push({column, firstY});
        if (earlier != firstY && earlier != lastY)
            Push({column, earlier});
        if (later != firstY && later != lastY)
            Push({column, later});
        Push({column, lastY});
    }

private:
    void Push(PixelPoint p)
    {
        if (at_ == start_ || at_[-1] != p)
            *at_++ = p;
    }

    std::vector<PixelPoint>& out_;
    PixelPoint* start_;
    PixelPoint* at_;
};

// Sample by sample: every sample's pixel, a column ending where a sample's x pixel differs.
// The cheapest walk where columns hold few samples, and the one for any mapping.
void ReduceSampleBySample(std::span<const double> ys, double xMultiplier, const PixelScale& px,
                          const PixelScale& py, ColumnWriter& out)
{
    const std::size_t n = ys.size();
    std::size_t i = 0;
    int column = px.Of(0.0);
    while (i < n) {
        const int firstY = py.Of(ys[i]);
        int lowY = firstY, highY = firstY, lastY = firstY;
        std::size_t lowAt = i, highAt = i;
        std::size_t j = i + 1;
        int next = column;
        for (; j < n; ++j) {
            next = px.Of(static_cast<double>(j) * xMultiplier);
            if (next != column)
                break;
            lastY = py.Of(ys[j]);
            if (lastY < lowY) {
                lowY = lastY;
                lowAt = j;
            }
            if (lastY > highY) {
                highY = lastY;
                highAt = j;
            }
        }
        out.Column(column, firstY, lowAt < highAt ? lowY : highY, lowAt < highAt ? highY : lowY, lastY);
        i = j;
        column = next;
    }
}

// The first index from `begin` on whose sample lies beyond `column`, past it in the
// direction `dir` the columns run in as the index grows; n if none does. Columns must be
// monotone in the index, so that the samples beyond are all of a suffix. `guess` is where
// the inverted mapping puts that index: checks stepping out from there in doubling strides
// bracket the exact index, however far off the guess is, and halving the bracket finds it.
template <class ColumnOf>
std::size_t RunEnd(std::size_t begin, std::size_t n, int column, int dir, double guess, const ColumnOf& columnOf)
{
    const auto beyond = [&](std::size_t j) { return j >= n || (columnOf(j) - column) * dir > 0; };
    std::size_t start = begin;
    if (guess > static_cast<double>(begin)) {
        start = guess < static_cast<double>(n) ? static_cast<std::size_t>(guess) : n;
        if (start < n && static_cast<double>(start) < guess)
            ++start;  // rounded up
    }
    // The index lies in [lo, hi], and hi is beyond.
    std::size_t lo = begin, hi = start;
    if (beyond(start)) {
        for (std::size_t stride = 1; hi - begin >= stride; stride *= 2) {
            if (!beyond(hi - stride)) {
                lo = hi - stride + 1;
                break;
            }
            hi -= stride;
        }
    } else {
        lo = start + 1;
        for (std::size_t stride = 1;; stride *= 2) {
            hi = n - start > stride ? start + stride : n;
            if (beyond(hi))
                break;
            lo = hi + 1;
        }
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (beyond(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return hi;
}

// Column by column, where the x mapping is finite and not flat, so that a sample's column
// is monotone in its index: each column's samples found from where the inverted mapping
// puts its end, and within it only keys compared. `keyOf` gives a sample's key and
// `pixelOfKey` the pixel of a key, monotone in it (either way), so that a column's lowest
// and highest pixel are those of its least and greatest key.
template <class KeyOf, class PixelOfKey>
void ReduceByRuns(std::span<const double> ys, double xMultiplier, const PixelScale& px, const PixelScale& py,
                  const KeyOf& keyOf, const PixelOfKey& pixelOfKey, ColumnWriter& out)
{
    const std::size_t n = ys.size();
    const auto columnOf = [&](std::size_t j) { return px.Of(static_cast<double>(j) * xMultiplier); };
    // Sample j stands near pixel offset + j * slope. Pixel positions round half up: a
    // column reaches to column + 1/2 going right and down to just above column - 1/2 going
    // left, which gives where its samples end.
    const double slope = xMultiplier * px.scale;
    const int dir = slope > 0 ? 1 : -1;
    const double perPixel = 1.0 / slope, edge = 0.5 * dir - px.offset;
    std::size_t i = 0;
    int column = px.Of(0.0);
    while (i < n) {
        const std::size_t end = RunEnd(i, n, column, dir, (column + edge) * perPixel, columnOf);
        if (end == i) {  // no sample in this column: on to the next sample's
            column = columnOf(i);
            continue;
        }
        const double first = keyOf(ys[i]);
        // Four lanes, so that the comparisons do not wait on one another: a column of a
        // long run holds dozens of samples, and this loop is most of a change's reduction.
        // A NaN loses every comparison and is only noted, then counted as its key after.
        double least[4] = {first, first, first, first}, greatest[4] = {first, first, first, first};
        bool nan = false;
        // A key that is the value itself but for a NaN: the values are compared as they are.
        constexpr bool raw = std::is_same_v<std::invoke_result_t<KeyOf, double>, double>;
        const auto key = [&](double v) {
            if constexpr (raw) {
                nan |= v != v;
                return v;
            } else {
                return static_cast<double>(keyOf(v));
            }
        };
        std::size_t j = i + 1;
        for (; j + 4 <= end; j += 4) {
            for (int lane = 0; lane < 4; ++lane) {
                const double v = key(ys[j + lane]);
                least[lane] = v < least[lane] ? v : least[lane];
                greatest[lane] = v > greatest[lane] ? v : greatest[lane];
            }
        }
        for (; j < end; ++j) {
            const double v = key(ys[j]);
            least[0] = v < least[0] ? v : least[0];
            greatest[0] = v > greatest[0] ? v : greatest[0];
        }
        double leastKey = std::min({least[0], least[1], least[2], least[3]});
        double greatestKey = std::max({greatest[0], greatest[1], greatest[2], greatest[3]});
        if (nan) {
            const double nanKey = keyOf(std::numeric_limits<double>::quiet_NaN());
            leastKey = std::min(leastKey, nanKey);
            greatestKey = std::max(greatestKey, nanKey);
        }
        const int firstY = pixelOfKey(first), lastY = pixelOfKey(keyOf(ys[end - 1]));
        const int a = pixelOfKey(leastKey), b = pixelOfKey(greatestKey);
        const int lowY = std::min(a, b), highY = std::max(a, b);
        int earlier = lowY, later = highY;
        if (lowY != firstY && lowY != lastY && highY != firstY && highY != lastY) {
            // Both extremes add to the picture: which pixel comes first?
            std::size_t at = i + 1;
            int y = py.Of(ys[at]);
            while (y != lowY && y != highY)
                y = py.Of(ys[++at]);
            if (y == highY)
                std::swap(earlier, later);
        }
        out.Column(column, firstY, earlier, later, lastY);
        // The next column is taken to be the neighbour, and the next run's end checks it,
        // so that no column waits for the pixel of the last one's end.
        i = end;
        column += dir;
    }
}

// Below this many samples per column the sample-by-sample walk costs less.
constexpr double DenseColumn = 6.0;

}  // namespace

void ReduceColumns(std::span<const double> ys, double xMultiplier, const AxisMap& xMap, const AxisMap& yMap,
                   std::vector<PixelPoint>& out)
{
    const PixelScale px(xMap), py(yMap);
    const std::size_t n = ys.size();
    const double slope = xMultiplier * px.scale;
    const bool monotone = slope != 0 && std::isfinite(xMultiplier) && std::isfinite(px.scale) && std::isfinite(px.offset);
    // Columns monotone in the index each hold one run of samples, all between the first
    // sample's column and the last's.
    std::size_t columns = n;
    if (monotone && n > 0) {
        const long long span = std::llabs(static_cast<long long>(px.Of(static_cast<double>(n - 1) * xMultiplier)) -
                                          px.Of(0.0));
        columns = std::min(n, static_cast<std::size_t>(span) + 1);
    }
    ColumnWriter writer(out, columns);
    if (!monotone || std::fabs(slope) * DenseColumn > 1.0) {
        ReduceSampleBySample(ys, xMultiplier, px, py, writer);
        return;
    }
    const auto pixelOf = [&py](double v) { return py.Of(v); };
    if (py.scale != 0 && std::isfinite(py.scale) && std::isfinite(py.offset)) {
        // The pixel is monotone in the raw value, and a NaN lands where an infinity beyond
        // the lower pixel end does: compare the raw values, a NaN taken as that infinity.
        const double nanAs = (py.scale > 0 ? -1 : 1) * std::numeric_limits<double>::infinity();
        ReduceByRuns(ys, xMultiplier, px, py, [nanAs](double v) { return v == v ? v : nanAs; }, pixelOf, writer);
    } else {
        // A flat or degenerate vertical mapping: compare the pixels themselves.
        ReduceByRuns(ys, xMultiplier, px, py, pixelOf, [](double y) { return static_cast<int>(y); }, writer);
    }
}

std::size_t CursorColumnStep(std::size_t index, int columns, std::size_t count, double xMultiplier,
                             const AxisMap& xMap)
{
    if (count == 0)
        return 0;
    index = std::min(index, count - 1);
    if (columns == 0)
        return index;
    const PixelScale px(xMap);
    const auto columnOf = [&](std::size_t i) { return px.Of(static_cast<double>(i) * xMultiplier); };
    // The first sample in [lo, hi) whose column is `column` or further right, else hi.
    const auto firstFrom = [&](long long column, std::size_t lo, std::size_t hi) {
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (columnOf(mid) >= column)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const long long target = static_cast<long long>(columnOf(index)) + columns;
    if (columns > 0)
        return target >= columnOf(count - 1) ? count - 1 : firstFrom(target, index + 1, count);
    // Leftwards: the first sample of the last column at or left of the target.
    const std::size_t beyond = firstFrom(target + 1, 0, index + 1);
    return beyond == 0 ? 0 : firstFrom(columnOf(beyond - 1), 0, beyond);
}

std::size_t CursorTimeStep(std::size_t index, double ms, std::size_t count, double xMultiplier)
{
    if (count == 0)
        return 0;
    index = std::min(index, count - 1);
    const double to = static_cast<double>(index) + std::round(ms / xMultiplier);
    if (!(xMultiplier > 0) || std::isnan(to))
        return index;
    if (!(to > 0))
        return 0;
    return to >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::size_t>(to);
}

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

AxisMap ToDevice(const AxisMap& logical, double ratio)
{
    return {logical.min, logical.max, logical.first * ratio, logical.last * ratio};
}

int DeviceEdge(int logical, double ratio)
{
    return static_cast<int>(std::lround(logical * ratio));
}

int DevicePixelAt(double logical, double ratio)
{
    return static_cast<int>(std::floor(logical * ratio + 1e-6));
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
