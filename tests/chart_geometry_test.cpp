// The chart's pixel geometry, by table, without a window.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>

#include "models/crect.h"
#include "models/lcrect.h"
#include "run/run.h"
#include "tests/pictures.h"
#include "window/chart.h"
#include "view/chart_geometry.h"

// Points printed as (x, y) where a comparison fails.
static void PrintTo(const PixelPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

TEST(AxisMap, PixelsOfValues)
{
    const AxisMap bottom{0.0, 29.98, 50.0, 460.0};
    const AxisMap left{0.0, 800.0, 210.0, 10.0};  // upwards on the screen
    const struct {
        const AxisMap& map;
        double value;
        int pixel;
    } cases[] = {
        {bottom, 0.0, 50}, {bottom, 29.98, 460}, {bottom, 14.99, 255},
        {left, 0.0, 210}, {left, 800.0, 10}, {left, 400.0, 110}, {left, 1e12, -99990}, {left, -1e12, 100210},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.map.PixelOf(c.value), c.pixel) << c.value;
    EXPECT_EQ(left.PixelOf(std::nan("")), -99990);  // held off the plot, not undefined
    const AxisMap flat{5.0, 5.0, 10.0, 20.0};  // a run of one sample
    EXPECT_EQ(flat.PixelOf(5.0), 10);
}

TEST(Ticks, OneTwoFiveStepsThatDoNotOverlap)
{
    const auto fixed = [](double room) { return [room](double) { return room; }; };
    const struct {
        double min, max, pixels, room;
        double step;
        std::size_t count;
    } cases[] = {
        {0, 800, 200, 15, 100, 9},     // current axis at its start-up scale
        {0, 16, 200, 15, 2, 9},
        {-400, 400, 200, 15, 100, 9},  // voltage axis
        {0, 29.98, 410, 13, 1, 30},
        {0, 29.98, 410, 20, 2, 15},
        {0, 29.98, 410, 30, 5, 6},
        {0, 9.98, 410, 30, 1, 10},
        {0, 199.99, 410, 30, 20, 10},
        {0, 199.99, 410, 45, 50, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " on " << c.pixels);
        const Ticks t = ChooseTicks(c.min, c.max, c.pixels, fixed(c.room));
        EXPECT_DOUBLE_EQ(t.step, c.step);
        ASSERT_EQ(t.values.size(), c.count);
        EXPECT_GE(t.values.front(), c.min);
        EXPECT_LE(t.values.back(), c.max);
        EXPECT_GE(t.step * c.pixels / (c.max - c.min), c.room);  // never overlapping
        for (const double v : t.values)
            EXPECT_FALSE(std::signbit(v) && v == 0.0);
    }
}

TEST(Ticks, MinorTicksBetweenLabels)
{
    const Ticks t{100, {-400, -300, -200, -100, 0, 100, 200, 300, 400}};
    EXPECT_EQ(MinorTicks(t, -400, 400, 4).size(), 8u * 4);
    const Ticks bottom{5, {0, 5, 10, 15, 20, 25}};
    const std::vector<double> minor = MinorTicks(bottom, 0, 29.98, 4);
    EXPECT_EQ(minor.size(), 5u * 4 + 4);  // and in the part beyond the last label
    EXPECT_DOUBLE_EQ(minor.front(), 1.0);
}

TEST(DevicePixels, StrokeAndPositions)
{
    const struct {
        double ratio;
        int stroke;
        Band band;
        int edgeOf101;
    } cases[] = {
        {1.0, 2, {-1, 0}, 101},
        {1.25, 3, {-1, 1}, 126},
        {1.5, 3, {-1, 1}, 152},
        {2.0, 4, {-2, 1}, 202},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(StrokeWidth(c.ratio), c.stroke);
        EXPECT_EQ(BandOf(c.stroke).lo, c.band.lo);
        EXPECT_EQ(BandOf(c.stroke).hi, c.band.hi);
        EXPECT_EQ(DeviceEdge(101, c.ratio), c.edgeOf101);
        const AxisMap device = ToDevice({0.0, 10.0, 40.0, 450.0}, c.ratio);
        EXPECT_EQ(device.PixelOf(10.0), static_cast<int>(std::lround(450 * c.ratio)));
        // A press arrives as a device pixel divided by the ratio, or at a pixel's centre.
        for (const int pixel : {0, 151, 997}) {
            EXPECT_EQ(DevicePixelAt(pixel / c.ratio, c.ratio), pixel);
            EXPECT_EQ(DevicePixelAt((pixel + 0.5) / c.ratio, c.ratio), pixel);
        }
    }
}

TEST(Cursor, ColumnStepsTable)
{
    // Four samples a column: a pixel a millisecond, a sample every quarter. Pixels round
    // half up, so column 0 holds samples 0 and 1, column k samples 4k-2 to 4k+1, and the
    // last, column 10, samples 38 to 40.
    const AxisMap dense{0.0, 10.0, 0.0, 10.0};
    // Fewer than one: ten pixels a millisecond, a sample every 2.5 pixels, at columns
    // 0, 3, 5, 8, 10, 13 … 100.
    const AxisMap sparse{0.0, 10.0, 0.0, 100.0};
    const struct {
        const char* name;
        const AxisMap& map;
        std::size_t count, index;
        int columns;
        std::size_t to;
    } cases[] = {
        {"right from the first sample", dense, 41, 0, 1, 2},
        {"right from within the first column", dense, 41, 1, 1, 2},
        {"right from a column's first sample", dense, 41, 2, 1, 6},
        {"right from a column's last sample", dense, 41, 5, 1, 6},
        {"two columns right", dense, 41, 3, 2, 10},
        {"right into the last column ends on the last sample", dense, 41, 37, 1, 40},
        {"right within the last column", dense, 41, 38, 1, 40},
        {"right at the last sample stays", dense, 41, 40, 1, 40},
        {"left from the last sample", dense, 41, 40, -1, 34},
        {"left from within a column", dense, 41, 36, -1, 30},
        {"left from a column's first sample", dense, 41, 34, -1, 30},
        {"left into the first column", dense, 41, 2, -1, 0},
        {"left from within the first column", dense, 41, 1, -1, 0},
        {"left at the first sample stays", dense, 41, 0, -1, 0},
        {"far left", dense, 41, 20, -100, 0},
        {"far right", dense, 41, 20, 100, 40},
        {"no step", dense, 41, 21, 0, 21},
        {"an index past the end is the last sample", dense, 41, 99, -1, 34},
        {"sparse: right over an empty column", sparse, 41, 0, 1, 1},
        {"sparse: right", sparse, 41, 1, 1, 2},
        {"sparse: three columns right", sparse, 41, 1, 3, 3},
        {"sparse: left over an empty column", sparse, 41, 2, -1, 1},
        {"sparse: two columns left", sparse, 41, 2, -2, 1},
        {"sparse: three columns left", sparse, 41, 2, -3, 0},
        {"sparse: left from the last sample", sparse, 41, 40, -1, 39},
        {"sparse: right to the last sample", sparse, 41, 39, 1, 40},
        {"one sample, right", dense, 1, 0, 1, 0},
        {"one sample, left", dense, 1, 0, -1, 0},
        {"one sample, an index past it", dense, 1, 5, 3, 0},
        {"no samples", dense, 0, 0, 1, 0},
        {"no samples, left", dense, 0, 7, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CursorColumnStep(c.index, c.columns, c.count, 0.25, c.map), c.to) << c.name;
}

// On the chart's own time axis, steps of one column stand on the first sample of every
// column that holds one, in turn, both ways, and end on the ends.
TEST(Cursor, ColumnStepsVisitEveryColumnInTurn)
{
    const struct {
        std::size_t count;
        double xMultiplier, left, right;
    } charts[] = {
        {1500, 0.02, 46, 454},   // 20 us steps over three half-periods: a few samples a column
        {20000, 0.01, 46, 454},  // 10 us steps over twenty: many
        {200, 0.15, 46, 454},    // fewer samples than columns
        {2, 1.0, 46, 454},
    };
    for (const auto& c : charts) {
        SCOPED_TRACE(c.count);
        const AxisMap x{0.0, static_cast<double>(c.count - 1) * c.xMultiplier, c.left, c.right};
        std::vector<std::size_t> firsts;  // each column's first sample
        for (std::size_t i = 0; i < c.count; ++i)
            if (i == 0 || x.PixelOf(static_cast<double>(i) * c.xMultiplier) !=
                              x.PixelOf(static_cast<double>(i - 1) * c.xMultiplier))
                firsts.push_back(i);
        std::vector<std::size_t> rightwards{0};
        while (rightwards.size() <= c.count && rightwards.back() != c.count - 1)
            rightwards.push_back(CursorColumnStep(rightwards.back(), 1, c.count, c.xMultiplier, x));
        std::vector<std::size_t> expected(firsts.begin(), firsts.end() - 1);
        expected.push_back(c.count - 1);
        EXPECT_EQ(rightwards, expected);

        std::vector<std::size_t> leftwards{c.count - 1};
        while (leftwards.size() <= c.count && leftwards.back() != 0)
            leftwards.push_back(CursorColumnStep(leftwards.back(), -1, c.count, c.xMultiplier, x));
        expected.assign(firsts.rbegin() + 1, firsts.rend());
        expected.insert(expected.begin(), c.count - 1);
        EXPECT_EQ(leftwards, expected);
    }
}

TEST(Cursor, TimeStepsTable)
{
    const struct {
        std::size_t index;
        double ms;
        std::size_t count;
        double xMultiplier;
        std::size_t to;
    } cases[] = {
        {0, 1.0, 1500, 0.02, 50},      {100, -1.0, 1500, 0.02, 50},  {0, 1.0, 20000, 0.01, 100},
        {10, -1.0, 1500, 0.02, 0},     {1480, 1.0, 1500, 0.02, 1499}, {1499, 1.0, 1500, 0.02, 1499},
        {0, -1.0, 1500, 0.02, 0},      {0, 0.01, 1500, 0.02, 1},      {0, 0.009, 1500, 0.02, 0},
        {3, -0.01, 1500, 0.02, 2},     {700, 200.0, 1500, 0.02, 1499}, {9999, -1.0, 1500, 0.02, 1449},
        {0, 1.0, 1, 0.02, 0},          {0, -1.0, 1, 0.02, 0},         {5, 1.0, 0, 0.02, 0},
        {7, HUGE_VAL, 100, 0.02, 99},  {7, -HUGE_VAL, 100, 0.02, 0},  {7, std::nan(""), 100, 0.02, 7},
        {7, 1.0, 100, 0.0, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CursorTimeStep(c.index, c.ms, c.count, c.xMultiplier), c.to)
            << c.index << " by " << c.ms << " ms of " << c.count << " every " << c.xMultiplier;
}

struct HitCase {
    const char* name;
    int width;
    std::vector<PixelPoint> samples;
    PixelPoint press;
    std::optional<std::size_t> hit;
};

TEST(HitTest, Table)
{
    const HitCase cases[] = {
        // The one-pixel line itself.
        {"exact hit", 1, {{0, 0}, {10, 0}, {20, 5}}, {10, 0}, 1},
        {"first sample", 1, {{0, 0}, {10, 0}}, {0, 0}, 0},
        {"on a segment gives its start", 1, {{0, 0}, {10, 0}, {20, 5}}, {5, 0}, 0},
        {"within a pixel of a slanted segment", 1, {{0, 0}, {10, 3}}, {9, 3}, 0},
        {"a pixel off a slanted segment", 1, {{0, 0}, {10, 10}}, {5, 6}, 0},
        {"two pixels off a slanted segment", 1, {{0, 0}, {10, 10}}, {5, 7}, std::nullopt},
        {"on the line beyond the box", 1, {{0, 0}, {10, 0}}, {11, 0}, std::nullopt},
        {"box bounds included", 1, {{0, 0}, {10, 3}}, {10, 2}, 0},
        {"vertical segment", 1, {{4, 0}, {4, 20}}, {4, 13}, 0},
        {"off every sample", 1, {{0, 0}, {10, 0}, {20, 0}}, {10, 5}, std::nullopt},
        {"no samples", 1, {}, {0, 0}, std::nullopt},
        // Stroked 2 wide (ratio 1): the line and the pixels above and left of it.
        {"flat stretch, row above", 2, {{0, 10}, {20, 10}}, {5, 9}, 0},
        {"flat stretch, row below", 2, {{0, 10}, {20, 10}}, {5, 11}, std::nullopt},
        {"vertical, column left", 2, {{4, 0}, {4, 20}}, {3, 13}, 0},
        {"vertical, column right", 2, {{4, 0}, {4, 20}}, {5, 13}, std::nullopt},
        {"slanted, the band above", 2, {{0, 0}, {10, 10}}, {5, 6}, 0},
        {"slanted, beyond the band", 2, {{0, 0}, {10, 10}}, {5, 8}, std::nullopt},
        {"up and left of the first sample", 2, {{5, 5}, {20, 5}}, {4, 4}, 0},
        {"ends on one pixel never hit", 2, {{3, 3}, {3, 3}}, {3, 4}, std::nullopt},
        {"ends on one pixel, on the sample", 2, {{3, 3}, {3, 3}}, {2, 2}, 0},
        {"earlier segment wins over a later hit", 2, {{0, 0}, {10, 0}, {5, 0}}, {5, 0}, 0},
        {"a sample's own stroke before the segment to it", 2, {{0, 0}, {10, 0}, {10, 6}}, {9, 5}, 2},
        // Stroked 4 wide (ratio 2): two rows above, one below.
        {"ratio 2, top row", 4, {{0, 10}, {20, 10}}, {5, 8}, 0},
        {"ratio 2, bottom row", 4, {{0, 10}, {20, 10}}, {5, 11}, 0},
        {"ratio 2, above the band", 4, {{0, 10}, {20, 10}}, {5, 7}, std::nullopt},
        {"ratio 2, below the band", 4, {{0, 10}, {20, 10}}, {5, 12}, std::nullopt},
        {"ratio 2, ends on one pixel never hit", 4, {{3, 3}, {3, 3}}, {3, 5}, std::nullopt},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(HitTest(c.samples, c.press, c.width), c.hit) << c.name;
}

// A run of either circuit from phase 90, over some half-periods.
struct TestRun {
    TestRun(Circuit circuit, int halfPeriods) : model(MakeModel(circuit)), run(*model, Lang::Ru, ",")
    {
        Positions p = DesignedPositions(circuit);
        p.Fi0 = 90;
        run.StartUp(p);
        run.SweepTo(halfPeriods, p);
    }
    const SampleSeries& Series(int s) const
    {
        const SampleSeries* all[] = {&run.Series1(), &run.Series2(), &run.Series3()};
        return *all[s];
    }

    std::unique_ptr<tModel> model;
    ::Run run;
};

// One series on a 500 x 230 plot at a device pixel ratio; the inrush current runs far off
// the top.
struct DevicePlot {
    DevicePlot(const TestRun& r, int s, double ratio)
        : width(StrokeWidth(ratio)),
          size(static_cast<int>(std::ceil(500 * ratio)), static_cast<int>(std::ceil(230 * ratio))),
          series(r.Series(s)),
          x(ToDevice({0.0, series.XValue(series.Count() - 1), 40.0, 450.0}, ratio)),
          y(ToDevice(s == 0 ? AxisMap{0.0, 40.0, 210.0, 10.0} : AxisMap{-400.0, 400.0, 210.0, 10.0}, ratio))
    {
    }
    std::vector<PixelPoint> Every() const
    {
        std::vector<PixelPoint> out;
        SamplePixels(series.StoredY(), series.XMultiplier, x, y, out);
        return out;
    }
    std::vector<PixelPoint> Reduced() const
    {
        std::vector<PixelPoint> out;
        ReduceColumns(series.StoredY(), series.XMultiplier, x, y, out);
        return out;
    }

    int width;
    QSize size;
    const SampleSeries& series;
    AxisMap x, y;
};

QImage Draw(const std::vector<PixelPoint>& points, QSize size, int width)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QPolygon line;
    for (const PixelPoint& pt : points)
        line << QPoint(pt.x, pt.y);
    DrawCurve(p, line, Qt::red, width);
    return image;
}

// Empty when the pictures agree; else how many pixels differ and where the first is.
std::string Difference(const QImage& a, const QImage& b)
{
    int count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = {x, y};
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first.x()) + ", " +
           std::to_string(first.y()) + ")";
}

constexpr double Ratios[] = {1.0, 1.25, 1.5, 2.0};

// Empty when two pictures of a curve differ at most in lone corner pixels: each differing
// pixel has no differing neighbour and touches a pixel both paint. (Where a line turns, the
// one-pixel stroker may leave out the shared pixel; a repeated sample paints it.)
std::string CornerDifferences(const QImage& a, const QImage& b)
{
    const auto differs = [&](int x, int y) { return a.valid(x, y) && a.pixel(x, y) != b.pixel(x, y); };
    const auto bothPaint = [&](int x, int y) {
        return a.valid(x, y) && a.pixel(x, y) != qRgb(255, 255, 255) && b.pixel(x, y) != qRgb(255, 255, 255);
    };
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!differs(x, y))
                continue;
            bool lone = true, touches = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy) {
                        lone = lone && !differs(x + dx, y + dy);
                        touches = touches || bothPaint(x + dx, y + dy);
                    }
            if (!lone || !touches)
                return "the pictures differ at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return {};
}

