/*
 * The lab window: it builds the controls, connects their signals and, on each input, passes the
 * change to LabState and redraws from it. Most handlers follow one order: BeforeNumericWork, a
 * LabState call, then ShowRun, preceded by ShowSetting where the whole setting changed; ShowRun
 * refreshes captions, sweep buttons, chart and cursors and ends in FollowLab, which refills the
 * open panels. The measurement and dependence panels are made on first opening and kept;
 * panelGeneration_ lets FollowLab skip refilling the measurement panel when the lab's generation
 * has not moved. Links and the designed values both go through OpenLink.
 */
#include "window/tform1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QSignalBlocker>
#include <QContextMenuEvent>
#include <QLocale>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <variant>
#include <utility>

#include "window/application.h"
#include "window/chart.h"
#include "window/measure_panel.h"
#include "window/numeric_guard.h"
#include "window/outlined_label.h"
#include "window/radio_group.h"
#include "window/slider_accessible.h"
#include "window/qt_geometry.h"
#include "window/dependence_panel.h"
#include "window/texts.h"

namespace {

QLocale LocaleOf(Lang lang)
{
    // The language's code becomes a QLocale, whose decimal point the lab then uses in its numbers.
    return QLocale(QString::fromLatin1(CodeOf(lang)));
}

QPalette ButtonFaceGround(QPalette palette)
{
    // The window's ground takes the Button colour, so the form matches its button faces.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    return palette;
}

// Each slider's handler, a row for every row of Sliders and in its order.
constexpr std::pair<Input, void (TForm1::*)()> SliderHandlers[] = {
    {Input::R1, &TForm1::R1trackChange}, {Input::R3, &TForm1::R3trackChange}, {Input::L1, &TForm1::L1trackChange},
    {Input::Fi0, &TForm1::Fi0trackChange}, {Input::R2, &TForm1::R2trackChange},
};
// Evaluated at compile time by the static_assert below: the two tables must have the same count
// and each row's input must sit at the same index as in Sliders.
constexpr bool EverySliderHandled()
{
    if (std::size(SliderHandlers) != std::size(Sliders))
        return false;
    for (std::size_t i = 0; i < std::size(Sliders); ++i)
        if (SliderHandlers[i].first != Sliders[i].input)
            return false;
    return true;
}
static_assert(EverySliderHandled(), "every slider of Sliders needs its handler in SliderHandlers, in the same order");

}  // namespace

