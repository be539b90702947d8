/*
 * Paints a report onto one A4 PDF page. A running height y, shared by the text lambdas, carries
 * the title, the date and student line, and the task, setting and prediction blocks down from the
 * top. The table's column widths and height are measured next, and then the diagram's labels are
 * placed. LayOutReportPage, given sizes in millimetres, decides where the chart, diagram and table
 * go, and each is painted there under its own scale.
 */
#include "window/report_pdf.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#include "window/chart.h"
#include "window/schematic.h"

namespace {

// Text sizes in points.
constexpr double TitlePoints = 14, TextPoints = 10, TablePoints = 7.5;
constexpr int ChartLetteringPixels = 11;  // of the page's chart, 2.75 mm: about 8 points
constexpr double CellGap = 2;  // millimetres between columns

}  // namespace

bool WriteReportPdf(QIODevice& out, const Report& report, const ReportDrawing& drawing)
{
    QPdfWriter writer(&out);
    writer.setTitle(QString::fromStdString(report.title));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    QPainter p;
    // A device that cannot be opened for painting gives false before anything is drawn.
    if (!p.begin(&writer))
        return false;
    // In the writer's own units, from the printable area's top-left corner.
    const double mm = writer.resolution() / 25.4;
    const QRectF area = writer.pageLayout().paintRectPixels(writer.resolution());
    const double width = area.width();
    const auto font = [](double points, bool bold = false) {
        QFont f;
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    };
    double y = 0;
    // A block of text across the page, wrapped, and the pen moved below it.
    const auto block = [&](const std::string& text, const QFont& f, double after) {
        // An empty text adds no gap below it.
        if (text.empty())
            return;
        p.setFont(f);
        const QRectF box(0, y, width, area.height());
        // The pen moves by the height of the wrapped text, not by the height of the tall box.
        const QRectF used = p.boundingRect(box, Qt::TextWordWrap, QString::fromStdString(text));
        p.drawText(box, Qt::TextWordWrap, QString::fromStdString(text));
        y += used.height() + after;
    };
    p.setPen(Qt::black);
    block(report.title, font(TitlePoints, true), 2 * mm);
    {
        p.setFont(font(TextPoints));
        const QString date = QString::fromStdString(report.date);
        const QString student = QString::fromStdString(report.student);
        // One line's height, measured from the student text, sets the row for both texts.
        const double line = p.boundingRect(QRectF(0, y, width, area.height()), 0, student).height();
        p.drawText(QRectF(0, y, width, line), Qt::AlignLeft, date);
        const double studentAt = width / 2;
        const QRectF said = p.boundingRect(QRectF(studentAt, y, width / 2, line), Qt::AlignLeft, student);
        p.drawText(said, Qt::AlignLeft, student);
        // A rule runs from 1 mm after the student text to the right edge, half a millimetre above
        // the row's bottom.
        p.drawLine(QPointF(said.right() + mm, y + line - mm / 2), QPointF(width, y + line - mm / 2));
        y += line + 4 * mm;
    }
    block(report.task, font(TextPoints, true), 3 * mm);
    block(report.setting, font(TextPoints), 3 * mm);
    block(report.predictions, font(TextPoints, true), 3 * mm);

    // The table's widths: each column as wide as its widest text, and where the table would
    // be wider than the page, the widest columns (the names and rules) narrowed to one width
    // and wrapped.
    const QFont tableFont = font(TablePoints);
    QFont headFont = tableFont;
    headFont.setBold(true);
    const auto textBox = [&](const std::string& text, double w, const QFont& f) {
        p.setFont(f);
        return p.boundingRect(QRectF(0, 0, w, area.height()), Qt::TextWordWrap, QString::fromStdString(text));
    };
    const std::size_t columns = report.columns.size();
    std::vector<double> widths(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        // A box ten pages wide keeps the text from wrapping, so this gives its width on one line.
        widths[c] = textBox(report.columns[c], 10 * width, headFont).width();
        for (const auto& row : report.rows)
            widths[c] = std::max(widths[c], textBox(row[c], 10 * width, tableFont).width());
    }
    const double gap = CellGap * mm;
    const auto total = [&](double cap) {
        double sum = gap * static_cast<double>(columns - 1);
        for (double w : widths)
            sum += std::min(w, cap);
        return sum;
    };
    double low = 0, high = width;
    // Halves the range 40 times to find the largest cap at which the table fits; the loop stops at
    // once when capping at the page width already fits. In millimetres, with gaps of 2, widths of
    // 100, 90 and 20 on a 180-wide page find a cap near 78, giving 78, 78 and 20.
    for (int i = 0; i < 40 && total(high) > width; ++i)
        (total((low + high) / 2) > width ? high : low) = (low + high) / 2;
    for (double& w : widths)
        w = std::min(w, total(width) > width ? low : width);
    const auto rowHeight = [&](const std::vector<std::string>& cells, const QFont& f) {
        double h = 0;
        for (std::size_t c = 0; c < columns; ++c)
            h = std::max(h, textBox(cells[c], widths[c], f).height());
        // drawRow sets the text 0.3 mm down, which leaves as much space below it.
        return h + 0.6 * mm;
    };
    double tableHeight = rowHeight(report.columns, headFont);
    for (const auto& row : report.rows)
        tableHeight += rowHeight(row, tableFont);

    // The diagram's labels in the window's font at its size on screen, which the diagram's
    // scale then carries onto the page.
    QFont labelFont = drawing.font;
    // QFontInfo gives the pixel size the font resolves to, so a font given in points keeps its
    // on-screen size.
    labelFont.setPixelSize(QFontInfo(drawing.font).pixelSize());
    QFont symbolFont = labelFont;
    symbolFont.setBold(true);
    // The labels are measured in the bold font, so the diagram leaves room for bold text.
    const QFontMetrics labelMetrics(symbolFont);
    const ReportDiagram diagram = DiagramOf(
        drawing.layout, drawing.captions,
        {labelMetrics.height(), [&](const std::string& t) { return labelMetrics.horizontalAdvance(QString::fromStdString(t)); }});
    const ReportPage page = LayOutReportPage({.width = width / mm, .height = area.height() / mm, .top = y / mm,
                                              .table = tableHeight / mm, .chartShape = {drawing.layout.chart.width, drawing.layout.chart.height},
                                              .diagram = {diagram.box.width, diagram.box.height}});

    p.save();
    p.translate(0, page.chartTop * mm);
    // One chart pixel becomes ReportPage::ChartPixel millimetres; save and restore keep this scale
    // away from the diagram and the table.
    p.scale(ReportPage::ChartPixel * mm, ReportPage::ChartPixel * mm);
    QFont lettering;
    lettering.setPixelSize(ChartLetteringPixels);
    drawing.chart.paintLaidOut(p, page.chart, lettering, drawing.paper);
    p.restore();

    p.save();
    p.translate(page.diagramLeft * mm, page.diagramTop * mm);
    p.scale(page.diagramScale * mm, page.diagramScale * mm);
    // Moves the corner of the diagram's box onto the layout's diagram position, since the
    // diagram's coordinates need not start at zero.
    p.translate(-diagram.box.x, -diagram.box.y);
    const QColor ink = drawing.paper.color(QPalette::WindowText);
    const Rect& picture = diagram.picture;
    PaintSchematic(p, drawing.layout.schematic, QRectF(picture.x, picture.y, picture.width, picture.height), ink);
    for (const DiagramLabel& label : diagram.labels) {
        // A label with a negative curve is plain text in ink; any other label is bold, in its
        // series' colour.
        p.setFont(label.curve < 0 ? labelFont : symbolFont);
        p.setPen(label.curve < 0 ? ink : QColor(SeriesColours[label.curve]));
        // The label's point is its top; adding the ascent gives the baseline.
        p.drawText(QPointF(label.at.x, label.at.y + QFontMetricsF(p.font()).ascent()), QString::fromStdString(label.text));
    }
    p.restore();
    // The table starts where the layout put it, whatever height the texts above reached.
    y = page.tableTop * mm;

    const auto drawRow = [&](const std::vector<std::string>& cells, const QFont& f) {
        const double h = rowHeight(cells, f);
        p.setFont(f);
        double x = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            const Qt::Alignment align = (report.rightAligned[c] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
            p.drawText(QRectF(x, y + 0.3 * mm, widths[c], h), align | Qt::TextWordWrap, QString::fromStdString(cells[c]));
            x += widths[c] + gap;
        }
        y += h;
    };
    drawRow(report.columns, headFont);
    p.drawLine(QPointF(0, y), QPointF(width, y));
    for (const auto& row : report.rows)
        drawRow(row, tableFont);
    // Ending the painter reports whether the page could be finished.
    return p.end();
}