// The reduced polyline draws the picture of the polyline through every sample.
TEST(ReduceColumns, DrawsTheSamePictureAsEverySample)
{
    for (const Circuit circuit : {Circuit::Capacitor, Circuit::Choke}) {
        for (const int halfPeriods : {1, 3, 20}) {
            const TestRun run(circuit, halfPeriods);
            for (const double ratio : Ratios) {
                for (int s = 0; s < 3; ++s) {
                    SCOPED_TRACE(testing::Message() << (circuit == Circuit::Choke ? "choke " : "capacitor ") << halfPeriods << " ratio "
                                                    << ratio << " series " << s);
                    const DevicePlot plot(run, s, ratio);
                    const std::vector<PixelPoint> reduced = plot.Reduced();
                    EXPECT_LE(reduced.size(), 4u * (410 * ratio + 2));
                    EXPECT_EQ(CornerDifferences(Draw(reduced, plot.size, plot.width),
                                                Draw(plot.Every(), plot.size, plot.width)),
                              "");
                }
            }
        }
    }
}

// The reduction as first written, sample by sample: every sample's pixel, a column ending
// where a sample's x pixel differs, the extremes by pixel in the order first reached.
std::vector<PixelPoint> ReferenceReduce(std::span<const double> ys, double xMultiplier, const AxisMap& xMap,
                                        const AxisMap& yMap)
{
    std::vector<PixelPoint> out;
    const PixelScale px(xMap), py(yMap);
    const auto push = [&out](int x, int y) {
        if (out.empty() || out.back() != PixelPoint{x, y})
            out.push_back({x, y});
    };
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
        const int earlier = lowAt < highAt ? lowY : highY;
        const int later = lowAt < highAt ? highY : lowY;
        push(column, firstY);
        if (earlier != firstY && earlier != lastY)
            push(column, earlier);
        if (later != firstY && later != lastY)
            push(column, later);
        push(column, lastY);
        i = j;
        column = next;
    }
    return out;
}

