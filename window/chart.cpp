#include "window/chart.h"

#include "view/layout.h"
#include "window/qt_geometry.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

using F = ChartFrame;

}  // namespace

Chart::Chart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Chart1"));
    setFocusPolicy(Qt::NoFocus);
}

void Chart::setSeries(const SampleSeries* series1, const SampleSeries* series2, const SampleSeries* series3)
{
    series_ = {series1, series2, series3};
}

void Chart::dataChanged()
{
    Rescale();
    update();
}

void Chart::setLeftMaximum(double maximum)
{
    leftMax_ = maximum;
    Relayout();
    update();
}

void Chart::setLeftMaxima(std::span<const double> maxima)
{
    leftMaxima_.assign(maxima.begin(), maxima.end());
    Relayout();
    update();
}

void Chart::resizeEvent(QResizeEvent*)
{
    Relayout();
}

void Chart::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange)
        Relayout();
    QWidget::changeEvent(event);
}

NumberSymbols SymbolsOf(const QLocale& locale)
{
    const bool grouped = !(locale.numberOptions() & QLocale::OmitGroupSeparator);
    return {locale.decimalPoint().toStdString(), grouped ? locale.groupSeparator().toStdString() : std::string(),
            locale.negativeSign().toStdString()};
}

QString AxisLabel(const QLocale& locale, double value)
{
    return QString::fromStdString(AxisLabel(value, SymbolsOf(locale)));
}

QRect Chart::plotRect() const
{
    return ToQRect(frame_.plot);
}

QRect Chart::devicePlotRect() const
{
    return ToQRect(device_.plot);
}

void Chart::Relayout()
{
    const QFontMetrics fm = fontMetrics();
    metrics_ = {fm.height(), [fm](const std::string& text) { return fm.horizontalAdvance(QString::fromStdString(text)); }};
    symbols_ = SymbolsOf(locale());
    LayOutVertical(frame_, {width(), height()}, metrics_, symbols_, leftMax_, leftMaxima_);
    Rescale();
}

void Chart::Rescale()
{
    double tMin = 0.0, tMax = 1.0;
    if (series_[0] && series_[0]->Count() > 0) {
        tMin = series_[0]->XValue(0);
        tMax = series_[0]->XValue(series_[0]->Count() - 1);
    }
    LayOutTime(frame_, tMin, tMax, metrics_, symbols_);
    Reduce();
}

