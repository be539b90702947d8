// The toolkit-neutral layer both front ends draw from, and the page's program, without a
// window or a browser.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "programs/layouts.h"
#include "run/run.h"
#include "view/chart_frame.h"
#include "web/json.h"
#include "web/page.h"

namespace {

const NumberSymbols Russian{",", "\u00a0", "-"};
const NumberSymbols Plain{".", "", "-"};

// Lettering of fixed width, so that the frame's arithmetic shows.
TextMetrics FixedMetrics()
{
    return {14, [](const std::string& text) { return static_cast<int>(text.size()) * 7; }};
}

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

TEST(JsonWriter, NestingSeparatorsAndEscapes)
{
    JsonWriter j;
    j.BeginObject().Key("a").BeginArray().Int(1).Number(0.5).Null().EndArray();
    j.Key("b").String("say \"hi\"\\\n\t\x01 Ом").Key("c").Bool(false).Key("d").Number(1.0 / 0.0);
    j.Key("e").BeginObject().EndObject().Key("f").BeginArray().EndArray().EndObject();
    EXPECT_EQ(j.Text(), R"({"a":[1,0.5,null],"b":"say \"hi\"\\\n\t\u0001 Ом","c":false,"d":null,"e":{},"f":[]})");
}

TEST(Page, ControlsKeepTheirLimitsAndRefuseWhatTheyAreNot)
{
    Page page(*LayoutOf("dravik"), Russian);
    const struct {
        const char* control;
        int position;
        bool accepted;
        const char* stateHas;
    } cases[] = {
        {"R1track", 0, true, R"("R1track":2)"},        // below its lower limit: kept at it
        {"R1track", 9999, true, R"("R1track":500)"},   // past the end: the end
        {"L1track", 0, true, R"("L1track":1)"},
        {"R3track", 0, true, R"("R3track":0)"},
        {"CFGroup", 8, true, R"("CFGroup":8)"},
        {"CFGroup", 9, false, R"("CFGroup":8)"},
        {"Chart1", 1, false, R"("R1track":500)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page.SetControl(c.control, c.position), c.accepted) << c.control << " " << c.position;
        EXPECT_NE(page.StateJson().find(c.stateHas), std::string::npos) << c.control << " " << c.position;
    }
    Page pontel(*LayoutOf("pontel"), Russian);
    EXPECT_FALSE(pontel.SetControl("L1track", 5));  // only the choke program has a choke
    EXPECT_NE(pontel.StateJson().find(R"("Label1":"R1 0,5")"), std::string::npos);
}

TEST(Page, SweepStopsAtItsBoundsAndAPressOpensTheDesktopsReadout)
{
    Page page(*LayoutOf("pontel"), Russian);
    for (int i = 0; i < 30; ++i)
        page.Sweep(+1);
    EXPECT_NE(page.StateJson().find(R"("halfPeriods":20,"shrinkEnabled":true,"growEnabled":false)"), std::string::npos);
    for (int i = 0; i < 30; ++i)
        page.Sweep(-1);
    EXPECT_NE(page.StateJson().find(R"("halfPeriods":1,"shrinkEnabled":false,"growEnabled":true)"), std::string::npos);

    page.SetChart({505, 250}, 2.0, FixedMetrics());
    EXPECT_EQ(page.PressJson(1, 1), "");  // on the bevel, off the plot
    // The load voltage at the end of a one-half-period run lies on top of the others.
    const std::size_t last = page.Samples(2).size() - 1;
    const auto [x, y] = page.SamplePoint(2, last);
    const std::string reply = page.PressJson(x, y);
    const auto model = MakeModel(Circuit::Capacitor);
    ::Run run(*model, ",");
    const Positions designed = DesignedPositions(Circuit::Capacitor);
    run.StartUp(designed);
    run.SweepTo(1, designed);
    JsonWriter expected;
    expected.String(ReadoutText(run, run.Series3(), last));
    EXPECT_NE(reply.find(R"("series":2,"index":)" + std::to_string(last)), std::string::npos) << reply;
    EXPECT_NE(reply.find(R"("title":"Pontel","text":)" + expected.Text()), std::string::npos) << reply;
    EXPECT_FALSE(page.Curve(0).empty());
    EXPECT_FALSE(page.Curve(2).empty());
}

}  // namespace