// Kinds of series for the reduction's table: what the runs draw, and what tries the edges.
std::vector<double> SeriesOf(int kind, std::size_t n)
{
    std::vector<double> ys(n);
    std::uint64_t state = 12345 + n;
    const auto random = [&state] {  // 0 <= r < 1
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        switch (kind) {
        case 0:  // mains with ripple
            ys[i] = 300 * std::sin(6 * std::numbers::pi * t) + 40 * std::sin(194 * std::numbers::pi * t);
            break;
        case 1:  // noise on few levels, a hair apart: many samples share a pixel but not a value
            ys[i] = std::floor(random() * 9) * 50 - 200 + random() * 1e-9;
            break;
        case 2:  // an inrush spike far off the top, then flat on the bottom edge
            ys[i] = t < 0.3 ? 5000 * std::exp(-30 * t) * std::fabs(std::sin(40 * t)) : 0.0;
            break;
        case 3:  // NaN and infinities among plain values
            ys[i] = i % 7 == 3 ? std::nan("") : i % 11 == 5 ? HUGE_VAL : i % 13 == 2 ? -HUGE_VAL : random() * 800 - 400;
            break;
        case 4:  // steps
            ys[i] = (i * 37 % 7) * 110.0 - 380;
            break;
        default:  // wide noise
            ys[i] = (random() - 0.5) * 1e4;
        }
    }
    return ys;
}