// lab_ is built before the body runs, so FormCreate can read the run, positions and language from
// it.
TForm1::TForm1(const ProgramLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      lab_(layout, LocaleOf(layout.lang).decimalPoint().toStdString())
{
    FormCreate();
}

TForm1::~TForm1()
{
    // The controls let go of a zoom's style before it goes: a widget reads its style as it dies.
    if (zoomStyle_)
        UseStyle(nullptr);
}

void TForm1::FormCreate()
{
    setObjectName(QStringLiteral("Form1"));
    setLocale(LocaleOf(language()));
    setPalette(ButtonFaceGround(palette()));
    setAutoFillBackground(true);
    // Fixed, so that a window manager offers no maximising (a double click on the title bar).
    setFixedSize(ClientWidth, ClientHeight);
    // This first placing uses whatever frame is known before showing; showEvent places the window
    // again once.
    PlaceOnScreen();

    // Controls at their designed positions first; handlers only once the run stands.
    BuildControls();
    // The chart gets the live run's three series before ShowRun asks it to redraw.
    Chart1->setSeries(&lab_.run().Series1(), &lab_.run().Series2(), &lab_.run().Series3());
    ShowRun();
    SetTabOrder();
    ConnectHandlers();
    // Recorded last, after texts and positions are in place, since later zooms scale from these
    // boxes and fonts.
    KeepDesignedPlaces();
}

void TForm1::PlaceOnScreen()
{
    // The frame is known only once a window manager has put one round the window.
    const QSize outer = size().grownBy(FrameOf(this));
    // The size including the frame is fitted into the screen's free area, not the bare client
    // size.
    move(ToQPoint(FittedOrigin(ToRect(screen()->availableGeometry()), {outer.width(), outer.height()},
                               window_texts::Origin)));
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // placedWithFrame_ makes this happen once; spontaneous shows, which come from the window
    // system such as a restore from minimised, are skipped.
    if (!placedWithFrame_ && !event->spontaneous()) {
        placedWithFrame_ = true;
        // A zero-delay timer runs after pending events, by when the frame is known.
        QTimer::singleShot(0, this, &TForm1::PlaceOnScreen);  // once the frame has come
    }
}

void TForm1::SetLanguage(Lang lang)
{
    // The same language returns early, so nothing is retranslated or run again.
    if (lang == language())
        return;
    UseQtTranslations(lang);
    setLocale(LocaleOf(lang));
    // The decimal point comes from the locale set on the line above, so setLocale must come first.
    lab_.SetLanguage(lang, locale().decimalPoint().toStdString());
    Chart1->setLanguage(lang);
    if (panel_)
        panel_->setLanguage(lang);
    if (dependencePanel_)
        dependencePanel_->setProgramLayout(Layout());
    ApplyTexts();
    // The task strip exists only once a task has been shown, and only then is retranslated.
    if (taskLine_)
        ShowTask();
    ShowRun();
}

void TForm1::NextPane()
{
    // The window first, then each visible panel in a fixed order: with the window active and only
    // the measurement panel open, F6 goes to that panel, and from there wraps back to the window.
    std::vector<QWidget*> panes{this};
    for (ToolWindow* tool : std::initializer_list<ToolWindow*>{panel_, dependencePanel_})
        if (tool && tool->isVisible())
            panes.push_back(tool);
    const auto active = std::find(panes.begin(), panes.end(), QApplication::activeWindow());
    // An active window outside this list, such as a message box, also sends the keyboard back to
    // the window.
    QWidget* next = active == panes.end() || active + 1 == panes.end() ? panes.front() : *(active + 1);
    // A panel takes the keyboard through takeKeyboard; the main window is simply activated.
    if (auto* tool = qobject_cast<ToolWindow*>(next))
        tool->takeKeyboard();
    else
        next->activateWindow();
}

void TForm1::ConnectHandlers()
{
    // A slider absent from sliders_ gets no connection.
    for (const auto& [input, handler] : SliderHandlers)
        if (const auto slider = sliders_.find(input); slider != sliders_.end())
            connect(slider->second, &QSlider::valueChanged, this, handler);
    connect(CFGroup, &RadioGroup::itemClicked, this, &TForm1::CFGroupClick);
    connect(ImaxGroup, &RadioGroup::itemClicked, this, &TForm1::ImaxGroupClick);
    connect(ShrinkButton, &QToolButton::clicked, this, &TForm1::ShrinkButtonClick);
    connect(GrowButton, &QToolButton::clicked, this, &TForm1::GrowButtonClick);
    connect(Chart1, &Chart::clickSeries, this, &TForm1::Chart1ClickSeries);
    connect(Chart1, &Chart::clickPinned, this, &TForm1::Chart1ClickPinned);
    connect(Chart1, &Chart::cursorReadout, this, &TForm1::Chart1CursorReadout);
    connect(Chart1, &Chart::cursorsChanged, this, &TForm1::Chart1CursorsChanged);
    connect(Chart1, &Chart::cursorBPut, this, &TForm1::Chart1CursorBPut);
    connect(Chart1, &Chart::audioUnavailable, this, &TForm1::NoSoundOutput);
    connect(Chart1, &Chart::contextRequested, this, &TForm1::Chart1ContextPopup);
    // Opened by the key or the menu, a panel takes the keyboard; opened by a link, it does not.
    const ChartCommandHandler handlers[] = {
        {ChartCommand::Measurements, [this](bool open) {
             MeasurementsToggle(open);
             // MeasurementsToggle(true) has made panel_ by now, so it is never null here.
             if (open)
                 panel_->takeKeyboard();
         }},
        {ChartCommand::Dependence, [this](bool open) {
             DependenceToggle(open);
             if (open)
                 dependencePanel_->takeKeyboard();
         }},
        {ChartCommand::Pin, [this](bool) { PinRun(); }},
        {ChartCommand::Unpin, [this](bool) { UnpinRun(); }},
        {ChartCommand::CopyImage, [this](bool) { CopyChart(); }},
        {ChartCommand::CopyLink, [this](bool) { CopyLink(); }},
        {ChartCommand::PasteLink, [this](bool) { PasteLink(); }},
        {ChartCommand::DesignedValues, [this](bool) { DesignedValues(); }},
        {ChartCommand::ContrastLines, [this](bool on) { ContrastLinesToggle(on); }, true},
        {ChartCommand::WideRanges, [this](bool on) { SetWideRanges(on); }},
    };
    ConnectChartCommands(commands_, handlers, [this](ChartCommand c) { SaveExport(c); }, this);
    // The Menu key arrives as a context menu event; Shift+F10, which does not, as a shortcut.
    connect(new QShortcut(Qt::SHIFT | Qt::Key_F10, this), &QShortcut::activated, this, &TForm1::PopUpChartMenu);
}

void TForm1::SetWideRanges(bool on)
{
    BeforeNumericWork();
    lab_.SetWideRanges(on);
    ShowSetting();
    ShowRun();
}

void TForm1::ShowSetting()
{
    const Positions& p = lab_.positions();
    // The action's check follows the lab rather than its own toggle, which matters when a link
    // changes the ranges.
    commands_.at(ChartCommand::WideRanges)->setChecked(p.wide);
    for (const auto& [input, slider] : sliders_) {
        const SliderParam& s = SliderOf(input);
        // Blocked so that setRange and setValue fire no valueChanged, which would run TrackChange
        // and the lab again mid-update.
        const QSignalBlocker quiet(slider);
        // The range is set before the value so the new position is not clipped by the old range: a
        // position of 800 set under an old maximum of 500 would come out as 500.
        slider->setRange(s.minimum, s.Maximum(p.wide));
        slider->setValue(p.*s.position);
        // What a screen reader reads as the slider's least value.
        slider->setProperty(WideRangesProperty, p.wide);
    }
    CFGroup->item(p.CF)->setChecked(true);
    ImaxGroup->item(lab_.imax())->setChecked(true);
    // The chart's left scale follows the current-scale choice, which indexes ImaxValues.
    Chart1->setLeftMaximum(ImaxValues[lab_.imax()]);
}

void TForm1::ShowRun()
{
    for (const auto& [label, text] : captions_) {
        // Each label is paired with a pointer to one string member of the run's Captions.
        label->setText(QString::fromStdString(lab_.run().captions().*text));
        // adjustSize lets the label grow or shrink to its new text.
        label->adjustSize();
    }
    ShrinkButton->setEnabled(lab_.run().ShrinkEnabled());
    GrowButton->setEnabled(lab_.run().GrowEnabled());
    Chart1->dataChanged();
    lab_.SetCursors(Chart1->cursors());  // kept within the new run by the chart
    DescribeCursor();
    FollowLab();
}

void TForm1::FollowLab()
{
    // Each open panel filled again only where what it shows changed since.
    if (panel_ && panel_->isVisible() && panelGeneration_ != lab_.generation())
        UpdatePanel();
    if (dependencePanel_ && dependencePanel_->isVisible()) {
        // The dependence panel is handed the lab's state on every call; no generation check is
        // made for it here.
        dependencePanel_->setHeldBack(lab_.held());
        dependencePanel_->setBase(lab_.positions(), lab_.settingGeneration());
    }
}

PanelContent TForm1::CurrentPanelContent() const
{
    BeforeNumericWork();
    return lab_.PanelContentNow();
}

void TForm1::UpdatePanel()
{
    PanelContent c = CurrentPanelContent();
    panel_->setRows(c.heading, std::move(c.rows), std::move(c.columns));
    // The generation is recorded so FollowLab skips this panel until the lab changes again.
    panelGeneration_ = lab_.generation();
}

Report TForm1::CurrentReport() const
{
    BeforeNumericWork();
    // The report is dated today in ISO form, year-month-day.
    return lab_.ReportOn(QDate::currentDate().toString(Qt::ISODate).toStdString());
}

void TForm1::MeasurementsToggle(bool open)
{
    // Closing only puts the panel away; the object is kept for the next opening.
    if (!open) {
        if (panel_)
            panel_->putAway();
        return;
    }
    if (!panel_) {
        panel_ = new MeasurePanel(QString::fromStdString(Layout().programName), Layout().lang, this);
        panel_->addAction(measureAction_);  // F2 closes it from there too
        // The action's check follows the panel's visibility, so closing the panel by its own means
        // unchecks the command.
        connect(panel_, &MeasurePanel::visibilityChanged, measureAction_, &QAction::setChecked);
        connect(panel_, &MeasurePanel::predictionEdited, this, &TForm1::PredictionEdited);
        connect(panel_, &MeasurePanel::revealClicked, this, &TForm1::Reveal);
    }
    UpdatePanel();
    panel_->show();
}

void TForm1::DependenceToggle(bool open)
{
    QAction* action = commands_.at(ChartCommand::Dependence);
    if (!open) {
        if (dependencePanel_)
            dependencePanel_->putAway();
        // The lab is told no dependence view is shown, so later links leave it out.
        action->setChecked(false);
        lab_.SetDependenceShown(std::nullopt);
        return;
    }
    if (!dependencePanel_) {
        dependencePanel_ = new DependencePanel(Layout(), this);
        dependencePanel_->addAction(action);  // its key closes it from there too
        // A link copied while it is open opens it again.
        connect(dependencePanel_, &DependencePanel::choiceChanged, this,
                [this] { lab_.SetDependenceShown(LinkDependence{dependencePanel_->parameter(), dependencePanel_->figure()}); });
        connect(dependencePanel_, &DependencePanel::exportRequested, this, &TForm1::SaveDependenceExport);
        connect(dependencePanel_->chart(), &DependenceChart::audioUnavailable, this, &TForm1::NoSoundOutput);
        // Closing the panel by its own means runs the same close path, so the action and the lab
        // follow.
        connect(dependencePanel_, &DependencePanel::visibilityChanged, this, [this](bool visible) {
            if (!visible)
                DependenceToggle(false);
        });
    }
    dependencePanel_->setHeldBack(lab_.held());
    dependencePanel_->setBase(lab_.positions(), lab_.settingGeneration());
    // The lab records the panel's current parameter and figure, as the choiceChanged handler does
    // on later changes.
    lab_.SetDependenceShown(LinkDependence{dependencePanel_->parameter(), dependencePanel_->figure()});
    dependencePanel_->show();
    action->setChecked(true);
}

void TForm1::Chart1ContextPopup(const QPoint& globalPos)
{
    chartMenu_->popup(globalPos);
}

void TForm1::PopUpChartMenu()
{
    // The menu opens at the plot's top-left corner, scaled by the chart's zoom before it is mapped
    // to the screen.
    Chart1ContextPopup(Chart1->mapToGlobal(Chart1->plotRect().topLeft() * Chart1->zoom()));
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    // The chart takes no focus, so the Menu key reaches the window from whichever control
    // has it; a right press elsewhere than the chart opens nothing.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        // An ignored event passes on to the parent.
        event->ignore();
        return;
    }
    PopUpChartMenu();
}