void Chart::Reduce()
{
    device_ = DeviceFrameOf(frame_, devicePixelRatioF());
    const QRect devicePlot = devicePlotRect();
    curves_ = QImage(devicePlot.size().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    curves_.fill(Qt::transparent);
    QPainter p(&curves_);
    p.setClipRect(curves_.rect());  // cheaper than the device's edge for curves far off the plot
    p.translate(-devicePlot.topLeft());
    const int width = StrokeWidth(device_.ratio);
    QPolygon line;
    for (int s = 0; s < SeriesCount; ++s) {
        ReduceSeries(series_, s, device_, reduced_[s]);
        line.resize(static_cast<int>(reduced_[s].size()));
        for (std::size_t i = 0; i < reduced_[s].size(); ++i)
            line.setPoint(static_cast<int>(i), reduced_[s][i].x, reduced_[s][i].y);
        DrawCurve(p, line, QColor(SeriesColours[s]), width);  // Series3 on top
    }
    p.end();
    curves_.setDevicePixelRatio(device_.ratio);
}

PixelPoint Chart::samplePixel(int series, std::size_t i) const
{
    const SampleSeries& s = *series_[series];
    return {device_.bottom.PixelOf(s.XValue(i)), device_.Vertical(series).PixelOf(s.YValue(i))};
}

void Chart::paintEvent(QPaintEvent*)
{
    // Qt 6.4 tells a widget of a new pixel ratio (another screen) only by painting it.
    if (devicePixelRatioF() != device_.ratio)
        Reduce();
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));

    // Raised outer bevel, lowered inner one.
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    const auto bevel = [&](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    bevel(outer, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
    bevel(inner, pal.color(QPalette::Mid), pal.color(QPalette::Light));

    const QFontMetrics fm = fontMetrics();
    const QRect plot = plotRect();
    const QColor text = pal.color(QPalette::WindowText);
    const QPen grid(Qt::gray, 1, Qt::DotLine);

    // Grid at the bottom and right labels.
    p.setPen(grid);
    for (const double v : frame_.bottomTicks.values) {
        const int x = frame_.bottom.PixelOf(v);
        p.drawLine(x, plot.top(), x, plot.bottom());
    }
    for (const double v : frame_.rightTicks.values) {
        const int y = frame_.right.PixelOf(v);
        p.drawLine(plot.left(), y, plot.right(), y);
    }

    // Axis lines, ticks and labels.
    p.setPen(text);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.topLeft(), plot.bottomLeft());
    p.drawLine(plot.topRight(), plot.bottomRight());
    const int textHeight = fm.height();
    for (const double v : frame_.bottomMinor) {
        const int x = frame_.bottom.PixelOf(v);
        p.drawLine(x, plot.bottom() + 1, x, plot.bottom() + F::MinorTick);
    }
    for (const double v : frame_.bottomTicks.values) {
        const int x = frame_.bottom.PixelOf(v);
        p.drawLine(x, plot.bottom() + 1, x, plot.bottom() + F::MajorTick);
        const QString label = Label(v);
        const int w = fm.horizontalAdvance(label);
        p.drawText(QRect(x - w / 2 - 1, plot.bottom() + F::MajorTick + 1, w + 2, textHeight), Qt::AlignCenter, label);
    }
    for (const double v : frame_.leftMinor) {
        const int y = frame_.left.PixelOf(v);
        p.drawLine(plot.left() - F::MinorTick, y, plot.left() - 1, y);
    }
    for (const double v : frame_.leftTicks.values) {
        const int y = frame_.left.PixelOf(v);
        p.drawLine(plot.left() - F::MajorTick, y, plot.left() - 1, y);
        p.drawText(QRect(0, y - textHeight / 2, plot.left() - F::MajorTick - 2, textHeight),
                   Qt::AlignRight | Qt::AlignVCenter, Label(v));
    }
    for (const double v : frame_.rightMinor) {
        const int y = frame_.right.PixelOf(v);
        p.drawLine(plot.right() + 1, y, plot.right() + F::MinorTick, y);
    }
    const int rightLabelsAt = plot.right() + F::MajorTick + 3;
    for (const double v : frame_.rightTicks.values) {
        const int y = frame_.right.PixelOf(v);
        p.drawLine(plot.right() + 1, y, plot.right() + F::MajorTick, y);
        const QString label = Label(v);
        p.drawText(QRect(rightLabelsAt, y - textHeight / 2, width() - rightLabelsAt, textHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, label);
    }

    // Titles; the vertical ones read upwards.
    p.drawText(QRect(plot.left(), plot.bottom() + F::MajorTick + 2 + textHeight, plot.width(), textHeight),
               Qt::AlignCenter, QString::fromUtf8(F::BottomTitle));
    const auto upwards = [&](int centreX, const QString& title) {
        p.save();
        p.translate(centreX, plot.center().y());
        p.rotate(-90);
        p.drawText(QRect(-plot.height() / 2, -textHeight / 2, plot.height(), textHeight), Qt::AlignCenter, title);
        p.restore();
    };
    upwards(F::Bevel + F::Pad + textHeight / 2, QString::fromUtf8(F::LeftTitle));
    upwards(width() - 1 - F::Bevel - F::Pad - textHeight / 2, QString::fromUtf8(F::RightTitle));

    // The curves, already clipped to the plot area; at the image's own ratio nothing is scaled.
    p.drawImage(QPointF(devicePlotRect().topLeft()) / device_.ratio, curves_);
}

void DrawCurve(QPainter& painter, const QPolygon& line, const QColor& colour, int width)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 0));
    const Band band = BandOf(width);
    for (int oy = band.lo; oy <= band.hi; ++oy) {
        for (int ox = band.lo; ox <= band.hi; ++ox) {
            const QPoint offset(ox, oy);
            painter.translate(offset);
            painter.drawPolyline(line);
            if (!line.isEmpty()) {
                // Whether a line's end pixels are drawn varies with its direction and length.
                painter.drawPoint(line.first());
                painter.drawPoint(line.last());
            }
            painter.translate(-offset);
        }
    }
    painter.restore();
}

void Chart::mousePressEvent(QMouseEvent* event)
{
    if (!HitCurve(event->position()) && event->button() == Qt::RightButton)
        emit contextRequested(event->globalPosition().toPoint());
}

bool Chart::HitCurve(const QPointF& pos)
{
    const double ratio = device_.ratio;
    const PixelPoint pressed{DevicePixelAt(pos.x(), ratio), DevicePixelAt(pos.y(), ratio)};
    const std::optional<CurveHit> hit = HitCurves(series_, device_, pressed);
    if (hit)
        emit clickSeries(hit->series, static_cast<int>(hit->index));
    return hit.has_value();
}