// The reduction gives the very points the sample-by-sample reduction gives, over a table
// of plot sizes, ratios, series lengths, sample spacings, axes (far off the plot, reversed,
// flat) and series.
TEST(ReduceColumns, TheSamePointsAsSampleBySample)
{
    const std::size_t lengths[] = {0, 1, 2, 3, 5, 409, 410, 411, 820, 1231, 10001, 20001};
    const struct {
        const char* name;
        int left, width;
        double tFrom, tTo;  // the axis's range, in samples' indices times the spacing
    } xAxes[] = {
        {"fits", 40, 410, 0.0, 1.0},
        {"one pixel", 40, 1, 0.0, 1.0},
        {"seven pixels", 40, 7, 0.0, 1.0},
        {"wide", 40, 1000, 0.0, 1.0},
        {"runs far off the right", 40, 410, 0.0, 1e-4},
        {"starts far off the left", 40, 410, 0.99995, 1.0},
        {"reversed", 40, 410, 1.0, 0.0},
        {"flat", 40, 410, 0.5, 0.5},
    };
    const struct {
        const char* name;
        AxisMap map;
    } yAxes[] = {
        {"current", {0.0, 40.0, 210.0, 10.0}},
        {"voltage", {-400.0, 400.0, 210.0, 10.0}},
        {"upwards", {-400.0, 400.0, 10.0, 210.0}},
        {"flat", {5.0, 5.0, 100.0, 100.0}},
        {"a thousandth", {0.0, 1e-3, 210.0, 10.0}},
    };
    const double spacings[] = {0.02, 0.01, 0.5, 0.1, 1.0 / 3, 7.0};
    int failures = 0;
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (const std::size_t n : lengths) {
            for (const double spacing : spacings) {
                const double span = n > 1 ? static_cast<double>(n - 1) * spacing : spacing;
                for (const auto& xa : xAxes) {
                    const AxisMap x = ToDevice({xa.tFrom * span, xa.tTo * span, double(xa.left),
                                                double(xa.left + xa.width - 1)}, ratio);
                    for (int kind = 0; kind < 6; ++kind) {
                        const std::vector<double> ys = SeriesOf(kind, n);
                        for (const auto& ya : yAxes) {
                            const AxisMap y = ToDevice(ya.map, ratio);
                            std::vector<PixelPoint> reduced;
                            ReduceColumns(ys, spacing, x, y, reduced);
                            const std::vector<PixelPoint> reference = ReferenceReduce(ys, spacing, x, y);
                            if (reduced != reference && failures++ < 10)
                                ADD_FAILURE() << "ratio " << ratio << ", " << n << " samples " << spacing << " apart, x "
                                              << xa.name << ", y " << ya.name << ", series " << kind << ": "
                                              << reduced.size() << " points against " << reference.size();
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// Spacings that are not the axis's: zero, negative, infinite, not a number, and samples on
// exact half pixels.
TEST(ReduceColumns, OddSpacingsAsSampleBySample)
{
    const AxisMap x{0.0, 10.0, 0.0, 10.0}, y{-400.0, 400.0, 210.0, 10.0};
    const std::vector<double> ys = SeriesOf(1, 1000);
    for (const double spacing : {0.0, -0.02, -0.5, 0.5, 0.25, 1.5, 1e-300, 1e300, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{999}, std::size_t{1000}}) {
            std::vector<PixelPoint> reduced;
            ReduceColumns(std::span(ys).first(n), spacing, x, y, reduced);
            EXPECT_EQ(reduced, ReferenceReduce(std::span(ys).first(n), spacing, x, y)) << spacing << ", " << n;
        }
    }
}

// A dense series (eight samples a pixel) that runs from far off the plot's left, where its
// pixels are held, to far off its right.
TEST(ReduceColumns, DenseAndFarOffBothSidesAsSampleBySample)
{
    const double spacing = 1.0 / (8 * 410);
    std::vector<double> ys(static_cast<std::size_t>(600 / spacing) + 1);
    for (std::size_t i = 0; i < ys.size(); ++i)
        ys[i] = 300 * std::sin(static_cast<double>(i) * 1e-3) + (i % 5 == 0 ? 40.0 : 0.0);
    for (const double ratio : {1.0, 1.25, 2.0}) {  // the last with fewer than six samples a pixel
        const AxisMap x = ToDevice({300.0, 301.0, 40.0, 450.0}, ratio), y = ToDevice({-400.0, 400.0, 210.0, 10.0}, ratio);
        std::vector<PixelPoint> reduced;
        ReduceColumns(ys, spacing, x, y, reduced);
        const std::vector<PixelPoint> reference = ReferenceReduce(ys, spacing, x, y);
        ASSERT_GT(reference.size(), 2u);
        EXPECT_EQ(reference.front().x, x.PixelOf(-HUGE_VAL));  // held there
        EXPECT_EQ(reference.back().x, x.PixelOf(HUGE_VAL));
        EXPECT_TRUE(reduced == reference) << ratio;
    }
}

// The painted pixels of a curve drawn alone.
std::vector<bool> Painted(const QImage& image)
{
    std::vector<bool> painted(std::size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted[std::size_t(y) * image.width() + x] = image.pixel(x, y) != qRgb(255, 255, 255);
    return painted;
}

TEST(DrawCurve, OneSolidBandAtEveryRatio)
{
    for (const Circuit circuit : {Circuit::Capacitor, Circuit::Choke}) {
        const TestRun run(circuit, 3);
        for (const double ratio : Ratios) {
            for (int s = 0; s < 3; ++s) {
                SCOPED_TRACE(testing::Message() << (circuit == Circuit::Choke ? "choke" : "capacitor") << " ratio " << ratio << " series "
                                                << s);
                const DevicePlot plot(run, s, ratio);
                const QImage picture = Draw(plot.Reduced(), plot.size, plot.width);
                const auto painted = [](QRgb c) { return c != qRgb(255, 255, 255); };
                EXPECT_EQ(ShortestRun(picture, picture.rect(), painted), plot.width);
            }
        }
    }
}

// A press on any pixel a curve paints hits it, and a press two pixels or more off the
// paint hits nothing.
TEST(HitTest, EveryPaintedPixelAndNoMore)
{
    for (const Circuit circuit : {Circuit::Capacitor, Circuit::Choke}) {
        const TestRun run(circuit, 1);
        for (const double ratio : {1.0, 1.5, 2.0}) {
            for (int s = 0; s < 3; ++s) {
                SCOPED_TRACE(testing::Message() << (circuit == Circuit::Choke ? "choke" : "capacitor") << " ratio " << ratio << " series "
                                                << s);
                const DevicePlot plot(run, s, ratio);
                const std::vector<PixelPoint> every = plot.Every();
                const QImage image = Draw(plot.Reduced(), plot.size, plot.width);
                const std::vector<bool> painted = Painted(image);
                const int w = image.width(), h = image.height();
                // Chebyshev distance to the nearest painted pixel, up to 3.
                const auto near = [&](int x, int y) {
                    for (int d = 0; d <= 2; ++d)
                        for (int yy = std::max(0, y - d); yy <= std::min(h - 1, y + d); ++yy)
                            for (int xx = std::max(0, x - d); xx <= std::min(w - 1, x + d); ++xx)
                                if (painted[std::size_t(yy) * w + xx])
                                    return d;
                    return 3;
                };
                int dead = 0, stray = 0;
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        const int d = near(x, y);
                        if (d == 3)
                            continue;
                        const bool hit = HitTest(every, {x, y}, plot.width).has_value();
                        dead += d == 0 && !hit;
                        stray += d == 2 && hit;
                    }
                }
                EXPECT_EQ(dead, 0);
                EXPECT_EQ(stray, 0);
            }
        }
    }
}

// The page paints its curves itself, into the plot's pixels: the same band as the desktop's
// stroke within a pixel, one solid band, and nothing a press would not hit. At a phone's
// ratio of 3 too, and on the plot's edges, where a curve runs off it.
TEST(PaintCurve, TheDesktopsBandWithinAPixelAndEveryPaintedPixelHits)
{
    for (const Circuit circuit : {Circuit::Capacitor, Circuit::Choke}) {
        const TestRun run(circuit, 1);
        for (const double ratio : {1.0, 1.5, 2.0, 3.0}) {
            for (int s = 0; s < 3; ++s) {
                SCOPED_TRACE(testing::Message() << (circuit == Circuit::Choke ? "choke" : "capacitor") << " ratio " << ratio << " series "
                                                << s);
                const DevicePlot plot(run, s, ratio);
                const int w = plot.size.width(), h = plot.size.height();
                // Cut a little off the top, where the current's pulses run off it.
                const Rect area{0, static_cast<int>(20 * ratio), w, h - static_cast<int>(20 * ratio)};
                std::vector<std::uint32_t> pixels(std::size_t(area.width) * area.height, 0);
                PaintCurve(plot.Reduced(), plot.width, 1, area, pixels);
                const std::vector<bool> desktop = Painted(Draw(plot.Reduced(), plot.size, plot.width));
                const auto paintedAt = [&](int x, int y) {
                    return area.contains(x, y) && pixels[std::size_t(y - area.y) * area.width + x] != 0;
                };
                const auto nearPainted = [&](int x, int y, auto&& painted) {
                    for (int yy = y - 1; yy <= y + 1; ++yy)
                        for (int xx = x - 1; xx <= x + 1; ++xx)
                            if (painted(xx, yy))
                                return true;
                    return false;
                };
                const auto desktopAt = [&](int x, int y) {
                    return x >= 0 && y >= 0 && x < w && y < h && desktop[std::size_t(y) * w + x];
                };
                const std::vector<PixelPoint> every = plot.Every();
                int missed = 0, strayed = 0, unhit = 0;
                for (int y = area.y; y <= area.bottom(); ++y) {
                    for (int x = 0; x < w; ++x) {
                        missed += desktopAt(x, y) && !nearPainted(x, y, paintedAt);
                        strayed += paintedAt(x, y) && !nearPainted(x, y, desktopAt);
                        unhit += paintedAt(x, y) && !HitTest(every, {x, y}, plot.width).has_value();
                    }
                }
                EXPECT_EQ(missed, 0) << "the desktop paints where the page paints nothing within a pixel";
                EXPECT_EQ(strayed, 0) << "the page paints where the desktop paints nothing within a pixel";
                EXPECT_EQ(unhit, 0) << "a press on a painted pixel would miss the curve";
                // One solid band: no run across or down it thinner than the stroke.
                const QImage picture(reinterpret_cast<const uchar*>(pixels.data()), area.width, area.height,
                                     QImage::Format_RGB32);
                EXPECT_EQ(ShortestRun(picture, picture.rect(), [](QRgb c) { return (c & 0xffffff) != 0; }), plot.width);
            }
        }
    }
}

// Curves of several kinds drawn through the chart's own reduction and stroke into a
// plain image: dense ripple, sparse steps, a spike far off the top, a flat stretch on the
// bottom edge, one sample, and two samples on one pixel.
QImage SyntheticCurves()
{
    struct Curve {
        std::vector<double> ys;
        double xMultiplier;
        QColor colour;
    };
    std::vector<Curve> curves(5);
    for (int i = 0; i < 20000; ++i)
        curves[0].ys.push_back(300 * std::sin(6 * std::numbers::pi * i / 20000) + 40 * std::sin(194 * std::numbers::pi * i / 20000));
    curves[0] = {curves[0].ys, 0.01, QColor(0, 128, 0)};
    for (int i = 0; i < 40; ++i)
        curves[1].ys.push_back((i * 37 % 7) * 110.0 - 380);
    curves[1] = {curves[1].ys, 5.0, QColor(255, 0, 255)};
    for (int i = 0; i < 1500; ++i)
        curves[2].ys.push_back(i < 700 ? 5000 * std::exp(-i / 60.0) * std::fabs(std::sin(i / 90.0)) - 400 : -400);
    curves[2] = {curves[2].ys, 200.0 / 1499, QColor(255, 0, 0)};
    curves[3] = {{120.0}, 1.0, QColor(0, 0, 255)};
    curves[4] = {{-100.0, -100.5, 350.0}, 0.01, QColor(255, 255, 0)};

    QImage image(500, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const AxisMap x = ToDevice({0.0, 200.0, 20.0, 480.0}, 1.0);
    const AxisMap y = ToDevice({-400.0, 400.0, 220.0, 10.0}, 1.0);
    for (const Curve& c : curves) {
        std::vector<PixelPoint> reduced;
        ReduceColumns(c.ys, c.xMultiplier, x, y, reduced);
        QPolygon line;
        for (const PixelPoint& pt : reduced)
            line << QPoint(pt.x, pt.y);
        DrawCurve(p, line, c.colour, StrokeWidth(1.0));
    }
    return image;
}

// At a device pixel ratio of 1 the curves look exactly as they did when first built
// (the image was drawn then).
TEST(Curves, RatioOneAsFirstBuilt)
{
    const QImage reference(QStringLiteral(TEST_DATA_DIR "/curves-ratio1.png"));
    ASSERT_FALSE(reference.isNull());
    EXPECT_EQ(Difference(SyntheticCurves(), reference.convertToFormat(QImage::Format_RGB32)), "");
}

}  // namespace
