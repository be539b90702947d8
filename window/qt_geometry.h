#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>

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
