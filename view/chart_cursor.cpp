/*
 * Turns a key name and the Shift state into a change to cursors A and B or into a readout request,
 * and finds which curve a press hits. Arrows, Home and End become a CursorMove. MovedCursor
 * resolves it to a sample index, by one pixel column on the bottom axis or by CursorStepMs in
 * time. Only A moves.
 */
#include "view/chart_cursor.h"

namespace {

enum class CursorMove { ColumnLeft, ColumnRight, Earlier, Later, Home, End };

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
    // On an empty series Home and End both give 0.
    case CursorMove::Home: return 0;
    case CursorMove::End: return count > 0 ? count - 1 : 0;
    }
    // Reached only for a value outside the enumerators; A stays where it is.
    return index;
}

}  // namespace

CursorAction ApplyCursorKey(Cursors& cursors, std::string_view key, bool shift, const SampleSeries& series,
                            const AxisMap& bottom)
{
    // Moves are tried first, so Shift with Home or End just moves A.
    if (const std::optional<CursorMove> move = CursorMoveOf(key, shift)) {
        cursors.a = MovedCursor(cursors.a, *move, series, bottom);
        return CursorAction::Moved;
    }
    // Shift+Enter overwrites any B and never asks for a readout.
    if (key == "Enter" && shift) {
        cursors.b = cursors.a;
        return CursorAction::BPut;
    }
    // Escape with no B falls through and returns None.
    if (key == "Escape" && cursors.b) {
        cursors.b.reset();
        return CursorAction::BRemoved;
    }
    // Space reads out with or without Shift; an empty series gives None.
    if ((key == "Enter" || key == " ") && series.Count() > 0)
        return CursorAction::Readout;
    return CursorAction::None;
}

std::optional<ChartHit> HitChart(const ChartSeries& live, const ChartSeries* pinned, const DeviceFrame& frame,
                                 PixelPoint p)
{
    // The pinned run is tested only when no live curve is hit.
    if (const std::optional<CurveHit> hit = HitCurves(live, frame, p))
        return ChartHit{*hit, false};
    if (pinned)
        if (const std::optional<CurveHit> hit = HitCurves(*pinned, frame, p))
            return ChartHit{*hit, true};
    return std::nullopt;
}
