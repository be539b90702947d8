#pragma once

// Measures on pictures that tests of the drawing share.

#include <QImage>
#include <QRect>

#include <algorithm>
#include <functional>
#include <limits>

// The shortest run of the pixels that `picked` accepts, along a row or a column of the box,
// leaving out runs that reach the box's edge: a stroke n pixels wide without gaps has none
// shorter than n.
inline int ShortestRun(const QImage& picture, const QRect& box, const std::function<bool(QRgb)>& picked)
{
    int shortest = std::numeric_limits<int>::max();
    const auto scan = [&](int lineFrom, int lineTo, int from, int to, bool rows) {
        for (int line = lineFrom; line <= lineTo; ++line) {
            const auto at = [&](int i) { return picked(rows ? picture.pixel(i, line) : picture.pixel(line, i)); };
            for (int i = from; i <= to;) {
                if (!at(i)) {
                    ++i;
                    continue;
                }
                const int start = i;
                while (i <= to && at(i))
                    ++i;
                if (start > from && i <= to)
                    shortest = std::min(shortest, i - start);
            }
        }
    };
    scan(box.top(), box.bottom(), box.left(), box.right(), true);
    scan(box.left(), box.right(), box.top(), box.bottom(), false);
    return shortest;
}
