#include "view/chart_cursor.h"

#include <cmath>

namespace {

// The logical pixel column of each sample rises with its index: the first sample from `from`
// on whose column passes `column` (count where none does).
std::size_t FirstBeyond(int column, std::size_t from, std::size_t count, double xMultiplier, const AxisMap& xMap)
{
    std::size_t lo = from, hi = count;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (xMap.PixelOf(static_cast<double>(mid) * xMultiplier) > column)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace

std::size_t CursorColumnStep(std::size_t index, int columns, std::size_t count, double xMultiplier, const AxisMap& xMap)
{
    if (count == 0)
        return 0;
    index = std::min(index, count - 1);
    const auto column = [&](std::size_t i) { return xMap.PixelOf(static_cast<double>(i) * xMultiplier); };
    for (; columns > 0 && index + 1 < count; --columns) {
        const std::size_t next = FirstBeyond(column(index), index, count, xMultiplier, xMap);
        index = next < count ? next : count - 1;
    }
    for (; columns < 0 && index > 0; ++columns) {
        // The first sample of the nearest column to the left that holds any.
        const std::size_t first = FirstBeyond(column(index) - 1, 0, index, xMultiplier, xMap);
        const std::size_t previous = first > 0 ? first - 1 : 0;
        index = FirstBeyond(column(previous) - 1, 0, previous + 1, xMultiplier, xMap);
    }
    return index;
}

std::size_t CursorTimeStep(std::size_t index, double ms, std::size_t count, double xMultiplier)
{
    if (count == 0)
        return 0;
    const double target = std::round(static_cast<double>(std::min(index, count - 1)) + ms / xMultiplier);
    return static_cast<std::size_t>(std::clamp(target, 0.0, static_cast<double>(count - 1)));
}

std::optional<CursorMove> CursorMoveOf(std::string_view key, bool shift)
{
    if (key == "Left" || key == "ArrowLeft")
        return shift ? CursorMove::Earlier : CursorMove::ColumnLeft;
    if (key == "Right" || key == "ArrowRight")
        return shift ? CursorMove::Later : CursorMove::ColumnRight;
    if (key == "Home")
        return CursorMove::Home;
    if (key == "End")
        return CursorMove::End;
    return std::nullopt;
}

std::size_t MovedCursor(std::size_t index, CursorMove move, const SampleSeries& series, const AxisMap& bottom)
{
    const std::size_t count = series.Count();
    const double x = series.XMultiplier;
    switch (move) {
    case CursorMove::ColumnLeft: return CursorColumnStep(index, -1, count, x, bottom);
    case CursorMove::ColumnRight: return CursorColumnStep(index, 1, count, x, bottom);
    case CursorMove::Earlier: return CursorTimeStep(index, -CursorStepMs, count, x);
    case CursorMove::Later: return CursorTimeStep(index, CursorStepMs, count, x);
    case CursorMove::Home: return 0;
    case CursorMove::End: return count > 0 ? count - 1 : 0;
    }
    return index;
}

std::optional<ChartHit> HitChart(const ChartSeries& live, const ChartSeries* pinned, const DeviceFrame& frame,
                                 PixelPoint p)
{
    if (const std::optional<CurveHit> hit = HitCurves(live, frame, p))
        return ChartHit{*hit, false};
    if (pinned)
        if (const std::optional<CurveHit> hit = HitCurves(*pinned, frame, p))
            return ChartHit{*hit, true};
    return std::nullopt;
}
