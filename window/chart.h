#pragma once

#include <QAction>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "run/compare.h"
#include "run/series.h"
#include "view/audio_trace.h"
#include "view/chart_frame.h"
#include "view/chart_marks.h"
#include "view/chart_scene.h"
#include "view/chart_svg.h"
#include "view/layout.h"

// The signs of the locale's numbers, as the axis labels take them.
NumberSymbols SymbolsOf(const QLocale& locale);

// An axis label as "#,##0.###": grouping, up to three decimals, the locale's separators.
QString AxisLabel(const QLocale& locale, double value);

// Draws a curve `width` pixels wide, as a width x width brush swept along the one-pixel
// polyline (BandOf): one solid band, and at width 2 the look of a 2-pixel pen at a small
// part of its stroking cost. The painter works in device pixels. A dash ratio above 0 dashes
// it as a pinned run, the pattern scaled to the device pixels.
void DrawCurve(QPainter& painter, const QPolygon& line, const QColor& colour, int width, double dashRatio = 0.0);

// What carries out a command of the chart's menu, given the entry's tick.
struct ChartCommandHandler {
    ChartCommand command;
    std::function<void(bool checked)> run;
    bool onEveryTick = false;  // also when the program sets the tick, not only at the user's choice
};
// The rows of ChartCommands that neither a handler nor `save` (any row with a file type)
// carries out, named; empty where none.
QString MissingChartHandlers(std::span<const ChartCommandHandler> handlers, bool save);
// Connects each entry of the chart's menu to its handler, and each export without one to
// `save`; stops the program at start-up, naming them, where a row has neither.
void ConnectChartCommands(const std::map<ChartCommand, QAction*>& actions, std::span<const ChartCommandHandler> handlers,
                          const std::function<void(ChartCommand)>& save, QObject* context);

// The waveform chart: the input current against the left axis, the source and load
// voltages against the right one, over the run's time in milliseconds. It draws the
// run's own series; each is reduced to its device pixel columns and drawn into an image
// of the plot once per data, size or pixel ratio change. A pinned run lies under them,
// dashed, in an image of its own that a change of the live run leaves alone. Reached by
// Tab, it carries a time cursor (A) moved by keys, and a second one (B) put where A stands.
class AudioTracePlayer;

class Chart : public QWidget {
    Q_OBJECT

public:
    static constexpr int SeriesCount = 3;

    explicit Chart(QWidget* parent = nullptr);

    // The series to draw, in drawing order (the last lies on top). The chart keeps the
    // pointers; call dataChanged() after the series have been refilled.
    void setSeries(const SampleSeries* series1, const SampleSeries* series2, const SampleSeries* series3);
    // The pinned run's series, drawn under the live ones; all null for none. Call again
    // after they have been refilled.
    void setPinned(const ChartSeries& series);
    bool hasPinned() const { return pinned_[0] != nullptr; }

    const Cursors& cursors() const { return cursors_; }
    // Whether cursor A is shown: while the chart has the keyboard.
    bool cursorShown() const { return hasFocus(); }
    // The chart as an SVG document, in the palette's colours (a report's on paper in the
    // style's light ones).
    std::string svg() const { return svg(palette()); }
    std::string svg(const QPalette& palette) const;
    // The chart laid out afresh at `size` logical pixels in `lettering` and painted in those
    // pixels, its curves as lines at any scale: a printed page's chart, sized for the page.
    void paintLaidOut(QPainter& painter, Size size, const QFont& lettering, const QPalette& palette) const;

