#pragma once

#include <QFont>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>

#include "run/compare.h"
#include "run/run.h"
#include "view/lab_state.h"
#include "view/layout.h"
#include "view/link.h"
#include "view/report.h"

class Chart;
class MeasurePanel;
class DependencePanel;
class QAction;
class QIODevice;
class QGroupBox;
class SchematicView;
class OutlinedLabel;
class QStyle;
class QLabel;
class QLineEdit;
class QMenu;
class QMessageBox;
class QSlider;
class QToolButton;
class RadioGroup;

// The simulator window shared by both programs: chart, current scale, sweep buttons,
// parameter controls, captions and circuit picture, placed by the program's layout, and
// the measurement panel beside it (F2 or the chart's context menu). The lab's state and its
// operations are LabState's: the window sets its controls from it and routes input to it.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Shows the readout; a test puts its own in place of the modal message box.
    using MessageSink = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
    // Asks where an export goes, suggesting a file; an empty answer cancels. A test answers
    // in place of the file dialog.
    using FileChooser = std::function<QString(QWidget* parent, const QString& suggested, const QString& filter)>;

    static constexpr int ClientWidth = window_texts::Client.width;
    static constexpr int ClientHeight = window_texts::Client.height;

    explicit TForm1(const ProgramLayout& layout, QWidget* parent = nullptr);
    ~TForm1() override;

    const Run& run() const { return lab_.run(); }
    void setMessageSink(MessageSink sink) { showMessage_ = std::move(sink); }
    void setErrorSink(MessageSink sink) { showError_ = std::move(sink); }
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    const PinnedRun* pinned() const { return lab_.pinned(); }
    QAction* commandAction(ChartCommand command) const { return commands_.at(command); }

    // The readout's message box: the text, one OK button, no icon, centred on the screen.
    static std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& title, const QString& text);
    // What the readout does by default: shows that box modally until it is closed.
    static void ShowMessageBox(QWidget* parent, const QString& title, const QString& text);
    // What a failed export or a refused link does by default: a warning box with the reason.
    static void ShowErrorBox(QWidget* parent, const QString& title, const QString& text);
    // That box's text: its hyphens non-breaking, so that a key ("half-periods") or a file name
    // is never broken across lines.
    static QString ErrorBoxText(const QString& text);
    // By default the file dialog, starting in the documents folder.
    static QString ChooseFileDialog(QWidget* parent, const QString& suggested, const QString& filter);

