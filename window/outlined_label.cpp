#include "window/outlined_label.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

void OutlinedLabel::setEdge(const QColor& edge)
{
    edge_ = edge;
    update();
}

void OutlinedLabel::paintEvent(QPaintEvent* event)
{
    if (!edge_.isValid()) {
        QLabel::paintEvent(event);
        return;
    }
    // Where the label puts a line of text: at the left, centred down.
    const QRect box = contentsRect();
    const QFontMetrics fm = fontMetrics();
    QPainterPath path;
    path.addText(box.x(), box.y() + (box.height() - fm.height()) / 2 + fm.ascent(), font(), text());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Two pixels at the window's lettering, growing with the letters when zoomed.
    p.strokePath(path, QPen(edge_, std::max(2.0, fm.height() / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, palette().color(QPalette::WindowText));
}
