#include "window/scene_painter.h"

#include <QStyle>
#include <QStyleOptionFocusRect>

#include "view/layout.h"
#include "window/qt_geometry.h"

SceneInks InksOf(const QPalette& palette)
{
    SceneInks inks;
    inks[int(Ink::Ground)] = palette.color(QPalette::Button);
    inks[int(Ink::Light)] = palette.color(QPalette::Light);
    inks[int(Ink::Mid)] = palette.color(QPalette::Mid);
    inks[int(Ink::Shadow)] = palette.color(QPalette::Shadow);
    inks[int(Ink::Grid)] = QColor(Qt::gray);
    inks[int(Ink::Lettering)] = palette.color(QPalette::WindowText);
    inks[int(Ink::Cursor)] = palette.color(QPalette::WindowText);
    for (int s = 0; s < int(SeriesColours.size()); ++s)
        inks[int(SeriesInk(s))] = QColor(SeriesColours[s]);
    return inks;
}

namespace {

Qt::PenStyle PenStyleOf(Dash dash)
{
    switch (dash) {
    case Dash::Dotted: return Qt::DotLine;  // DottedPattern
    case Dash::Dashed: return Qt::DashLine;  // DashedPattern
    default: return Qt::SolidLine;
    }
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
    case TextAnchor::Right:
        p.drawText(QRectF(at.x() - Far, at.y() - Far, Far, 2 * Far), Qt::AlignRight | Qt::AlignVCenter, text);
        break;
    }
}

}  // namespace

ChartPalette ChartPaletteOf(const SceneInks& inks)
{
    const auto rgb = [&](Ink ink) { return static_cast<std::uint32_t>(inks[static_cast<int>(ink)].rgb() & 0xffffff); };
    return {rgb(Ink::Ground), rgb(Ink::Lettering), rgb(Ink::Grid), rgb(Ink::Light), rgb(Ink::Shadow), rgb(Ink::Mid)};
}

void ScenePlayer::Play(std::span<const SceneItem> items) const
{
    QPainter& p = painter;
    const auto ink = [&](Ink i) { return inks[static_cast<int>(i)]; };
    for (const SceneItem& item : items) {
        if (const auto* fill = std::get_if<FillItem>(&item)) {
            p.fillRect(ToQRect(fill->box), ink(fill->ink));
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            p.setPen(QPen(ink(line->ink), 1, PenStyleOf(line->dash)));
            p.drawLine(ToQPoint(line->from), ToQPoint(line->to));
        } else if (const auto* text = std::get_if<TextItem>(&item)) {
            p.setPen(ink(text->ink));
            const QString letters = QString::fromStdString(text->text);
            if (text->rotation == 0) {
                DrawAnchored(p, {text->at.x, text->at.y}, text->anchor, letters);
            } else {
                p.save();
                p.translate(text->at.x, text->at.y);
                p.rotate(text->rotation);
                DrawAnchored(p, {0, 0}, text->anchor, letters);
                p.restore();
            }
        } else if (const auto* polygon = std::get_if<PolygonItem>(&item)) {
            QPolygonF corners;
            for (const ScenePoint c : polygon->corners)
                corners << QPointF(c.x, c.y);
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
            // Qt counts a dash pattern in pen widths.
            if (polyline->dash != Dash::Solid) {
                const auto& pattern = polyline->dash == Dash::Dotted ? DottedPattern : DashedPattern;
                pen.setDashPattern({static_cast<qreal>(pattern[0]) / polyline->width * 2,
                                    static_cast<qreal>(pattern[1]) / polyline->width * 2});
            }
            p.setPen(pen);
            p.drawPolyline(points);
            p.restore();
        } else if (const auto* curves = std::get_if<CurvesItem>(&item)) {
            this->curves(*curves);
        } else if (const auto* focus = std::get_if<FocusItem>(&item)) {
            QStyleOptionFocusRect option;
            option.initFrom(focusOf);
            option.rect = ToQRect(focus->box);
            option.backgroundColor = ink(Ink::Ground);
            focusOf->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, focusOf);
        }
    }
}