void TForm1::TrackChange(Input input)
{
    QSlider* slider = sliders_.at(input);
    // A position outside the SliderParam's limits is moved into them; with a lower limit of 5, a
    // drag to 2 sets 5, and the repeated call passes straight through to the lab.
    const int kept = SliderOf(input).Clamp(slider->value(), lab_.wide());
    if (kept != slider->value()) {
        slider->setValue(kept);  // notifies again, and that call runs with the kept position
        return;
    }
    BeforeNumericWork();
    lab_.SetPosition(input, kept);
    ShowRun();
}

// Each slider needs a handler of its own to stand in the SliderHandlers table of member pointers.
void TForm1::R1trackChange() { TrackChange(Input::R1); }
void TForm1::R2trackChange() { TrackChange(Input::R2); }
void TForm1::Fi0trackChange() { TrackChange(Input::Fi0); }
void TForm1::R3trackChange() { TrackChange(Input::R3); }
void TForm1::L1trackChange() { TrackChange(Input::L1); }

void TForm1::CFGroupClick()
{
    BeforeNumericWork();
    lab_.SetCapacitor(CFGroup->itemIndex());
    ShowRun();
}

void TForm1::ImaxGroupClick()
{
    // Only the chart's scale depends on this choice, so the lab is not run again and neither
    // BeforeNumericWork nor ShowRun is called.
    lab_.SetImax(ImaxGroup->itemIndex());
    Chart1->setLeftMaximum(ImaxValues[lab_.imax()]);
}

