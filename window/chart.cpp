#include "window/chart.h"
#include "window/audio_player.h"
#include "window/chart_accessible.h"

#include "view/chart_cursor.h"
#include "view/chart_scene.h"
#include "view/layout.h"
#include "window/qt_geometry.h"
#include "window/scene_painter.h"
#include "window/track_bar_style.h"

#include <QKeyEvent>
#include <QStringList>
#include <QShortcut>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

QString MissingChartHandlers(std::span<const ChartCommandHandler> handlers, bool save)
{
    std::vector<ChartCommand> handled;
    for (const ChartCommandHandler& h : handlers)
        if (h.run)
            handled.push_back(h.command);
    for (const ChartCommandRow& row : ChartCommands)
        if (save && *row.suffix)
            handled.push_back(row.command);
    QStringList names;
    for (const std::string_view name : UnhandledCommands(handled))
        names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return names.join(QStringLiteral(", "));
}

void ConnectChartCommands(const std::map<ChartCommand, QAction*>& actions, std::span<const ChartCommandHandler> handlers,
                          const std::function<void(ChartCommand)>& save, QObject* context)
{
    if (const QString missing = MissingChartHandlers(handlers, bool(save)); !missing.isEmpty())
        qFatal("Chart commands without a handler (ChartCommands in view/layout.h): %s", qPrintable(missing));
    std::vector<bool> done(std::size(ChartCommands));
    for (const ChartCommandHandler& h : handlers) {
        QAction* action = actions.at(h.command);
        if (h.onEveryTick)
            QObject::connect(action, &QAction::toggled, context, h.run);
        else
            QObject::connect(action, &QAction::triggered, context, h.run);
        done[static_cast<int>(h.command)] = true;
    }
    for (const ChartCommandRow& row : ChartCommands)
        if (!done[static_cast<int>(row.command)])
            QObject::connect(actions.at(row.command), &QAction::triggered, context, [save, c = row.command] { save(c); });
}

