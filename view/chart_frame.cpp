#include "view/chart_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "run/format.h"

std::string AxisLabel(double value, const NumberSymbols& symbols)
{
    if (std::fabs(value) < 0.0005)
        value = 0.0;  // no "-0"
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.3f", std::fabs(value));
    // The point between them is the C locale's, which the Qt programs set from the user's.
    std::string whole(digits), fraction = whole.substr(whole.size() - 3);
    whole.resize(whole.find_first_not_of("0123456789"));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();

    std::string text = value < 0 ? symbols.minus : std::string();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += symbols.group;
        text += whole[i];
    }
    if (!fraction.empty())
        text += symbols.decimal + fraction;
    return text;
}

namespace {

// The decimals of a tick step: the fewest at which it is a whole number of the last one's
// units, within its rounding (0.0002 takes 4, 50 none), at most as many as FormatFixed writes.
int StepDecimals(double step)
{
    constexpr int Most = 18;
    int decimals = 0;
    for (double scaled = std::fabs(step); decimals < Most && std::fabs(scaled - std::round(scaled)) > 1e-6 * scaled; scaled *= 10)
        ++decimals;
    return decimals;
}

}  // namespace

std::string StepLabel(double value, double step, std::string_view decimal)
{
    std::string text = FormatFixed(value, StepDecimals(step), decimal);
    // Zeros at the end of the decimals go, as the run's chart's labels drop theirs.
    if (text.find(decimal) != std::string::npos && text.find('E') == std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with(decimal))
            text.resize(text.size() - decimal.size());
    }
    return text;
}

void LayOutVertical(ChartFrame& f, Size size, const TextMetrics& metrics, const NumberSymbols& symbols,
                    double leftMax, std::span<const double> leftMaxima)
{
    using F = ChartFrame;
    const int textHeight = metrics.height;
    const auto labelWidth = [&](double v) { return metrics.width(AxisLabel(v, symbols)); };
    const int top = F::Bevel + textHeight / 2 + F::Pad;
    // The time labels and title, a pixel between them and two above the outer edges' room.
    const int bottom = F::TitlesIn + textHeight + 2 + textHeight + F::BottomTitleBelow;
    const int verticalPixels = size.height - top - bottom - 1;
    const auto verticalExtent = [&](double) { return double(textHeight + 2); };

    f.size = size;
    f.textHeight = textHeight;
    f.leftTicks = ChooseTicks(0.0, leftMax, verticalPixels, verticalExtent);
    f.rightTicks = ChooseTicks(F::RightMin, F::RightMax, verticalPixels, verticalExtent);

    // Room for the widest labels the axes can show (on the left, at any of the maxima it
    // may be given), then for the titles outside them.
    int leftLabels = 0;
    const auto roomFor = [&](const Ticks& ticks) {
        for (const double v : ticks.values)
            leftLabels = std::max(leftLabels, labelWidth(v));
    };
    roomFor(f.leftTicks);
    for (const double maximum : leftMaxima)
        if (maximum != leftMax)
            roomFor(ChooseTicks(0.0, maximum, verticalPixels, verticalExtent));
    const int rightLabels = std::max(labelWidth(F::RightMin), labelWidth(F::RightMax));
    const int left = F::TitlesIn + textHeight + F::Pad + leftLabels + F::LabelsApart;
    const int right = F::TitlesIn + textHeight + F::Pad + rightLabels + F::LabelsApart;
    f.plot = {left, top, size.width - right - left, size.height - bottom - top};

    f.left = {0.0, leftMax, double(f.plot.bottom()), double(f.plot.y)};
    f.right = {F::RightMin, F::RightMax, double(f.plot.bottom()), double(f.plot.y)};
    f.leftMinor = MinorTicks(f.leftTicks, 0.0, leftMax, F::LeftMinorCount);
    f.rightMinor = MinorTicks(f.rightTicks, F::RightMin, F::RightMax, F::RightMinorCount);
}

void LayOutTime(ChartFrame& f, double tMin, double tMax, const TextMetrics& metrics, const NumberSymbols& symbols)
{
    f.bottom = {tMin, tMax, double(f.plot.x), double(f.plot.right())};
    const auto horizontalExtent = [&](double v) {
        return double(metrics.width(AxisLabel(v, symbols)) + ChartFrame::LabelGap);
    };
    f.bottomTicks = ChooseTicks(tMin, tMax, f.plot.width - 1, horizontalExtent);
    f.bottomMinor = MinorTicks(f.bottomTicks, tMin, tMax, ChartFrame::BottomMinorCount);
}

DeviceFrame DeviceFrameOf(const ChartFrame& f, double ratio, bool contrast)
{
    DeviceFrame d;
    d.ratio = ratio;
    d.contrast = contrast;
    d.bottom = ToDevice(f.bottom, ratio);
    d.left = ToDevice(f.left, ratio);
    d.right = ToDevice(f.right, ratio);
    const int x0 = DeviceEdge(f.plot.x, ratio), y0 = DeviceEdge(f.plot.y, ratio);
    d.plot = {x0, y0, DeviceEdge(f.plot.right() + 1, ratio) - x0, DeviceEdge(f.plot.bottom() + 1, ratio) - y0};
    return d;
}

void ReduceSeries(const ChartSeries& series, int s, const DeviceFrame& frame, std::vector<PixelPoint>& out)
{
    if (!series[s]) {
        out.clear();
        return;
    }
    ReduceColumns(series[s]->StoredY(), series[s]->XMultiplier, frame.bottom, frame.Vertical(s), out);
}

std::optional<CurveHit> HitCurves(const ChartSeries& series, const DeviceFrame& frame, PixelPoint p)
{
    if (!frame.plot.contains(p.x, p.y))
        return std::nullopt;
    const int width = frame.Stroke();
    std::vector<PixelPoint> pixels;
    for (int s = static_cast<int>(series.size()) - 1; s >= 0; --s) {
        if (!series[s])
            continue;
        SamplePixels(series[s]->StoredY(), series[s]->XMultiplier, frame.bottom, frame.Vertical(s), pixels);
        if (const std::optional<std::size_t> hit = HitTest(pixels, p, width))
            return CurveHit{s, *hit};
    }
    return std::nullopt;
}