public slots:
    void R1trackChange();
    void R2trackChange();
    void Fi0trackChange();
    void R3trackChange();
    void L1trackChange();
    void CFGroupClick();
    void ImaxGroupClick();
    void ShrinkButtonClick();
    void GrowButtonClick();
    void Chart1ClickSeries(int series, int index);
    void Chart1ClickPinned(int series, int index);
    void Chart1CursorReadout(int index);
    void Chart1CursorsChanged();
    void Chart1CursorBPut();
    // H on a chart where the desktop has no sound output: a message, nothing else.
    void NoSoundOutput();
    void Chart1ContextPopup(const QPoint& globalPos);
    // Opens the measurement panel beside the window, or closes it.
    void MeasurementsToggle(bool open);
    // Opens the chart of a figure against a parameter beside the window, or closes it.
    void DependenceToggle(bool open);
    DependencePanel* dependencePanel() const { return dependencePanel_; }
    // Keeps the present setting's run for comparison, or lets it go.
    void PinRun();
    void UnpinRun();
    // Contrast lines for a projector: the chart's curves wider, and a curve (and the diagram's
    // text naming it) that stands out little from the ground edged in the lettering's colour.
    void ContrastLinesToggle(bool on);
    // Every text of the window, its panel and Qt's own dialogs in another language, and numbers
    // with its decimal sign; the run, the pinned run, the cursors, the panel and the zoom stay.
    void SetLanguage(Lang lang);
    Lang language() const { return lab_.lang(); }
    // The window, every control, text and the diagram `percent` % of the designed size
    // (one of window_texts::ZoomSteps), placed on the screen again.
    void SetZoom(int percent);
    int zoom() const { return zoomPercent_; }
    // The setting, the sweep, the scale and a link's task as a teacher's link, on the clipboard.
    void CopyLink();
    // Opens a link's setting (a whole address, "pontel.html#…" or "#…") as it stands: refused
    // whole, with the reason shown and the present setting kept, where any part of it is bad or
    // it is another program's. False where refused.
    bool OpenLink(const std::string& text);
    void PasteLink();
    // Every control back to its designed setting, as a link that names nothing opens.
    void DesignedValues();
    // A field in place of a slider (Enter on it, or a double press on its caption) for a value
    // typed in the slider's unit: Enter applies it on the slider's grid, or refuses it with the
    // range and leaves the value as it was; Esc cancels.
    void EditValue(Input input);
    // A prediction typed in the panel for a held-back figure, by its key.
    void PredictionEdited(const QString& key, const QString& text);
    // The held-back figures beside the predictions, until the setting changes.
    void Reveal();
    const HeldBack& heldBack() const { return lab_.held(); }
    // What Enter in that field does: false, and the range said, where the text is no value in it.
    bool ApplyTypedValue(Input input, const QString& text);
    // The chart's exports: to the clipboard, or to a file asked for.
    void CopyChart();
    void SaveExport(ChartCommand command);
    // Writes an export to path whole or not at all; false, and the reason shown, on failure.
    bool WriteExport(ChartCommand command, const QString& path);
    // The dependence chart's export ("csv", "svg" or "png") to a file asked for, and to path.
    void SaveDependenceExport(const QString& suffix);
    bool WriteDependenceExport(const QString& suffix, const QString& path);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    // At the designed place on the screen wherever the whole frame fits its free area, else
    // the nearest place where it does.
    void PlaceOnScreen();
    void BuildControls();
    // Each control's box and font as designed: what a zoom scales and a task line moves down.
    void KeepDesignedPlaces();
    QFont ZoomedFont(QFont f) const;
    // The controls in their designed places at the present zoom, below the task line if any.
    void PlaceControls();
    // The link's task in a strip above the chart, or none.
    void ShowTask();
    OutlinedLabel* AddFixedText(const FixedText& t);
    // The layout's texts and the shared ones onto the controls, in the layout's language.
    void ApplyTexts();
    void BuildLanguageMenu();
    void ConnectHandlers();
    void SetTabOrder();
    const ProgramLayout& Layout() const { return lab_.layout(); }
    void TrackChange(Input input);
    // The controls as the lab stands, set quietly: the wider ranges, positions and scale.
    void ShowSetting();
    void ShowRun();
    // Each open panel filled again where the lab changed what it shows.
    void FollowLab();
    void PopUpChartMenu();
    // A file written whole by `write`, or not at all and the reason shown.
    bool WriteFile(const QString& path, const std::function<bool(QIODevice& file)>& write);
    // Where an export of `suffix` goes, asked with `name` suggested in the documents folder.
    QString AskForFile(const QString& name, const QString& suffix);
    // What the panel shows of the present run, figures held back as they are.
    PanelContent CurrentPanelContent() const;
    void UpdatePanel();
    Report CurrentReport() const;
    void BuildChartMenu();
    // F6: the keyboard to the next of the window and its open panels, round.
    void NextPane();
    // The sliders over the wider ranges or the designed ones, each position kept within them,
    // and the run again.
    void SetWideRanges(bool on);
    void StepZoom(int direction);
    // The zoom's commands offered only where they change something.
    void EnableZoomCommands();
    void UseStyle(QStyle* style);
    void ShowPinned();
    void DescribeCursor();

    LabState lab_;
    MessageSink showMessage_ = ShowMessageBox;
    MessageSink showError_ = ShowErrorBox;
    FileChooser chooseFile_ = ChooseFileDialog;

    Chart* Chart1 = nullptr;
    RadioGroup* ImaxGroup = nullptr;
    RadioGroup* CFGroup = nullptr;
    QToolButton* ShrinkButton = nullptr;
    QToolButton* GrowButton = nullptr;
    std::map<Input, QSlider*> sliders_;
    std::vector<std::pair<QLabel*, std::string Captions::*>> captions_;
    std::vector<std::pair<OutlinedLabel*, Curve>> annotations_;
    std::vector<OutlinedLabel*> sliderTexts_;
    QGroupBox* sweepGroup_ = nullptr;
    SchematicView* picture_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    std::vector<QAction*> languageActions_;  // in the catalogue's order
    QLabel* taskLine_ = nullptr;  // made with the first task
    QLineEdit* valueEditor_ = nullptr;
    Input editedInput_ = Input::R1;  // the slider valueEditor_ stands for
    std::map<QObject*, Input> editsValueOf_;  // the sliders and their captions
    QAction* measureAction_ = nullptr;
    std::map<ChartCommand, QAction*> commands_;
    std::vector<QAction*> zoomActions_;  // in the order of window_texts::ZoomCommands
    QMenu* chartMenu_ = nullptr;
    MeasurePanel* panel_ = nullptr;  // made on first opening; measures only while shown
    int panelGeneration_ = -1;       // the lab's generation the panel's rows were filled at
    DependencePanel* dependencePanel_ = nullptr;  // likewise
    bool placedWithFrame_ = false;
    int zoomPercent_ = 100;
    std::unique_ptr<QStyle> zoomStyle_;
    // Each control's designed box and, where it has one of its own, font: what a zoom scales.
    std::vector<std::pair<QWidget*, QRect>> designedBoxes_;
    std::vector<std::pair<QWidget*, QFont>> designedFonts_;
    QFont designedFont_;
};

// Where a window of the given inside size goes so that it stands centred on the screen
// together with its frame: the frame's top-left corner.
QPoint CentredFrameOrigin(const QRect& screen, const QSize& size, const QMargins& frame);
