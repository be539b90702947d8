#include "view/chart_geometry.h"

// The column reduction: a series cut down to what each pixel column shows, and the cursor's
// steps over those columns.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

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