Chart::Chart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Chart1"));
    // By Tab only: a press on a curve keeps opening the readout without moving the focus.
    setFocusPolicy(Qt::TabFocus);
    audio_ = new AudioTracePlayer(this);
    // The trace's keys as shortcuts of the chart, which Qt also finds by the key's Latin letter
    // in another keyboard layout (the Russian layout's H is Р): H plays the chosen curve or
    // stops it, 1 to 3 choose it.
    connect(new QShortcut(Qt::Key_H, this, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this, [this] {
        if (!audio_->toggle(audioTrace()))
            emit audioUnavailable();
    });
    for (int k = 0; k < SeriesCount; ++k)
        connect(new QShortcut(Qt::Key_1 + k, this, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this, [this, k] {
            traceSeries_ = k;
            if (audio_->playing())
                audio_->play(audioTrace());
        });
}

void Chart::setCursorPoint(const QString& point)
{
    cursorPoint_ = point;
    const QString keys = QString::fromStdString(std::string(Text(frame_.lang, Msg::AudioTraceKeys)));
    setAccessibleDescription(point.isEmpty() ? QString() : point + QStringLiteral(". ") + keys);
}

AudioTraceCurve Chart::audioTrace() const
{
    const SampleSeries* series = series_[traceSeries_];
    return series ? ChartAudioTrace(*series, traceSeries_, traceSeries_ == 0 ? frame_.left : frame_.right, cursors_, marks_)
                  : AudioTraceCurve{};
}

bool Chart::tracePlaying() const
{
    return audio_->playing();
}

void Chart::setSeries(const SampleSeries* series1, const SampleSeries* series2, const SampleSeries* series3)
{
    series_ = {series1, series2, series3};
}

void Chart::setPinned(const ChartSeries& series)
{
    pinned_ = series;
    ReducePinned();
    update();
}

void Chart::dataChanged()
{
    ClampCursors();
    Rescale();
    update();
}

void Chart::ClampCursors()
{
    const std::size_t count = series_[0] ? series_[0]->Count() : 0;
    const std::size_t last = count > 0 ? count - 1 : 0;
    cursors_.a = std::min(cursors_.a, last);
    if (cursors_.b)
        cursors_.b = std::min(*cursors_.b, last);
}

void Chart::setZoom(double zoom)
{
    zoom_ = zoom;
    Relayout();
    update();
}

QSize Chart::DesignedSize() const
{
    return QSize(static_cast<int>(std::lround(width() / zoom_)), static_cast<int>(std::lround(height() / zoom_)));
}

void Chart::setContrastLines(bool on)
{
    contrast_ = on;
    Reduce();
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
    else if (event->type() == QEvent::PaletteChange && contrast_)
        Reduce();  // the edges take the lettering's colour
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

void Chart::setLanguage(Lang lang)
{
    frame_.lang = lang;
    setCursorPoint(cursorPoint_);
    Relayout();
    update();
}

void Chart::Relayout()
{
    lettering_ = DesignedFont(font(), zoom_);
    const QFontMetrics fm(lettering_);
    metrics_ = {fm.height(), [fm](const std::string& text) { return fm.horizontalAdvance(QString::fromStdString(text)); }};
    symbols_ = SymbolsOf(locale());
    const QSize designed = DesignedSize();
    LayOutVertical(frame_, {designed.width(), designed.height()}, metrics_, symbols_, leftMax_, leftMaxima_);
    Rescale(true);
    ReducePinned();  // the vertical axes may have moved under it
}

void Chart::Rescale(bool relaidOut)
{
    double tMin = 0.0, tMax = 1.0;
    if (series_[0] && series_[0]->Count() > 0) {
        tMin = series_[0]->XValue(0);
        tMax = series_[0]->XValue(series_[0]->Count() - 1);
    }
    const double oldMax = frame_.bottom.max;
    LayOutTime(frame_, tMin, tMax, metrics_, symbols_);
    if (relaidOut || frame_.bottom.max != oldMax)
        scene_.layers[static_cast<int>(Layer::Frame)] = FrameScene(frame_, metrics_, symbols_);
    marks_ = PlaceOffScaleMarks(frame_, series_, metrics_, symbols_.decimal);
    // A live run of the same length leaves the pinned curves where they are.
    Reduce(frame_.bottom.max != oldMax || Ratio() != device_.ratio);
}

namespace {

// The series reduced and drawn into an image of the device plot area, carrying its ratio;
// the pinned run's dashed.
QImage DrawSeries(const ChartSeries& series, const DeviceFrame& device, const InkTable& inks,
                  std::array<std::vector<PixelPoint>, Chart::SeriesCount>& reduced, bool dashed)
{
    const QRect devicePlot = ToQRect(device.plot);
    QImage image(devicePlot.size().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setClipRect(image.rect());  // cheaper than the device's edge for curves far off the plot
    const int width = device.Stroke();
    QPolygon line;
    for (int s = 0; s < Chart::SeriesCount; ++s) {
        ReduceSeries(series, s, device, reduced[s]);
        // In the image's own pixels: the painter then maps no point.
        line.resize(static_cast<int>(reduced[s].size()));
        for (std::size_t i = 0; i < reduced[s].size(); ++i)
            line.setPoint(static_cast<int>(i), reduced[s][i].x - devicePlot.x(), reduced[s][i].y - devicePlot.y());
        const double dash = dashed ? device.ratio : 0.0;
        if (device.contrast && NeedsEdge(inks, s))
            DrawCurve(p, line, InkColour(inks, Ink::Lettering), width + 2 * EdgeWidth(device.ratio), dash);
        DrawCurve(p, line, InkColour(inks, SeriesInk(s)), width, dash);  // Series3 on top
    }
    p.end();
    image.setDevicePixelRatio(device.ratio);
    return image;
}

}  // namespace

void Chart::Reduce(bool pinnedToo)
{
    device_ = DeviceFrameOf(frame_, Ratio(), contrast_);
    curves_ = DrawSeries(series_, device_, InksOf(palette()), reduced_, false);
    if (pinnedToo)
        ReducePinned();
}

void Chart::ReducePinned()
{
    if (hasPinned()) {
        pinnedCurves_ = DrawSeries(pinned_, device_, InksOf(palette()), reducedPinned_, true);
    } else {
        pinnedCurves_ = QImage();
        for (auto& r : reducedPinned_)
            r.clear();
    }
}

PixelPoint Chart::samplePixel(int series, std::size_t i) const
{
    const SampleSeries& s = *series_[series];
    return {device_.bottom.PixelOf(s.XValue(i)), device_.Vertical(series).PixelOf(s.YValue(i))};
}

void Chart::paintEvent(QPaintEvent*)
{
    // Qt 6.4 tells a widget of a new pixel ratio (another screen) only by painting it.
    if (Ratio() != device_.ratio)
        Reduce();
    QPainter p(this);
    // Laid out at the designed size and drawn scaled: at a zoom the chart is what it would be
    // on a screen of that scale, its curves in the screen's own pixels.
    p.scale(zoom_, zoom_);
    p.setFont(lettering_);
    OverlayScene(frame_, {.ratio = device_.ratio, .contrast = contrast_, .pinned = hasPinned(), .marks = marks_,
                          .time = series_[0], .cursors = cursors_, .focused = hasFocus()},
                 scene_);
    // The curves, already clipped to the plot area; at the image's own ratio nothing is scaled.
    const QPointF plotAt = QPointF(devicePlotRect().topLeft()) / device_.ratio;
    const InkTable inks = InksOf(palette());
    const ScenePlayer player{p, inks, [&](const CurvesItem& c) { p.drawImage(plotAt, c.pinned ? pinnedCurves_ : curves_); },
                             this};
    for (const std::vector<SceneItem>& layer : scene_.layers)
        player.Play(layer);
}

void Chart::keyPressEvent(QKeyEvent* event)
{
    // Esc stops a trace before it takes B away.
    if (event->key() == Qt::Key_Escape && audio_->playing()) {
        audio_->stop();
        return;
    }
    const auto name = [](int key) -> const char* {
        switch (key) {
        case Qt::Key_Left: return "Left";
        case Qt::Key_Right: return "Right";
        case Qt::Key_Home: return "Home";
        case Qt::Key_End: return "End";
        case Qt::Key_Return:
        case Qt::Key_Enter: return "Enter";
        case Qt::Key_Escape: return "Escape";
        case Qt::Key_Space: return " ";
        default: return "";
        }
    };
    const CursorAction action =
        series_[0] ? ApplyCursorKey(cursors_, name(event->key()), event->modifiers() & Qt::ShiftModifier, *series_[0],
                                    frame_.bottom)
                   : CursorAction::None;
    switch (action) {
    case CursorAction::None: QWidget::keyPressEvent(event); return;
    case CursorAction::Readout: emit cursorReadout(static_cast<int>(cursors_.a)); return;
    default: break;
    }
    update();
    emit cursorsChanged();  // its handler gives the new point (setCursorPoint)
    SayCursor(this, cursorPoint_);
    if (action == CursorAction::BPut)
        emit cursorBPut();
}

void Chart::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
    emit cursorsChanged();  // A appears: its values go to the description
}

void Chart::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    audio_->stop();  // a trace plays only while its chart has the keyboard
    update();
}

std::string Chart::svg(const QPalette& palette) const
{
    // In logical pixels, without the keyboard's cursors.
    const ChartScene scene =
        SceneOf(frame_, metrics_, symbols_, {.contrast = contrast_, .pinned = hasPinned(), .marks = marks_});
    return ChartSvg(frame_, scene, metrics_.height, InksOf(palette), series_, hasPinned() ? &pinned_ : nullptr);
}

void Chart::paintLaidOut(QPainter& painter, Size size, const QFont& lettering, const QPalette& palette) const
{
    const QFontMetrics fm(lettering);
    const TextMetrics metrics{fm.height(), [fm](const std::string& text) { return fm.horizontalAdvance(QString::fromStdString(text)); }};
    ChartFrame frame;
    frame.lang = frame_.lang;
    LayOutVertical(frame, size, metrics, symbols_, leftMax_, leftMaxima_);
    LayOutTime(frame, frame_.bottom.min, frame_.bottom.max, metrics, symbols_);
    const std::vector<OffScaleMark> marks = PlaceOffScaleMarks(frame, series_, metrics, symbols_.decimal);
    const ChartScene scene = SceneOf(frame, metrics, symbols_, {.contrast = contrast_, .pinned = hasPinned(), .marks = marks});
    // Reduced at a fine ratio and drawn back at the logical scale, so that the page's
    // resolution, not a screen's, sets how smooth the curves are.
    constexpr double Fine = 8;
    const DeviceFrame device = DeviceFrameOf(frame, Fine, contrast_);
    const InkTable inks = InksOf(palette);
    std::vector<PixelPoint> points;
    const auto curves = [&](const CurvesItem& item) {
        painter.save();
        painter.setClipRect(ToQRect(frame.plot));
        painter.scale(1 / Fine, 1 / Fine);
        for (int s = 0; s < SeriesCount; ++s) {
            const ChartSeries& series = item.pinned ? pinned_ : series_;
            if (!series[s])
                continue;
            ReduceSeries(series, s, device, points);
            QPolygonF line;
            for (const PixelPoint& p : points)
                line << QPointF(p.x, p.y);
            // The scene's ratio is 1: its stroke counts in logical pixels, as the dashes do.
            QPen pen(InkColour(inks, SeriesInk(s)), item.stroke * Fine);
            if (item.pinned) {
                pen.setDashPattern({double(ReferenceDash[0]) / item.stroke, double(ReferenceDash[1]) / item.stroke});
                pen.setCapStyle(Qt::FlatCap);
            }
            painter.setPen(pen);
            painter.drawPolyline(line);
        }
        painter.restore();
    };
    painter.save();
    painter.setFont(lettering);
    const ScenePlayer player{painter, inks, curves, this};
    for (const std::vector<SceneItem>& layer : scene.layers)
        player.Play(layer);
    painter.restore();
}

void DrawCurve(QPainter& painter, const QPolygon& line, const QColor& colour, int width, double dashRatio)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour, 0);
    if (dashRatio > 0) {
        pen.setDashPattern({ReferenceDash[0] * dashRatio, ReferenceDash[1] * dashRatio});
        pen.setCapStyle(Qt::FlatCap);
    }
    painter.setPen(pen);
    const Band band = BandOf(width);
    for (int oy = band.lo; oy <= band.hi; ++oy) {
        for (int ox = band.lo; ox <= band.hi; ++ox) {
            // Moved, not drawn through a moved painter, which would map every point.
            const QPolygon moved = line.translated(ox, oy);
            painter.drawPolyline(moved);
            if (!moved.isEmpty() && dashRatio == 0) {
                // Whether a line's end pixels are drawn varies with its direction and length.
                painter.drawPoint(moved.first());
                painter.drawPoint(moved.last());
            }
        }
    }
    painter.restore();
}

void Chart::mousePressEvent(QMouseEvent* event)
{
    // Qt hands a widget its press rounded to whole logical pixels, which at a display scale of
    // 2 can be the device row below the one pressed; the position in the window keeps the
    // fraction, and the chart stands at whole logical pixels in it.
    const QPointF inWindow = event->scenePosition();
    const QPointF pos = QPointF(event->position().toPoint()) + (inWindow - QPointF(inWindow.toPoint()));
    if (!HitCurve(pos / zoom_) && event->button() == Qt::RightButton)
        emit contextRequested(event->globalPosition().toPoint());
}

bool Chart::HitCurve(const QPointF& pos)
{
    const double ratio = device_.ratio;
    const PixelPoint pressed{DevicePixelAt(pos.x(), ratio), DevicePixelAt(pos.y(), ratio)};
    const std::optional<ChartHit> hit = HitChart(series_, hasPinned() ? &pinned_ : nullptr, device_, pressed);
    if (hit && hit->pinned)
        emit clickPinned(hit->curve.series, static_cast<int>(hit->curve.index));
    else if (hit)
        emit clickSeries(hit->curve.series, static_cast<int>(hit->curve.index));
    return hit.has_value();
}