void TForm1::ShrinkButtonClick()
{
    BeforeNumericWork();
    // -1 narrows the sweep and +1 widens it; ShowRun then updates the buttons' enabled state from
    // the run.
    lab_.Sweep(-1);
    ShowRun();
}

void TForm1::GrowButtonClick()
{
    BeforeNumericWork();
    lab_.Sweep(+1);
    ShowRun();
}

void TForm1::PinRun()
{
    BeforeNumericWork();
    lab_.Pin();
    ShowPinned();
}

void TForm1::UnpinRun()
{
    lab_.Unpin();
    ShowPinned();
}

void TForm1::ShowPinned()
{
    // With nothing pinned, an empty ChartSeries clears the pinned curves and Unpin is disabled.
    const Run* r = lab_.pinned() ? &lab_.pinned()->run() : nullptr;
    Chart1->setPinned(r ? ChartSeries{&r->Series1(), &r->Series2(), &r->Series3()} : ChartSeries{});
    commands_.at(ChartCommand::Unpin)->setEnabled(r != nullptr);
    FollowLab();
}

void TForm1::Chart1ClickSeries(int series, int index)
{
    const Run& run = lab_.run();
    // series must be 0, 1 or 2, since it indexes this three-entry array.
    const SampleSeries* hit[] = {&run.Series1(), &run.Series2(), &run.Series3()};
    const std::string text = ReadoutText(run, *hit[series], static_cast<std::size_t>(index));
    showMessage_(this, QString::fromStdString(Layout().programName), QString::fromStdString(text));
}

