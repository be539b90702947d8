// The chart's frame without a window: its axis labels, where its plot stands at any pixel
// ratio, and which curve a press hits.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "run/series.h"
#include "tests/fixed_metrics.h"
#include "view/chart_frame.h"
#include "view/chart_geometry.h"
#include "view/layout.h"

namespace {

TEST(AxisLabel, Table)
{
    const NumberSymbols english{".", ",", "-"}, unicodeMinus{",", " ", "\u2212"};
    const struct {
        double value;
        const NumberSymbols& symbols;
        const char* text;
    } cases[] = {
        {0.5, Russian, "0,5"},     {-400, Russian, "-400"},       {27.5, Plain, "27.5"},
        {0.125, Plain, "0.125"},   {0.0001, Plain, "0"},          {-0.0004, Plain, "0"},  // no "-0"
        {0.0006, Plain, "0.001"},  {1000, english, "1,000"},      {1234.5, Russian, "1\u00a0234,5"},
        {200, Russian, "200"},     {-12345.678, unicodeMinus, "\u221212 345,678"}, {999.9996, Plain, "1000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AxisLabel(c.value, c.symbols), c.text) << c.value;
}

// A tick's label by its axis's spacing: the step's decimals, the zeros at their end dropped,
// no grouping, the given decimal sign however long.
TEST(StepLabel, Table)
{
    const struct {
        double value, step;
        const char* decimal;
        const char* text;
    } cases[] = {
        {0.0052, 0.0002, ",", "0,0052"},   {0.006, 0.0002, ",", "0,006"},       {3 * 0.1, 0.1, ".", "0.3"},
        {2, 0.5, ",", "2"},                {-0.0015, 0.0005, ",", "-0,0015"},   {0, 0.01, ",", "0"},
        {10000, 2000, ".", "10000"},       {2.5e-7, 1e-8, ",", "0,00000025"},   {310.25, 0.01, ",", "310,25"},
        {-90, 30, ",", "-90"},             {0.75, 0.25, "\u066b", "0\u066b75"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepLabel(c.value, c.step, c.decimal), c.text) << c.value << " by " << c.step;
}

TEST(ChartFrame, PlotStaysPutAcrossTheCurrentScalesAndMapsItsEnds)
{
    ChartFrame at800, at16;
    LayOutVertical(at800, {505, 250}, FixedMetrics(), Plain, 800, ImaxValues);
    LayOutVertical(at16, {505, 250}, FixedMetrics(), Plain, 16, ImaxValues);
    EXPECT_EQ(at800.plot, at16.plot);
    for (const ChartFrame* f : {&at800, &at16}) {
        EXPECT_EQ(f->left.PixelOf(0), f->plot.bottom());
        EXPECT_EQ(f->left.PixelOf(f->left.max), f->plot.y);
        EXPECT_EQ(f->right.PixelOf(ChartFrame::RightMin), f->plot.bottom());
        EXPECT_EQ(f->right.PixelOf(ChartFrame::RightMax), f->plot.y);
        EXPECT_GT(f->plot.width, 300);
        EXPECT_FALSE(f->leftTicks.values.empty());
    }
    LayOutTime(at800, 0, 30, FixedMetrics(), Plain);
    EXPECT_EQ(at800.bottom.PixelOf(0), at800.plot.x);
    EXPECT_EQ(at800.bottom.PixelOf(30), at800.plot.right());
    // About 13 pixels a millisecond: "30" with its gap needs 22, so 2 ms is the closest step that fits.
    EXPECT_EQ(at800.bottomTicks.step, 2);
}

TEST(ChartFrame, DevicePlotCoversTheLogicalPlotAtEveryRatio)
{
    ChartFrame f;
    LayOutVertical(f, {505, 250}, FixedMetrics(), Plain, 800, ImaxValues);
    LayOutTime(f, 0, 30, FixedMetrics(), Plain);
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        const DeviceFrame d = DeviceFrameOf(f, ratio);
        EXPECT_EQ(d.plot.x, DeviceEdge(f.plot.x, ratio)) << ratio;
        EXPECT_EQ(d.plot.right() + 1, DeviceEdge(f.plot.right() + 1, ratio)) << ratio;
        EXPECT_EQ(d.plot.bottom() + 1, DeviceEdge(f.plot.bottom() + 1, ratio)) << ratio;
        EXPECT_EQ(d.left.PixelOf(800), DeviceEdge(f.plot.y, ratio)) << ratio;
    }
}

// A flat curve at the bottom edge, the top edge and a mid value: a press anywhere on a
// device pixel that the painter covers hits it, and a press two rows or more beyond the
// band does not. The painted pixels are modelled as the painter makes them: the one-pixel
// line swept by the band's square (StrokeWidth, BandOf), clipped to the device plot.
TEST(HitCurves, EveryPaintedPixelOfAFlatCurveAtTheEdgesAndBetween)
{
    SampleSeries flat;
    flat.XMultiplier = 0.02;
    const std::size_t count = 1501;  // 0 to 30 ms
    for (const Size size : {Size{505, 250}, Size{506, 251}}) {
        ChartFrame f;
        LayOutVertical(f, size, FixedMetrics(), Plain, 800, ImaxValues);
        LayOutTime(f, 0, 30, FixedMetrics(), Plain);
        for (const double ratio : {1.0, 1.5, 2.0, 3.0}) {
            const DeviceFrame d = DeviceFrameOf(f, ratio);
            const Band band = BandOf(StrokeWidth(ratio));
            for (const int s : {0, 1}) {
                const AxisMap& axis = d.Vertical(s);
                for (const double value : {axis.min, axis.max, axis.min + 0.3962 * (axis.max - axis.min)}) {
                    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " ratio " << ratio
                                                    << " series " << s << " at " << value);
                    flat.Clear();
                    for (std::size_t i = 0; i < count; ++i)
                        flat.Add(value);
                    ChartSeries series{};
                    series[s] = &flat;
                    const int y0 = axis.PixelOf(value);
                    const int x0 = d.bottom.PixelOf(0), x1 = d.bottom.PixelOf(flat.XValue(count - 1));
                    const auto painted = [&](int x, int y) {
                        return d.plot.contains(x, y) && x >= x0 + band.lo && x <= x1 + band.hi &&
                               y >= y0 + band.lo && y <= y0 + band.hi;
                    };
                    if (value == axis.min) {
                        ASSERT_TRUE(painted(x0 + 50, d.plot.bottom()));  // the plot's bottom row
                    }
                    if (value == axis.max) {
                        ASSERT_TRUE(painted(x0 + 50, d.plot.y));  // its top row
                    }

                    // Both ends and the middle, across the band and a few rows either side.
                    std::vector<int> columns;
                    for (int dx = band.lo - 3; dx <= band.hi + 3; ++dx)
                        columns.insert(columns.end(), {x0 + dx, (x0 + x1) / 2 + dx, x1 + dx});
                    int paintedSeen = 0;
                    for (int y = y0 + band.lo - 4; y <= y0 + band.hi + 4; ++y) {
                        for (const int x : columns) {
                            // Mouse positions in logical pixels anywhere on the device pixel,
                            // as the window and the page are given them.
                            for (const double within : {0.0, 0.25, 0.5, 0.99}) {
                                const double lx = (x + within) / ratio, ly = (y + within) / ratio;
                                const PixelPoint p{DevicePixelAt(lx, ratio), DevicePixelAt(ly, ratio)};
                                ASSERT_EQ(p, (PixelPoint{x, y})) << within;
                                const std::optional<CurveHit> hit = HitCurves(series, d, p);
                                if (painted(x, y)) {
                                    ++paintedSeen;
                                    EXPECT_TRUE(hit && hit->series == s) << "painted (" << x << ", " << y << ")";
                                }
                                if (y <= y0 + band.lo - 2 || y >= y0 + band.hi + 2) {
                                    EXPECT_FALSE(hit) << "two rows or more off the band (" << x << ", " << y << ")";
                                }
                            }
                        }
                    }
                    EXPECT_GT(paintedSeen, 0);
                }
            }
        }
    }
}

}  // namespace
