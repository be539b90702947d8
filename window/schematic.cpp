/*
 * Draws a Schematic's shapes with a QPainter, either through SchematicView, a widget that repaints
 * the schematic it points to over its whole rect in the palette's WindowText colour, or through
 * PaintSchematic called directly with any box and ink. PaintSchematic maps the schematic's own
 * coordinate size onto the box, so points, line width and text size are all in schematic units.
 * The view keeps only a pointer, so the Schematic it is given must outlive it or be replaced
 * through setSchematic.
 */
#include "window/schematic.h"

#include "window/qt_geometry.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>

SchematicView::SchematicView(const Schematic& schematic, QWidget* parent) : QWidget(parent), schematic_(&schematic)
{
    setObjectName(QStringLiteral("Image1"));
    // Mouse events go to whatever lies beneath, so the picture never takes presses meant for
    // controls under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SchematicView::setSchematic(const Schematic& schematic)
{
    schematic_ = &schematic;
    // Without update() the old picture would stay until something else repainted the widget.
    update();
}

void SchematicView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintSchematic(p, *schematic_, rect(), palette().color(QPalette::WindowText));
}

void PaintSchematic(QPainter& p, const Schematic& schematic, const QRectF& box, const QColor& ink)
{
    // save and restore keep the transform, pen, brush, font and hint from reaching the caller's
    // painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Stretched into the box: the picture's pixels scale to the box's.
    p.translate(box.topLeft());
    // Each axis scales on its own, so the aspect ratio is not kept: a 200×100 schematic in a
    // 400×300 box scales by 2 across and 3 down.
    p.scale(box.width() / schematic.size.width, box.height() / schematic.size.height);
    const QPen pen(ink, Schematic::LineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    QFont font = p.font();
    font.setPixelSize(Schematic::TextPixels);
    p.setFont(font);

    for (const SchematicShape& s : schematic.shapes) {
        // Pen and brush are reset for each shape because Dot and Filled switch to no pen and a
        // solid brush.
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        switch (s.kind) {
        case SchematicShape::Line:
            p.drawPolyline(ToQPolygon(s.points));
            break;
        case SchematicShape::Box:
            p.drawRect(ToQRect(Between(s)));
            break;
        case SchematicShape::Dot: {
            // A Dot's first point is its centre and its second lies on its rim: centre (10,10) and
            // rim (13,14) give radius 5.
            const Point c = s.points[0], rim = s.points[1];
            const double r = std::hypot(rim.x - c.x, rim.y - c.y);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QPointF(c.x, c.y), r, r);
            break;
        }
        case SchematicShape::Filled:
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(ToQPolygon(s.points));
            break;
        case SchematicShape::Outline:
            p.drawPolygon(ToQPolygon(s.points));
            break;
        case SchematicShape::Arc:
            // Qt's angles are in sixteenths of a degree, so 0 to 180*16 draws only the upper half
            // of the ellipse.
            p.drawArc(ToQRect(Between(s)), 0, 180 * 16);
            break;
        case SchematicShape::Text:
            p.drawText(ToQRect(Between(s)), Qt::AlignCenter, QString::fromStdString(s.text));
            break;
        }
    }
    p.restore();
}
