#pragma once

// One program as the browser page runs it: its lab state (view/lab_state.h) and the chart's
// frame and curves, handed to the page as JSON texts and pixel arrays. Standard library only;
// bindings.cpp puts it before JavaScript.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "models/model.h"
#include "run/compare.h"
#include "run/run.h"
#include "run/dependence.h"
#include "view/chart_cursor.h"
#include "view/chart_frame.h"
#include "view/chart_marks.h"
#include "view/chart_scene.h"
#include "view/chart_svg.h"
#include "view/lab_state.h"
#include "view/layout.h"
#include "view/link.h"
#include "view/report.h"
#include "view/dependence_chart.h"

class Page {
public:
    Page(const ProgramLayout& layout, NumberSymbols symbols);
    // Every text in another language, numbers with its signs; the run, the pinned run and the
    // cursors stay. The page builds its controls again from LayoutJson.
    void SetLanguage(Lang lang, NumberSymbols symbols);

    // Every control, text and the circuit picture, for the page to build itself from.
    std::string LayoutJson() const;
    // What changes with a run: positions, captions, sweep length and buttons, current scale, and
    // each slider's value as a user would type it (in its option's unit, the page's decimal sign);
    // the figures held back and not yet revealed, and the view a link opened.
    std::string StateJson() const;
    // The lab's counts of changes (LabState::generation, settingGeneration), which the page's
    // panels compare: apart from StateJson, which a fresh page of the same setting gives alike.
    int Generation() const { return lab_.generation(); }
    int SettingGeneration() const { return lab_.settingGeneration(); }

    // A slider (by its control name) or CFGroup set to a position, then a run from rest;
    // a slider below its lower limit keeps the limit. False for an unknown control.
    bool SetControl(std::string_view name, int position);
    // A value typed for a slider, with either decimal sign: set on the slider's grid as
    // SetControl sets it, or refused whole with the slider's range said in the page's language.
    // Empty where it was set.
    std::string TypeValue(std::string_view slider, std::string_view text);
    // The sweep buttons: delta < 0 shrinks, > 0 grows.
    void Sweep(int delta);
    // ImaxGroup's item.
    void SetImax(int item);
    // The present setting as a teacher's link ("pontel.html#r1=0.5&…"), with what the last
    // link opened set besides the controls (its task, the figures it holds back).
    std::string LinkText() const;
    // Opens a link's setting, or refuses it whole: empty, or why in the page's language.
    std::string OpenLink(std::string_view text);
    // What the last link opened set besides the controls.
    const Link& OpenedLink() const { return lab_.link(); }

    // The chart's size in CSS pixels, its device pixel ratio and lettering; lays it out again.
    void SetChart(Size size, double ratio, TextMetrics metrics);
    // The chart's geometry: its size, plot and line height in CSS pixels, the plot in device
    // pixels, the curves' stroke, and the marks where the curves leave the plot: {"series",
    // "triangle": [x, y × 3], "text", "textBox"}. What is drawn comes from SceneJson.
    std::string FrameJson() const;
    // The chart's scene in CSS pixels: {"generation", "frame", "curves", "marks", "cursors"},
    // each layer a list of items ({"kind": "fill" | "line" | "text" | "polygon" | "curves" |
    // "focus", …}). The frame layer, which changes only with the layout or the time axis, is
    // left out where the page already holds generation `knownFrame`. The cursor layer draws A
    // and the focus frame where the chart has the keyboard (`focused`).
    std::string SceneJson(bool focused, int knownFrame) const;
    // The page's style's colours, read once per scheme: resolved into the inks its canvases
    // and the live curves are drawn in, which it returns as {"<ink name>": "#rrggbb", …,
    // "edged": [whether each series is edged with contrast lines]}.
    std::string SetPalette(const ChartPalette& palette);
    // The device plot's pixels under the live curves, RGBA row by row, for the page to fill with
    // what it drew there (the frame and the pinned run); sized for the present layout.
    std::vector<std::uint32_t>& UnderPlot();
    // The device plot: UnderPlot with the live curves painted over it as the desktop paints
    // them, in the inks of the last SetPalette.
    const std::vector<std::uint32_t>& PlotPixels();
    // The rows of the device plot, from its top, that the last PlotPixels changed: the page
    // puts only those on its canvas.
    Rows ChangedRows() const { return changed_; }
    // Series s reduced to device pixel columns: x, y pairs in device pixels of the chart;
    // 0 to 2 the live run's, 3 to 5 the pinned run's (empty while none is pinned).
    const std::vector<PixelPoint>& Curve(int s) const { return reduced_[s]; }
    // The run's samples of series s (current in A, voltages in V) and their spacing in ms.
    const std::vector<double>& Samples(int s) const { return series_[s]->StoredY(); }
    double SampleSpacingMs() const { return lab_.run().Series1().XMultiplier; }
    // The run behind the page, for the native reference the page's tests compare against.
    const Run& run() const { return lab_.run(); }

    // Where sample i of series s is drawn and hit: its device pixel, as a CSS pixel position
    // at the pixel's centre.
    std::array<double, 2> SamplePoint(int s, std::size_t i) const;