void TForm1::Chart1ClickPinned(int, int index)
{
    // Like the live readout, it gives all three values at the time pressed.
    const std::string text = PinnedReadoutText(lab_.pinned()->run(), static_cast<std::size_t>(index));
    showMessage_(this, QString::fromStdString(Layout().programName), QString::fromStdString(text));
}

void TForm1::Chart1CursorReadout(int index)
{
    // The cursor's readout is that of the first series at the cursor's index.
    Chart1ClickSeries(0, index);
}

void TForm1::Chart1CursorsChanged()
{
    lab_.SetCursors(Chart1->cursors());
    DescribeCursor();
    FollowLab();
}

void TForm1::NoSoundOutput()
{
    showError_(this, QString::fromStdString(Layout().programName), QText(language(), Msg::NoSoundOutput));
}

void TForm1::Chart1CursorBPut()
{
    MeasurementsToggle(true);  // B is put to read the differences, which the panel shows
}

void TForm1::DescribeCursor()
{
    // An empty text is given when the chart shows no cursor.
    Chart1->setCursorPoint(Chart1->cursorShown() ? QString::fromStdString(CursorText(lab_.run(), Chart1->cursors().a))
                                                 : QString());
}

void TForm1::ContrastLinesToggle(bool on)
{
    Chart1->setContrastLines(on);
    const QColor ground = palette().color(QPalette::Window), ink = palette().color(QPalette::WindowText);
    for (const auto& [label, curve] : annotations_) {
        // The mask drops the ground's alpha byte so only the RGB parts are compared; an invalid
        // QColor gives the label no edge, so edges appear only with contrast lines on and a curve
        // colour below MinCurveContrast against the ground.
        const unsigned colour = SeriesColours[static_cast<int>(curve)];
        label->setEdge(on && ContrastRatio(colour, ground.rgb() & 0xffffff) < MinCurveContrast ? ink : QColor());
    }
}

void TForm1::CopyLink()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(lab_.LinkText()));
}

void TForm1::PasteLink()
{
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    // An empty clipboard is refused with the LinkNone reason, as a refused link would be.
    if (text.isEmpty()) {
        showError_(this, QString::fromStdString(Layout().programName),
                   QString::fromStdString(Text(language(), Msg::LinkRefused, {Text(language(), Msg::LinkNone)})));
        return;
    }
    OpenLink(text.toStdString());
}

void TForm1::PredictionEdited(const QString& key, const QString& text)
{
    // After the reveal the field is closed; a change that slipped through is put back.
    if (!lab_.Predict(key.toStdString(), text.toStdString()))
        UpdatePanel();
}

void TForm1::Reveal()
{
    // After the reveal, the panel and the dependence panel both show the figures no longer held
    // back.
    lab_.Reveal();
    UpdatePanel();
    if (dependencePanel_)
        dependencePanel_->setHeldBack(lab_.held());
}

void TForm1::DesignedValues()
{
    // A link with nothing after "#" names no setting, which opens the designed values.
    OpenLink("#");
}

bool TForm1::OpenLink(const std::string& text)
{
    BeforeNumericWork();
    // A refused link shows the reason and returns before any control or lab state is touched here.
    if (const std::optional<std::string> refused = lab_.OpenLink(text)) {
        showError_(this, QString::fromStdString(Layout().programName), QString::fromStdString(*refused));
        return false;
    }
    // The controls set quietly: the lab has run the whole setting once.
    ShowSetting();
    // The language comes after ShowSetting; SetLanguage runs the run again only when the language
    // differs.
    if (const std::optional<Lang> lang = lab_.link().lang)
        SetLanguage(*lang);
    ShowTask();
    ShowRun();
    // Predictions are typed in the panel, so a link that asks for them opens it.
    if (!lab_.held().keys.empty())
        MeasurementsToggle(true);
    // A link that names no view leaves an open one open.
    if (const std::optional<LinkDependence> dependence = lab_.link().dependence) {
        DependenceToggle(true);
        // DependenceToggle(true) has made the panel, so choose can be called on it.
        dependencePanel_->choose(dependence->parameter, dependence->figure);
    } else if (dependencePanel_ && dependencePanel_->isVisible()) {
        // With no view in the link, the open panel's choice is recorded in the lab again.
        lab_.SetDependenceShown(LinkDependence{dependencePanel_->parameter(), dependencePanel_->figure()});
    }
    return true;
}
