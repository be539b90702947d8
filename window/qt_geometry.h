#pragma once

#include <QMargins>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QWidget>

#include <vector>

#include "view/geometry.h"

// The layout's plain pixel values as Qt takes them.
inline QPoint ToQPoint(Point p) { return {p.x, p.y}; }
inline QRect ToQRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
inline Rect ToRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
inline QPolygon ToQPolygon(const std::vector<Point>& points)
{
    QPolygon polygon;
    for (const Point& p : points)
        polygon << ToQPoint(p);
    return polygon;
}

// The decoration around a shown window, which a window of ours about to be shown will get too.
inline QMargins FrameOf(const QWidget* window)
{
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
