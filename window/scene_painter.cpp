/*
 * Draws a scene on a QPainter and turns a Qt palette into the chart's colours. Play walks a list
 * of scene items, each a variant, and draws each kind in turn: fills, one-pixel lines, anchored
 * and possibly rotated text, and antialiased polygons and polylines. Curves go to the player's
 * curves member, and focus frames go to the style of focusOf. Each item's ink is looked up in the
 * player's ink table as the item is drawn.
 */
#include "window/scene_painter.h"

#include <QStyle>
#include <QStyleOptionFocusRect>

#include "view/layout.h"
#include "window/qt_geometry.h"

ChartPalette ChartPaletteOf(const QPalette& palette)
{
    // rgb() holds the alpha in its top byte; the mask keeps only the 24 bits of red, green and
    // blue.
    const auto rgb = [&](QPalette::ColorRole role) { return static_cast<std::uint32_t>(palette.color(role).rgb() & 0xffffff); };
    return {rgb(QPalette::Button), rgb(QPalette::WindowText), rgb(QPalette::Light), rgb(QPalette::Shadow), rgb(QPalette::Mid)};
}

InkTable InksOf(const QPalette& palette)
{
    return InksOf(ChartPaletteOf(palette));
}

QColor InkColour(const InkTable& inks, Ink ink)
{
    // The table holds colours without alpha; setting the top byte makes them opaque.
    return QColor(QRgb(0xff000000u | InkOf(inks, ink)));
}

namespace {

// The scene's dash in pixels, as Qt counts a pattern: in pen widths.
void SetDash(QPen& pen, Dash dash)
{
    if (!dash.solid())
        pen.setDashPattern({static_cast<qreal>(dash.on) / pen.widthF(), static_cast<qreal>(dash.off) / pen.widthF()});
}

// A box around the anchor point far larger than any text, in which Qt's own alignment puts
// the text's box with its anchor on the point.
void DrawAnchored(QPainter& p, QPointF at, TextAnchor anchor, const QString& text)
{
    constexpr double Far = 10000.0;
    switch (anchor) {
    case TextAnchor::TopLeft: p.drawText(QRectF(at.x(), at.y(), Far, Far), Qt::AlignLeft | Qt::AlignTop, text); break;
    case TextAnchor::Left: p.drawText(QRectF(at.x(), at.y() - Far, Far, 2 * Far), Qt::AlignLeft | Qt::AlignVCenter, text); break;
    case TextAnchor::Centre: p.drawText(QRectF(at.x() - Far, at.y() - Far, 2 * Far, 2 * Far), Qt::AlignCenter, text); break;
    // The box ends at the point, so right-aligned text ends there.
    case TextAnchor::Right:
        p.drawText(QRectF(at.x() - Far, at.y() - Far, Far, 2 * Far), Qt::AlignRight | Qt::AlignVCenter, text);
        break;
    }
}

}  // namespace

void ScenePlayer::Play(std::span<const SceneItem> items) const
{
    QPainter& p = painter;
    const auto ink = [&](Ink i) { return InkColour(inks, i); };
    for (const SceneItem& item : items) {
        if (const auto* fill = std::get_if<FillItem>(&item)) {
            p.fillRect(ToQRect(fill->box), ink(fill->ink));
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            QPen pen(ink(line->ink), 1);
            SetDash(pen, line->dash);
            p.setPen(pen);
            p.drawLine(ToQPoint(line->from), ToQPoint(line->to));
        } else if (const auto* text = std::get_if<TextItem>(&item)) {
            p.setPen(ink(text->ink));
            const QString letters = QString::fromStdString(text->text);
            if (text->rotation == 0) {
                DrawAnchored(p, {text->at.x, text->at.y}, text->anchor, letters);
            } else {
                p.save();
                // Rotates about the anchor point: the painter is moved there and the text is drawn
                // at the origin, and restore then undoes both.
                p.translate(text->at.x, text->at.y);
                p.rotate(text->rotation);
                DrawAnchored(p, {0, 0}, text->anchor, letters);
                p.restore();
            }
        } else if (const auto* polygon = std::get_if<PolygonItem>(&item)) {
            QPolygonF corners;
            for (const ScenePoint c : polygon->corners)
                corners << QPointF(c.x, c.y);
            // Antialiasing, pen and brush stay within this item, so lines drawn later are not
            // antialiased.
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(ink(polygon->edge), 1));
            p.setBrush(ink(polygon->fill));
            p.drawPolygon(corners);
            p.restore();
        } else if (const auto* polyline = std::get_if<PolylineItem>(&item)) {
            QPolygonF points;
            for (const ScenePoint c : polyline->points)
                points << QPointF(c.x, c.y);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            QPen pen(ink(polyline->ink), polyline->width);
            SetDash(pen, polyline->dash);
            p.setPen(pen);
            p.drawPolyline(points);
            p.restore();
        } else if (const auto* curves = std::get_if<CurvesItem>(&item)) {
            // this-> is needed because the local `curves` hides the member.
            this->curves(*curves);
        } else if (const auto* focus = std::get_if<FocusItem>(&item)) {
            QStyleOptionFocusRect option;
            // The style draws with the widget's state and palette, but over the item's box and
            // against the scene's ground colour.
            option.initFrom(focusOf);
            option.rect = ToQRect(focus->box);
            option.backgroundColor = ink(Ink::Ground);
            focusOf->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, focusOf);
        }
    }
}