    // What a press at (x, y) CSS pixels on the chart opens: {"series", "index", "pinned",
    // "title", "text"} of the readout, or an empty text where it hits no curve.
    std::string PressJson(double x, double y) const;
    // The measurement panel: its title, the heading, the columns ({"title", "right", "key"}:
    // "prediction" for the predictions' column) and the rows, each as its cells' texts; "held"
    // gives the rows held back for a prediction as {"row", "key", "name", "unit"}, name the
    // field's as a screen reader says it.
    std::string MeasurementsJson() const;
    // A prediction typed for the figure of `key`, and the reveal, which lasts until the
    // setting changes.
    void Predict(const std::string& key, const std::string& text);
    void Reveal();
    // The task line above the chart ("Задание: …"), or empty where the link set none.
    std::string TaskLine() const;
    // The one-page report: {"title", "date", "student", "task", "setting", "columns", "right",
    // "rows"}; `date` as the browser's calendar gives it.
    std::string ReportJson(const std::string& date) const;

    // A figure against a parameter from the present setting, a point at a time, so that the
    // page answers in between: StartDependence gives why not (an unknown parameter or figure key,
    // in English for a script's author) or nothing; DependenceStep measures the next point and says
    // whether more remain; DependenceJson gives [{"x", "value", "approx"}], approx null where the
    // circuit has no rule for the figure and a settling beyond the run null too.
    std::string StartDependence(std::string_view parameter, std::string_view figureKey);
    bool DependenceStep();
    std::string DependenceJson() const;

    // The dependence panel's own sweep, apart from a script's: StartViewDependence from the present
    // setting gives its number of points (none for a parameter the circuit lacks), ViewDependenceStep as DependenceStep, and
    // ViewJson the chart of `figure` at `size` CSS pixels in the main chart's lettering:
    // {"plot", "layers": [frame, curves, marks, cursors], "count", "cursor" (the index, kept
    // within the points; a negative one starts at the present setting), "cursorText"}; empty
    // until the sweep is done.
    int StartViewDependence(std::string_view parameter);
    bool ViewDependenceStep();
    std::string ViewJson(std::string_view figure, Size size, int cursor, bool focused) const;
    std::string ViewCsv() const;
    // The view's chart as an SVG document in the given colours, without its cursor.
    std::string ViewSvg(std::string_view figure, Size size, const ChartPalette& palette) const;
    // The view open (the link carries it) or, with an empty parameter, closed.
    void SetViewShown(std::string_view parameter, std::string_view figure);

    // Contrast lines: the curves wider, and edged where they stand out little from the ground.
    void SetContrastLines(bool on);
    // The sliders over the wider ranges or the designed ones, each position kept within them.
    void SetWideRanges(bool on);

    // Keeps the present setting's run for comparison, or lets it go.
    void Pin();
    void Unpin();
    bool Pinned() const { return lab_.pinned() != nullptr; }

    // A key on the chart: the cursor moves ("ArrowLeft" …, with Shift by 1 ms), "Enter" or
    // " " gives the readout at the cursor (as CursorReadoutJson), Shift+Enter puts cursor B
    // at A, "Escape" takes B away. False for a key the chart leaves to the page.
    bool CursorKey(std::string_view key, bool shift);
    // {"a": {"index", "x", "text"}, "b": {"index", "x"} or null}: x in CSS pixels at the
    // column's centre, text as a screen reader speaks it.
    std::string CursorJson() const;
    // The readout at cursor A, as PressJson.
    std::string CursorReadoutJson() const;
    // The audio trace of series 0 to 2 from cursor A to the end, at `rate` samples per second.
    std::vector<float> ChartAudioSamples(int series, int rate) const;
    // The dependence's audio trace of `figure` from point `cursor`, once its points are there.
    std::vector<float> ViewAudioSamples(std::string_view figure, int cursor, int rate) const;

    // The exports: the run (and the pinned run) as the trace tool's CSV, the setting's SPICE
    // netlist, and the chart as an SVG document in the given palette (the page's, or paper's).
    std::string Csv() const;
    std::string NetlistText() const;
    std::string Svg(const ChartPalette& palette) const;

private:
    // The dependence chart's scene and its cursor, once its points are there.
    struct View {
        ChartScene scene;
        std::size_t count;
        std::size_t cursor;
        std::string cursorText;
    };
    std::optional<View> ViewOf(std::string_view figure, Size size, int cursor, bool focused) const;
    // A figure of the view and its points, once they are there and where it is not held back.
    struct ViewFigure {
        const FigureRow* row;
        std::vector<DependencePoint> points;
    };
    std::optional<ViewFigure> ViewPoints(std::string_view figure) const;
    // The slider of that control name; null for a name the program lacks.
    const SliderPlace* SliderNamed(std::string_view name) const;
    const ProgramLayout& Layout() const { return lab_.layout(); }
    void Relayout();
    void Rescale(bool relaidOut = false);
    void ReducePinned();
    std::string ReadoutJson(const CurveHit& hit, bool pinned) const;

    NumberSymbols symbols_;
    LabState lab_;
    std::unique_ptr<DependenceRun> dependence_;
    std::unique_ptr<DependenceRun> view_;
    std::string dependenceFigure_;
    ChartSeries series_;
    Size size_{505, 250};
    double ratio_ = 1.0;
    InkTable inks_ = InksOf(ChartPalette{});  // SetPalette's
    bool contrast_ = false;
    TextMetrics metrics_;
    ChartFrame frame_;
    DeviceFrame device_;
    std::array<std::vector<PixelPoint>, 6> reduced_;
    std::vector<OffScaleMark> marks_;
    std::vector<SceneItem> frameScene_;
    std::vector<std::uint32_t> underPlot_, plotPixels_;
    bool underFilled_ = false;  // the page filled UnderPlot since PlotPixels last read it
    Rows painted_, changed_;    // the rows the last curves took, and those the last PlotPixels changed
    int frameGeneration_ = 0;
    ChartSeries pinnedSeries_{};
};