    QRect plotRect() const;
    const AxisMap& bottomAxis() const { return frame_.bottom; }
    const AxisMap& leftAxis() const { return frame_.left; }
    const AxisMap& rightAxis() const { return frame_.right; }
    const std::vector<PixelPoint>& reduced(int series) const { return reduced_[series]; }
    const std::vector<PixelPoint>& reducedPinned(int series) const { return reducedPinned_[series]; }
    // Where the live curves leave the plot, in logical pixels.
    const std::vector<OffScaleMark>& offScaleMarks() const { return marks_; }
    // Contrast lines, for a projector: curves wider, and edged where they stand out little
    // from the ground.
    void setContrastLines(bool on);
    // The window's zoom for a projector: the chart laid out at its size divided by the zoom
    // and drawn that many times larger, its curves in device pixels of the zoom times the
    // screen's ratio.
    void setZoom(double zoom);
    // The axis titles and units in a language, the labels with the widget's present locale.
    void setLanguage(Lang lang);
    // What cursor A's point reads, for a screen reader: the chart's description, followed by
    // the audio trace's keys, and spoken at each move. Empty while the cursor is not shown.
    void setCursorPoint(const QString& point);
    // The audio trace of the chosen curve (1, 2, 3) from cursor A to the end: its samples'
    // values, the axis's range and the marks, as H plays it.
    AudioTraceCurve audioTrace() const;
    int traceSeries() const { return traceSeries_; }
    bool tracePlaying() const;
    double zoom() const { return zoom_; }
    bool contrastLines() const { return contrast_; }

    // The device pixel ratio the curves were last drawn for (the screen's times the zoom), and
    // the plot area in device pixels.
    double curveRatio() const { return device_.ratio; }
    QRect devicePlotRect() const;
    // The device pixel at which sample i of a series is drawn and hit.
    PixelPoint samplePixel(int series, std::size_t i) const;

public slots:
    void dataChanged();
    void setLeftMaximum(double maximum);
    // The left axis maxima the chart may be given: the plot area keeps room for the widest
    // label of any, so that it stays put when the maximum changes.
    void setLeftMaxima(std::span<const double> maxima);

signals:
    // A press hit a curve: series 0 to 2 (Series1 to Series3) and the sample index.
    void clickSeries(int series, int index);
    // A press hit a curve of the pinned run.
    void clickPinned(int series, int index);
    // A right press hit no curve: the chart's context menu belongs at globalPos.
    void contextRequested(const QPoint& globalPos);
    // Enter or Space: the readout at cursor A, as a press on the curves there would give.
    void cursorReadout(int index);
    // A cursor moved, or B was put or taken away.
    void cursorsChanged();
    // Shift+Enter put B where A stands.
    void cursorBPut();
    // H found no sound output to play the trace on.
    void audioUnavailable();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Lays out the plot area and the vertical axes (size, font, locale, current scale),
    // then Rescale.
    void Relayout();
    // The time axis follows the run (and the frame's scene, where it moved or relaidOut); then Reduce.
    void Rescale(bool relaidOut = false);
    // Maps, reduces and draws the curves in device pixels (the pinned ones as well, unless
    // only the live run changed).
    void Reduce(bool pinnedToo = true);
    void ReducePinned();
    // Keeps the cursors on the run after it changed length.
    void ClampCursors();
    // Emits clickSeries for the curve a press at pos hits; false where it hits none.
    bool HitCurve(const QPointF& pos);
    QSize DesignedSize() const;
    double Ratio() const { return devicePixelRatioF() * zoom_; }

    ChartSeries series_{};
    ChartSeries pinned_{};
    std::array<std::vector<PixelPoint>, SeriesCount> reduced_;
    std::array<std::vector<PixelPoint>, SeriesCount> reducedPinned_;
    std::vector<OffScaleMark> marks_;
    QImage curves_;  // the plot area's curves in device pixels, carrying their ratio
    QImage pinnedCurves_;
    Cursors cursors_;
    QString cursorPoint_;
    AudioTracePlayer* audio_ = nullptr;
    int traceSeries_ = 0;  // the curve H plays
    bool contrast_ = false;
    double zoom_ = 1.0;
    double leftMax_ = 800.0;
    std::vector<double> leftMaxima_;
    // The lettering (at the designed size) and number signs the frame is laid out with, taken
    // again when the font, the zoom or the locale changes (Relayout), not at every run or paint.
    QFont lettering_;
    TextMetrics metrics_;
    NumberSymbols symbols_;
    ChartFrame frame_;
    DeviceFrame device_;
    ChartScene scene_;  // its frame layer made once per layout or time axis, the rest at each paint
};
