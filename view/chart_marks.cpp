/*
 * Finds where each curve runs beyond its axis and places a triangle mark for each such run, with
 * its extreme value as a label where there is room. FindExcursions scans one series' stored values
 * and adds one excursion per run of samples above or below the axis. PlaceOffScaleMarks gathers
 * the excursions of all series, with series 0 against the frame's left axis and the others against
 * its right axis. It then places them greedily in sample order. Every mark and label placed goes
 * into one list of taken boxes that later marks and labels must not crowd. TriangleOf turns a
 * placed mark's box into the points the scene draws.
 */
#include "view/chart_marks.h"

#include <algorithm>

#include "run/format.h"

namespace {

// Whether two boxes come closer than a pixel's gap.
bool Crowds(const Rect& a, const Rect& b)
{
    // Adding 1 to each far edge makes boxes that only adjoin count as crowding too, so a placed
    // box keeps some gap from every other.
    return a.x <= b.right() + 1 && b.x <= a.right() + 1 && a.y <= b.bottom() + 1 && b.y <= a.bottom() + 1;
}

// The excursions of one series beyond its axis, in time order.
void FindExcursions(const SampleSeries& s, int series, const AxisMap& axis, std::vector<OffScaleMark>& out)
{
    const std::vector<double>& y = s.StoredY();
    for (std::size_t i = 0; i < y.size();) {
        // A sample back in range, or a NaN, ends the current excursion.
        const bool above = y[i] > axis.max, below = y[i] < axis.min;  // a NaN is neither
        if (!above && !below) {
            ++i;
            continue;
        }
        OffScaleMark m;
        m.series = series;
        m.above = above;
        m.extreme = y[i];
        m.index = i;
        // This loop leaves i on the first sample past the run, so the outer loop resumes there. A
        // run that jumps straight from above to below gives two excursions. The strict comparison
        // keeps the earliest sample among equal extremes.
        for (; i < y.size() && (above ? y[i] > axis.max : y[i] < axis.min); ++i) {
            if (above ? y[i] > m.extreme : y[i] < m.extreme) {
                m.extreme = y[i];
                m.index = i;
            }
        }
        out.push_back(m);
    }
}

}  // namespace

MarkTriangle TriangleOf(const OffScaleMark& m)
{
    // The box is 2 * half + 1 wide, so half centres the base on x: with half 5, the base runs from
    // x - 5 to x + 5.
    const int half = m.box.width / 2;
    const int tipY = m.above ? m.box.y : m.box.bottom();
    const int baseY = m.above ? m.box.bottom() : m.box.y;
    return {{m.x, tipY}, {m.x - half, baseY}, {m.x + half, baseY}};
}

std::vector<OffScaleMark> PlaceOffScaleMarks(const ChartFrame& frame, const ChartSeries& series,
                                             const TextMetrics& metrics, std::string_view decimal)
{
    std::vector<OffScaleMark> found;
    for (int s = 0; s < static_cast<int>(series.size()); ++s)
        if (series[s])
            FindExcursions(*series[s], s, s == 0 ? frame.left : frame.right, found);
    // Placement goes left to right, lower series first at a shared sample, so earlier excursions
    // win a contested column.
    std::sort(found.begin(), found.end(), [](const OffScaleMark& a, const OffScaleMark& b) {
        return a.index != b.index ? a.index < b.index : a.series < b.series;
    });

    const Rect& plot = frame.plot;
    const int textHeight = std::max(frame.textHeight, 1);
    // For example, textHeight 13 gives (13 + 1) / 2 = 7, so height is 7 and half is 5, and a box
    // is 11 wide.
    const int height = std::max(5, (textHeight + 1) / 2);  // 7 pixels at the window's lettering
    const int half = height - 2;
    std::vector<OffScaleMark> placed;
    std::vector<Rect> taken;
    for (OffScaleMark& m : found) {
        const SampleSeries& s = *series[m.series];
        // Clear of the axis lines at the plot's sides.
        const int lo = plot.x + half + 1, hi = plot.right() - half - 1;
        // lo and hi do not depend on the mark, so once the plot is too narrow for one mark it is
        // too narrow for all of them.
        if (lo > hi)
            break;
        const auto free = [&](const Rect& r) {
            return std::none_of(taken.begin(), taken.end(), [&](const Rect& t) { return Crowds(r, t); });
        };
        // Where another mark stands, beside it, at most two marks' widths away; else none, as
        // where one curve leaves again and again within a few columns.
        const int at = std::clamp(frame.bottom.PixelOf(s.XValue(m.index)), lo, hi), step = 2 * half + 3;
        bool found = false;
        // Candidates are tried at the column, then one step right, one step left, two steps right
        // and two steps left.
        for (const int offset : {0, step, -step, 2 * step, -2 * step}) {
            m.x = at + offset;
            m.box = {m.x - half, m.above ? plot.y : plot.bottom() - height + 1, 2 * half + 1, height};
            if (m.x >= lo && m.x <= hi && free(m.box)) {
                found = true;
                break;
            }
        }
        // An excursion with no free candidate gets no mark at all.
        if (!found)
            continue;
        taken.push_back(m.box);

        const std::string text =
            FormatFixed(m.extreme, 0, decimal) + " " + std::string(Text(frame.lang, m.series == 0 ? Msg::UnitA : Msg::UnitV));
        // Without a width measure, the label's box is zero wide.
        const int width = metrics.width ? metrics.width(text) : 0;
        const int y = m.above ? plot.y : plot.bottom() - textHeight;  // above the bottom axis line
        // The label goes right of the mark, else left of it, two pixels off. It must lie strictly
        // between the plot's sides and crowd nothing taken. Otherwise text stays empty but the
        // mark is still placed.
        for (const int x : {m.box.right() + 2, m.box.x - 2 - width}) {
            const Rect box{x, y, width, textHeight};
            if (box.x > plot.x && box.right() < plot.right() && free(box)) {
                m.text = text;
                m.textBox = box;
                taken.push_back(box);
                break;
            }
        }
        placed.push_back(std::move(m));
    }
    return placed;
}
