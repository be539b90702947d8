#include "view/chart_geometry.h"

// The axis map: values to pixels, the labels' places, and logical pixels to device pixels.

#include <algorithm>
#include <cmath>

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
