#include "window/tform1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFileDialog>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QActionGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <utility>

#include "run/csv.h"
#include "run/netlist.h"
#include "window/application.h"
#include "window/chart.h"
#include "window/measure_panel.h"
#include "window/numeric_guard.h"
#include "window/outlined_label.h"
#include "window/radio_group.h"
#include "window/report_pdf.h"
#include "window/slider_accessible.h"
#include "window/save_failure.h"
#include "window/qt_geometry.h"
#include "window/schematic.h"
#include "window/dependence_panel.h"
#include "window/texts.h"

namespace {

QStringList Items(int count, std::string (*text)(int))
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString::fromStdString(text(i));
    return items;
}

QPalette ButtonFaceGround(QPalette palette)
{
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    return palette;
}

// Each slider's handler, a row for every row of Sliders and in its order.
constexpr std::pair<Input, void (TForm1::*)()> SliderHandlers[] = {
    {Input::R1, &TForm1::R1trackChange}, {Input::R3, &TForm1::R3trackChange}, {Input::L1, &TForm1::L1trackChange},
    {Input::Fi0, &TForm1::Fi0trackChange}, {Input::R2, &TForm1::R2trackChange},
};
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

TForm1::TForm1(const ProgramLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      layout_(&layout)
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
    setLocale(QLocale(QString::fromLatin1(CodeOf(layout_->lang))));
    setPalette(ButtonFaceGround(palette()));
    setAutoFillBackground(true);
    // Fixed, so that a window manager offers no maximising (a double click on the title bar).
    setFixedSize(ClientWidth, ClientHeight);
    PlaceOnScreen();

    // Controls at their designed positions first; handlers only once the run stands.
    BuildControls();
    Model = MakeModel(layout_->circuit);
    run_ = std::make_unique<Run>(*Model, layout_->lang, locale().decimalPoint().toStdString());
    run_->StartUp(CurrentPositions());
    Chart1->setSeries(&run_->Series1(), &run_->Series2(), &run_->Series3());
    ShowRun();
    SetTabOrder();
    ConnectHandlers();
    KeepDesignedPlaces();
}

void TForm1::PlaceOnScreen()
{
    // The frame is known only once a window manager has put one round the window.
    const QSize outer = size().grownBy(FrameOf(this));
    move(ToQPoint(FittedOrigin(ToRect(screen()->availableGeometry()), {outer.width(), outer.height()},
                               window_texts::Origin)));
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!placedWithFrame_ && !event->spontaneous()) {
        placedWithFrame_ = true;
        QTimer::singleShot(0, this, &TForm1::PlaceOnScreen);  // once the frame has come
    }
}

void TForm1::BuildControls()
{
    const ProgramLayout& l = *layout_;

    Chart1 = new Chart(this);
    Chart1->setLeftMaxima(ImaxValues);
    Chart1->setGeometry(ToQRect(l.chart));
    Chart1->setLanguage(l.lang);

    ImaxGroup = new RadioGroup(QString(), Items(ImaxValues.size(), ImaxItemText),
                               ImaxValues.size(), 0, this);
    ImaxGroup->setObjectName(QStringLiteral("ImaxGroup"));
    ImaxGroup->setGeometry(ToQRect(l.imaxGroup));

    auto* group = sweepGroup_ = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(ToQRect(l.groupBox1));
    const auto arrow = [group](const char* name, const char* utf8Text, const char* key, const Rect& place) {
        const QString text = QString::fromUtf8(utf8Text);
        const QRect box = ToQRect(place);
        auto* b = new QToolButton(group);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        const QKeySequence sequence(QString::fromLatin1(key));
        b->setShortcut(sequence);
        b->setGeometry(box);
        b->setFocusPolicy(Qt::NoFocus);
        // The arrow keeps a pixel clear of the bevel, whatever face stands in for the font.
        const int room = box.width() - 2 * (b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + 1);
        QFont font = b->font();
        font.setPixelSize(QFontInfo(font).pixelSize());
        while (font.pixelSize() > 1 && QFontMetrics(font).horizontalAdvance(text) > room)
            font.setPixelSize(font.pixelSize() - 1);
        b->setFont(font);
        return b;
    };
    ShrinkButton = arrow("ShrinkButton", window_texts::ShrinkText, window_texts::ShrinkKey, l.shrinkButton);
    GrowButton = arrow("GrowButton", window_texts::GrowText, window_texts::GrowKey, l.growButton);

    for (const SliderPlace& place : l.sliders) {
        const SliderParam& param = SliderOf(place.input);
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(QLatin1String(param.name));
        s->setGeometry(ToQRect(place.box));
        s->setRange(param.minimum, param.maximum);
        s->setValue(param.designed);
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(param.tickInterval);
        s->setSingleStep(1);
        s->setPageStep(2);
        sliders_[place.input] = s;
    }
    // Created after the sliders, so that each lies over the slider it names.
    for (const FixedText& t : l.sliderTexts)
        sliderTexts_.push_back(AddFixedText(t));

    CFGroup = new RadioGroup(QString(), Items(CValues.size(), CFItemText),
                             window_texts::CFColumns, CFDesignedItem, this);
    CFGroup->setObjectName(QStringLiteral("CFGroup"));
    CFGroup->setGeometry(ToQRect(l.cfGroup));

    picture_ = new SchematicView(l.schematic, this);
    picture_->setGeometry(ToQRect(l.image1));
    for (const Annotation& a : l.annotations) {
        OutlinedLabel* label = AddFixedText(a.text);
        annotations_.emplace_back(label, a.curve);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(SeriesColours[static_cast<int>(a.curve)]));
        label->setPalette(pal);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }

    for (const CaptionPlace& c : l.captions) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(c.name));
        label->move(ToQPoint(c.at));
        label->setAutoFillBackground(!c.transparent);
        captions_.emplace_back(label, c.text);
        for (const SliderPlace& place : l.sliders)
            if (SliderOf(place.input).caption == c.text)
                editsValueOf_[label] = place.input;
    }
    for (const auto& [input, slider] : sliders_)
        editsValueOf_[slider] = input;
    for (const auto& [object, input] : editsValueOf_)
        object->installEventFilter(this);

    BuildChartMenu();
    BuildLanguageMenu();
    auto* nextPane = new QAction(this);
    nextPane->setShortcut(Qt::Key_F6);
    addAction(nextPane);
    connect(nextPane, &QAction::triggered, this, &TForm1::NextPane);
    ApplyTexts();
}

void TForm1::ApplyTexts()
{
    const ProgramLayout& l = *layout_;
    const Lang lang = l.lang;
    setWindowTitle(QText(lang, Msg::Title));
    Chart1->setAccessibleName(QText(lang, Msg::ChartName));
    Chart1->setToolTip(QText(lang, Msg::ChartTip) + QLatin1Char('\n') + QText(lang, Msg::AudioTraceKeys));
    ImaxGroup->setTitle(QString::fromStdString(l.imaxTitle));
    sweepGroup_->setTitle(QText(lang, Msg::SweepTitle));
    for (const auto& [button, spoken] : {std::pair{ShrinkButton, Msg::ShrinkName}, std::pair{GrowButton, Msg::GrowName}}) {
        button->setAccessibleName(QText(lang, spoken));
        // The key in the tooltip and the description as Qt writes key sequences, alike in
        // every language ("Ctrl+Left"), as the designed tooltips have it.
        const QString keyText = button->shortcut().toString(QKeySequence::PortableText);
        button->setToolTip(QText(lang, spoken) + " (" + keyText + ")");
        button->setAccessibleDescription(keyText);
    }
    for (const SliderPlace& place : l.sliders)
        sliders_.at(place.input)->setAccessibleName(QString::fromStdString(place.accessibleName));
    for (std::size_t i = 0; i < sliderTexts_.size(); ++i)
        sliderTexts_[i]->setText(QString::fromStdString(l.sliderTexts[i].text));
    CFGroup->setTitle(QText(lang, Msg::CFTitle));
    picture_->setSchematic(l.schematic);
    picture_->setAccessibleName(QText(lang, Msg::DiagramName));
    for (std::size_t i = 0; i < annotations_.size(); ++i)
        annotations_[i].first->setText(QString::fromStdString(l.annotations[i].text.text));
    for (const ChartCommandRow& row : ChartCommands)
        commands_.at(row.command)->setText(QText(lang, row.text));
    for (std::size_t i = 0; i < zoomActions_.size(); ++i)
        zoomActions_[i]->setText(QText(lang, window_texts::ZoomCommands[i].text));
    languageActions_[static_cast<int>(lang)]->setChecked(true);
}

void TForm1::BuildLanguageMenu()
{
    // Named alike in every language, and each language in itself, so that it is found by
    // someone who reads none of the window's present texts.
    chartMenu_->addSeparator();
    languageMenu_ = chartMenu_->addMenu(QText(Lang::Ru, Msg::LanguageMenu));
    auto* group = new QActionGroup(this);
    for (int l = 0; l < LanguageCount; ++l) {
        const Lang lang = static_cast<Lang>(l);
        QAction* action = languageMenu_->addAction(QText(lang, Msg::LanguageName));
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, lang] { SetLanguage(lang); });
        languageActions_.push_back(action);
    }
}

void TForm1::SetLanguage(Lang lang)
{
    if (lang == layout_->lang)
        return;
    layout_ = &layout_->inLanguage(lang);
    link_.lang = lang;  // a link copied from now on opens in it
    UseQtTranslations(lang);
    setLocale(QLocale(QString::fromLatin1(CodeOf(lang))));
    const std::string decimal = locale().decimalPoint().toStdString();
    run_->SetLanguage(lang, decimal, CurrentPositions());
    if (pinned_)
        pinned_->SetLanguage(lang, decimal);
    Chart1->setLanguage(lang);
    if (panel_)
        panel_->setLanguage(lang);
    if (dependencePanel_)
        dependencePanel_->setProgramLayout(*layout_);
    ApplyTexts();
    if (taskLine_)
        ShowTask();
    ShowRun();
}

void TForm1::NextPane()
{
    std::vector<QWidget*> panes{this};
    for (ToolWindow* tool : std::initializer_list<ToolWindow*>{panel_, dependencePanel_})
        if (tool && tool->isVisible())
            panes.push_back(tool);
    const auto active = std::find(panes.begin(), panes.end(), QApplication::activeWindow());
    QWidget* next = active == panes.end() || active + 1 == panes.end() ? panes.front() : *(active + 1);
    if (auto* tool = qobject_cast<ToolWindow*>(next))
        tool->takeKeyboard();
    else
        next->activateWindow();
}

void TForm1::StepZoom(int direction)
{
    const auto& steps = window_texts::ZoomSteps;
    const auto at = std::find(steps.begin(), steps.end(), zoomPercent_);
    const auto next = at + direction;
    if (at != steps.end() && next >= steps.begin() && next < steps.end())
        SetZoom(*next);
}

void TForm1::SetZoom(int percent)
{
    if (percent == zoomPercent_)
        return;
    zoomPercent_ = percent;
    const double zoom = percent / 100.0;
    // A new style first, so that the old one is let go only once no control uses it.
    std::unique_ptr<QStyle> style;
    if (percent != 100)
        style.reset(NewWindowStyle(zoom));
    setFont(ZoomedFont(designedFont_));
    for (const auto& [w, font] : designedFonts_)
        w->setFont(ZoomedFont(font));
    // Styles before boxes: a radio group places its items by their sizes as it is resized.
    UseStyle(style.get());
    zoomStyle_ = std::move(style);
    Chart1->setZoom(zoom);
    PlaceControls();
    EnableZoomCommands();
}

void TForm1::EnableZoomCommands()
{
    const auto& steps = window_texts::ZoomSteps;
    for (std::size_t i = 0; i < zoomActions_.size(); ++i) {
        const int step = window_texts::ZoomCommands[i].step;
        zoomActions_[i]->setEnabled(step > 0 ? zoomPercent_ < steps.back() : zoomPercent_ > steps.front());
    }
}

void TForm1::KeepDesignedPlaces()
{
    designedFont_ = font();
    // A radio group places its own items.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->isWindow() || qobject_cast<RadioGroup*>(w->parentWidget()))
            continue;
        designedBoxes_.emplace_back(w, w->geometry());
        if (w->testAttribute(Qt::WA_SetFont))
            designedFonts_.emplace_back(w, w->font());
    }
}

QFont TForm1::ZoomedFont(QFont f) const
{
    if (zoomPercent_ == 100)
        return f;
    // Rounded down, so that no text outgrows the box it was laid out in.
    f.setPixelSize(static_cast<int>((f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize()) * zoomPercent_ / 100.0));
    return f;
}

void TForm1::PlaceControls()
{
    const double zoom = zoomPercent_ / 100.0;
    const auto scaled = [zoom](int v) { return static_cast<int>(std::lround(v * zoom)); };
    // A task stands in a strip of its own above the window as designed, which moves down whole.
    int top = 0;
    if (taskLine_ && !taskLine_->isHidden()) {
        taskLine_->setFont(ZoomedFont(designedFont_));
        top = taskLine_->heightForWidth(scaled(ClientWidth));
        taskLine_->setGeometry(0, 0, scaled(ClientWidth), top);
    }
    for (const auto& [w, box] : designedBoxes_) {
        const int down = w->parentWidget() == this ? top : 0;  // a group's buttons move with it
        w->setGeometry(scaled(box.x()), down + scaled(box.y()), scaled(box.right() + 1) - scaled(box.x()),
                       scaled(box.bottom() + 1) - scaled(box.y()));
    }
    for (std::size_t i = 0; i < captions_.size(); ++i) {
        captions_[i].first->move(scaled(layout_->captions[i].at.x), top + scaled(layout_->captions[i].at.y));
        captions_[i].first->adjustSize();
    }
    setFixedSize(scaled(ClientWidth), top + scaled(ClientHeight));
    PlaceOnScreen();
}

void TForm1::ShowTask()
{
    const bool shown = !link_.task.empty();
    if (!taskLine_ && !shown)
        return;
    if (!taskLine_) {
        taskLine_ = new QLabel(this);
        taskLine_->setObjectName(QStringLiteral("TaskLine"));
        // Plain text: a link's task is anyone's text and is never read as markup.
        taskLine_->setTextFormat(Qt::PlainText);
        taskLine_->setWordWrap(true);
        taskLine_->setMargin(6);
        taskLine_->setFrameShape(QFrame::StyledPanel);
        taskLine_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        taskLine_->setFocusPolicy(Qt::NoFocus);
    }
    taskLine_->setText(QString::fromStdString(Text(language(), Msg::TaskLine, {link_.task})));
    taskLine_->setAccessibleName(taskLine_->text());
    // Spoken with the window's name as it takes the keyboard, before any control.
    setAccessibleDescription(shown ? taskLine_->text() : QString());
    taskLine_->setVisible(shown);
    PlaceControls();
}

void TForm1::UseStyle(QStyle* style)
{
    // The chart scales itself; null is the application's style.
    for (const auto& [w, box] : designedBoxes_)
        if (w != Chart1)
            w->setStyle(style);
    for (RadioGroup* group : {ImaxGroup, CFGroup})
        for (int i = 0; i < group->count(); ++i)
            group->item(i)->setStyle(style);
}

void TForm1::BuildChartMenu()
{
    chartMenu_ = new QMenu(this);
    for (const ChartCommandRow& row : ChartCommands) {
        auto* action = new QAction(this);
        action->setCheckable(row.checkable);
        if (*row.key)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
        addAction(action);  // the keys work wherever the window has the keyboard
        if (row.separatorBefore)
            chartMenu_->addSeparator();
        chartMenu_->addAction(action);
        commands_[row.command] = action;
    }
    // The projector's zoom with the contrast lines, on the window's keys.
    for (const window_texts::ZoomCommandRow& row : window_texts::ZoomCommands) {
        auto* action = new QAction(this);
        QList<QKeySequence> keys;
        for (const char* key : row.keys)
            if (*key)
                keys << QKeySequence(QString::fromLatin1(key));
        action->setShortcuts(keys);
        addAction(action);
        chartMenu_->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, step = row.step] { step ? StepZoom(step) : SetZoom(window_texts::ZoomSteps.front()); });
        zoomActions_.push_back(action);
    }
    EnableZoomCommands();
    measureAction_ = commands_.at(ChartCommand::Measurements);
    commands_.at(ChartCommand::Unpin)->setEnabled(false);
}

OutlinedLabel* TForm1::AddFixedText(const FixedText& t)
{
    auto* label = new OutlinedLabel(QString::fromStdString(t.text), this);
    label->setObjectName(QLatin1String(t.name));
    label->setGeometry(ToQRect(t.box));
    label->setAutoFillBackground(true);
    return label;
}

void TForm1::SetTabOrder()
{
    // ImaxGroup, R1track, Fi0track, R2track, CFGroup, then the choke program's R3track and L1track.
    std::vector<QWidget*> chain;
    for (int i = 0; i < ImaxGroup->count(); ++i)
        chain.push_back(ImaxGroup->item(i));
    for (const Input input : {Input::R1, Input::Fi0, Input::R2})
        chain.push_back(sliders_.at(input));
    for (int i = 0; i < CFGroup->count(); ++i)
        chain.push_back(CFGroup->item(i));
    for (const Input input : {Input::R3, Input::L1})
        if (sliders_.count(input))
            chain.push_back(sliders_.at(input));
    chain.push_back(Chart1);  // last: the cursor is for when the controls are set
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The window opens with the keyboard on the current scale, as it always has; left to Qt,
    // the chart, made first so that it lies under the rest, would take it.
    chain.front()->setFocus();
}

void TForm1::ConnectHandlers()
{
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
        {ChartCommand::WideRanges, [this](bool on) {
             SetWideRanges(on);
             Rerun();
         }, true},
    };
    ConnectChartCommands(commands_, handlers, [this](ChartCommand c) { SaveExport(c); }, this);
    // The Menu key arrives as a context menu event; Shift+F10, which does not, as a shortcut.
    connect(new QShortcut(Qt::SHIFT | Qt::Key_F10, this), &QShortcut::activated, this, &TForm1::PopUpChartMenu);
}

Positions TForm1::CurrentPositions() const
{
    Positions p{.circuit = layout_->circuit, .CF = CFGroup->itemIndex(), .wide = wide_};
    for (const auto& [input, slider] : sliders_)
        p.*SliderOf(input).position = slider->value();
    return p;
}

void TForm1::SetWideRanges(bool on)
{
    wide_ = on;
    {
        const QSignalBlocker quiet(commands_.at(ChartCommand::WideRanges));
        commands_.at(ChartCommand::WideRanges)->setChecked(on);
    }
    for (const auto& [input, slider] : sliders_) {
        const SliderParam& s = SliderOf(input);
        const QSignalBlocker quiet(slider);
        slider->setRange(s.minimum, s.Maximum(on));
        slider->setValue(s.Clamp(slider->value(), on));
        // What a screen reader reads as the slider's least value.
        slider->setProperty(WideRangesProperty, on);
    }
}

void TForm1::Rerun()
{
    held_.revealed = false;  // a new setting's figures are held back again
    BeforeNumericWork();
    run_->Restart(CurrentPositions());
    ShowRun();
}

void TForm1::ShowRun()
{
    for (const auto& [label, text] : captions_) {
        label->setText(QString::fromStdString(run_->captions().*text));
        label->adjustSize();
    }
    ShrinkButton->setEnabled(run_->ShrinkEnabled());
    GrowButton->setEnabled(run_->GrowEnabled());
    Chart1->dataChanged();
    DescribeCursor();
    if (panel_ && panel_->isVisible())
        UpdatePanel();
    if (dependencePanel_ && dependencePanel_->isVisible()) {
        dependencePanel_->setHeldBack(held_);
        dependencePanel_->setBase(CurrentPositions());
    }
}

PanelContent TForm1::CurrentPanelContent() const
{
    BeforeNumericWork();
    return PanelContentOf(*run_, Measure(CurrentPositions()), pinned_.get(), Chart1->cursors(), &held_);
}

void TForm1::UpdatePanel()
{
    PanelContent c = CurrentPanelContent();
    panel_->setRows(c.heading, std::move(c.rows), std::move(c.columns));
}

Report TForm1::CurrentReport() const
{
    return ReportOf(language(), layout_->programName, link_.task,
                    QDate::currentDate().toString(Qt::ISODate).toStdString(), CurrentPanelContent(),
                    locale().decimalPoint().toStdString());
}

void TForm1::MeasurementsToggle(bool open)
{
    if (!open) {
        if (panel_)
            panel_->putAway();
        return;
    }
    if (!panel_) {
        panel_ = new MeasurePanel(QString::fromStdString(layout_->programName), layout_->lang, this);
        panel_->addAction(measureAction_);  // F2 closes it from there too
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
        action->setChecked(false);
        link_.dependence.reset();
        return;
    }
    if (!dependencePanel_) {
        dependencePanel_ = new DependencePanel(*layout_, this);
        dependencePanel_->addAction(action);  // its key closes it from there too
        // A link copied while it is open opens it again.
        connect(dependencePanel_, &DependencePanel::choiceChanged, this,
                [this] { link_.dependence = LinkDependence{dependencePanel_->parameter(), dependencePanel_->figure()}; });
        connect(dependencePanel_, &DependencePanel::exportRequested, this, &TForm1::SaveDependenceExport);
        connect(dependencePanel_->chart(), &DependenceChart::audioUnavailable, this, &TForm1::NoSoundOutput);
        connect(dependencePanel_, &DependencePanel::visibilityChanged, this, [this](bool visible) {
            if (!visible)
                DependenceToggle(false);
        });
    }
    dependencePanel_->setHeldBack(held_);
    dependencePanel_->setBase(CurrentPositions());
    link_.dependence = LinkDependence{dependencePanel_->parameter(), dependencePanel_->figure()};
    dependencePanel_->show();
    action->setChecked(true);
}

void TForm1::Chart1ContextPopup(const QPoint& globalPos)
{
    chartMenu_->popup(globalPos);
}

void TForm1::PopUpChartMenu()
{
    Chart1ContextPopup(Chart1->mapToGlobal(Chart1->plotRect().topLeft() * Chart1->zoom()));
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    // The chart takes no focus, so the Menu key reaches the window from whichever control
    // has it; a right press elsewhere than the chart opens nothing.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    PopUpChartMenu();
}

void TForm1::TrackChange(Input input)
{
    QSlider* slider = sliders_.at(input);
    const int kept = SliderOf(input).Clamp(slider->value(), wide_);
    if (kept != slider->value()) {
        slider->setValue(kept);  // notifies again, and that call runs with the kept position
        return;
    }
    Rerun();
}

void TForm1::R1trackChange() { TrackChange(Input::R1); }
void TForm1::R2trackChange() { TrackChange(Input::R2); }
void TForm1::Fi0trackChange() { TrackChange(Input::Fi0); }
void TForm1::R3trackChange() { TrackChange(Input::R3); }
void TForm1::L1trackChange() { TrackChange(Input::L1); }

void TForm1::CFGroupClick()
{
    Rerun();
}

void TForm1::ImaxGroupClick()
{
    Chart1->setLeftMaximum(ImaxValues[ImaxGroup->itemIndex()]);
}

void TForm1::ShrinkButtonClick()
{
    BeforeNumericWork();
    run_->ShrinkButtonClick(CurrentPositions());
    if (pinned_)
        pinned_->SweepTo(run_->halfPeriods());
    ShowRun();
}

void TForm1::GrowButtonClick()
{
    BeforeNumericWork();
    run_->GrowButtonClick(CurrentPositions());
    if (pinned_)
        pinned_->SweepTo(run_->halfPeriods());
    ShowRun();
}

void TForm1::PinRun()
{
    BeforeNumericWork();
    pinned_ = std::make_unique<PinnedRun>(CurrentPositions(), run_->halfPeriods(), run_->lang(), run_->decimalSeparator());
    ShowPinned();
}

void TForm1::UnpinRun()
{
    pinned_.reset();
    ShowPinned();
}

void TForm1::ShowPinned()
{
    const Run* r = pinned_ ? &pinned_->run() : nullptr;
    Chart1->setPinned(r ? ChartSeries{&r->Series1(), &r->Series2(), &r->Series3()} : ChartSeries{});
    commands_.at(ChartCommand::Unpin)->setEnabled(r != nullptr);
    if (panel_ && panel_->isVisible())
        UpdatePanel();
    if (dependencePanel_ && dependencePanel_->isVisible()) {
        dependencePanel_->setHeldBack(held_);
        dependencePanel_->setBase(CurrentPositions());
    }
}

void TForm1::Chart1ClickPinned(int, int index)
{
    // Like the live readout, it gives all three values at the time pressed.
    const std::string text = PinnedReadoutText(pinned_->run(), static_cast<std::size_t>(index));
    showMessage_(this, QString::fromStdString(layout_->programName), QString::fromStdString(text));
}

void TForm1::Chart1CursorReadout(int index)
{
    Chart1ClickSeries(0, index);
}

void TForm1::Chart1CursorsChanged()
{
    DescribeCursor();
    if (panel_ && panel_->isVisible())
        UpdatePanel();
    if (dependencePanel_ && dependencePanel_->isVisible()) {
        dependencePanel_->setHeldBack(held_);
        dependencePanel_->setBase(CurrentPositions());
    }
}

void TForm1::NoSoundOutput()
{
    showError_(this, QString::fromStdString(layout_->programName), QText(language(), Msg::NoSoundOutput));
}

void TForm1::Chart1CursorBPut()
{
    MeasurementsToggle(true);  // B is put to read the differences, which the panel shows
}

void TForm1::DescribeCursor()
{
    Chart1->setCursorPoint(Chart1->cursorShown() ? QString::fromStdString(CursorText(*run_, Chart1->cursors().a)) : QString());
}

void TForm1::ContrastLinesToggle(bool on)
{
    Chart1->setContrastLines(on);
    const QColor ground = palette().color(QPalette::Window), ink = palette().color(QPalette::WindowText);
    for (const auto& [label, curve] : annotations_) {
        const unsigned colour = SeriesColours[static_cast<int>(curve)];
        label->setEdge(on && ContrastRatio(colour, ground.rgb() & 0xffffff) < MinCurveContrast ? ink : QColor());
    }
}

void TForm1::CopyLink()
{
    Link link = link_;
    link.positions = CurrentPositions();
    link.halfPeriods = run_->halfPeriods();
    link.imaxItem = ImaxGroup->itemIndex();
    QGuiApplication::clipboard()->setText(QString::fromStdString(LinkText(link)));
}

void TForm1::PasteLink()
{
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (text.isEmpty()) {
        showError_(this, QString::fromStdString(layout_->programName),
                   QString::fromStdString(Text(language(), Msg::LinkRefused, {Text(language(), Msg::LinkNone)})));
        return;
    }
    OpenLink(text.toStdString());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == valueEditor_) {
        const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        const bool focus = event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn;
        const Qt::FocusReason reason = focus ? static_cast<QFocusEvent*>(event)->reason() : Qt::OtherFocusReason;
        // The window losing the keyboard keeps the field: a refusal's message box takes it while
        // the field's own Enter is still being handled, and the field is open again after it.
        if (escape || (event->type() == QEvent::FocusOut && reason != Qt::ActiveWindowFocusReason &&
                       reason != Qt::PopupFocusReason)) {
            std::exchange(valueEditor_, nullptr)->deleteLater();
            if (escape)
                sliders_.at(editedInput_)->setFocus();
            return escape;
        }
        // Back with the window, its text to be typed over: selected after the field's own
        // answer to the window's activation, which clears a selection.
        if (event->type() == QEvent::FocusIn && reason == Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, valueEditor_, &QLineEdit::selectAll);
        return false;
    }
    const auto edits = editsValueOf_.find(watched);
    if (edits != editsValueOf_.end()) {
        const bool enter = event->type() == QEvent::KeyPress && qobject_cast<QSlider*>(watched) &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (enter || event->type() == QEvent::MouseButtonDblClick) {
            EditValue(edits->second);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::EditValue(Input input)
{
    QSlider* slider = sliders_.at(input);
    const SliderParam& s = SliderOf(input);
    delete std::exchange(valueEditor_, nullptr);
    editedInput_ = input;
    valueEditor_ = new QLineEdit(this);
    // Named after its slider, for a test to find.
    valueEditor_->setObjectName(QStringLiteral("ValueEditor:") + QLatin1String(s.name));
    valueEditor_->setAccessibleName(slider->accessibleName());
    valueEditor_->setGeometry(slider->geometry());
    valueEditor_->installEventFilter(this);
    connect(valueEditor_, &QLineEdit::returnPressed, this, [this, input, slider] {
        if (ApplyTypedValue(input, valueEditor_->text())) {
            // Closed here, not by its losing the focus: a window the desktop has not given the
            // keyboard back after a refusal's box sends the field no focus-out.
            std::exchange(valueEditor_, nullptr)->deleteLater();
            slider->setFocus();
        } else if (valueEditor_) {
            valueEditor_->selectAll();
        }
    });
    valueEditor_->show();
    // Focused before it holds any text: a screen reader takes the field from its first event,
    // and only a focus makes it say the field's name.
    valueEditor_->setFocus();
    valueEditor_->setText(
        QString::fromStdString(OptionText(s, slider->value())).replace('.', locale().decimalPoint()));
    valueEditor_->selectAll();
}

bool TForm1::ApplyTypedValue(Input input, const QString& text)
{
    const SliderParam& s = SliderOf(input);
    const std::optional<int> position = TypedPosition(s, text.toStdString(), wide_);
    if (!position) {
        showError_(this, QString::fromStdString(layout_->programName),
                   QString::fromStdString(ValueRefusedText(language(), s, text.toStdString(),
                                                           sliders_.at(input)->accessibleName().toStdString(),
                                                           locale().decimalPoint().toStdString(), wide_)));
        return false;
    }
    sliders_.at(input)->setValue(*position);
    return true;
}

void TForm1::PredictionEdited(const QString& key, const QString& text)
{
    // After the reveal the field is closed; a change that slipped through is put back.
    if (!held_.Predict(key.toStdString(), text.toStdString()))
        UpdatePanel();
}

void TForm1::Reveal()
{
    held_.revealed = true;
    UpdatePanel();
    if (dependencePanel_)
        dependencePanel_->setHeldBack(held_);
}

void TForm1::DesignedValues()
{
    OpenLink("#");
}

bool TForm1::OpenLink(const std::string& text)
{
    const Lang lang = language();
    const auto refuse = [&](const std::string& why) {
        showError_(this, QString::fromStdString(layout_->programName), QString::fromStdString(why));
        return false;
    };
    auto parsed = ParseLink(text, layout_->circuit);
    if (const LinkFault* fault = std::get_if<LinkFault>(&parsed))
        return refuse(LinkFaultText(lang, *fault, locale().decimalPoint().toStdString()));
    link_ = std::get<Link>(parsed);
    held_ = {.keys = link_.hide, .tolerancePercent = link_.tolerance.value_or(DefaultTolerancePercent)};

    // The controls set quietly, then one run of the whole setting.
    SetWideRanges(link_.positions.wide);
    for (const auto& [input, slider] : sliders_) {
        const QSignalBlocker quiet(slider);
        slider->setValue(link_.positions.*SliderOf(input).position);
    }
    CFGroup->item(link_.positions.CF)->setChecked(true);
    ImaxGroup->item(link_.imaxItem)->setChecked(true);
    Chart1->setLeftMaximum(ImaxValues[link_.imaxItem]);
    BeforeNumericWork();
    run_->SweepTo(link_.halfPeriods, CurrentPositions());
    if (pinned_)
        pinned_->SweepTo(run_->halfPeriods());
    if (link_.lang)
        SetLanguage(*link_.lang);
    ShowTask();
    ShowRun();
    // Predictions are typed in the panel, so a link that asks for them opens it.
    if (!held_.keys.empty())
        MeasurementsToggle(true);
    // A link that names no view leaves an open one open.
    if (const std::optional<LinkDependence> dependence = link_.dependence) {
        DependenceToggle(true);
        dependencePanel_->choose(dependence->parameter, dependence->figure);
    } else if (dependencePanel_ && dependencePanel_->isVisible()) {
        link_.dependence = LinkDependence{dependencePanel_->parameter(), dependencePanel_->figure()};
    }
    return true;
}

void TForm1::CopyChart()
{
    QGuiApplication::clipboard()->setImage(Chart1->grab().toImage());
}

QString TForm1::AskForFile(const QString& name, const QString& suffix)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString filter = QString::fromStdString(
        Text(language(), Msg::FileFilter, {suffix.toUpper().toStdString(), suffix.toStdString()}));
    return chooseFile_(this, folder + '/' + name + '.' + suffix, filter);
}

void TForm1::SaveExport(ChartCommand command)
{
    const QString path = AskForFile(QString::fromStdString(layout_->programName).toLower(),
                                    QString::fromLatin1(ChartCommandOf(command).suffix));
    if (!path.isEmpty())
        WriteExport(command, path);
}

void TForm1::SaveDependenceExport(const QString& suffix)
{
    // Named after what it shows: "pontel-c1-uout_ripple_pp_V.csv".
    const QString name = QString::fromStdString(layout_->programName).toLower() + '-' +
                         QString::fromStdString(dependencePanel_->parameter()) + '-' + QString::fromStdString(dependencePanel_->figure());
    const QString path = AskForFile(name, suffix);
    if (!path.isEmpty())
        WriteDependenceExport(suffix, path);
}

bool TForm1::WriteDependenceExport(const QString& suffix, const QString& path)
{
    return WriteFile(path, [&](QIODevice& file) {
        if (suffix == QLatin1String("png"))
            return dependencePanel_->chart()->grab().toImage().save(&file, "PNG");
        const std::string text = suffix == QLatin1String("svg") ? dependencePanel_->chart()->svg() : dependencePanel_->csv();
        return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    });
}

bool TForm1::WriteExport(ChartCommand command, const QString& path)
{
    const Run* pinned = pinned_ ? &pinned_->run() : nullptr;
    return WriteFile(path, [&](QIODevice& file) {
        std::string text;
        switch (command) {
        case ChartCommand::SavePng: return Chart1->grab().toImage().save(&file, "PNG");
        case ChartCommand::Report:
            return WriteReportPdf(file, CurrentReport(),
                                  {*Chart1, *layout_, run_->captions(), font(), style()->standardPalette()});
        case ChartCommand::SaveSvg: text = Chart1->svg(); break;
        case ChartCommand::SaveCsv: text = TraceCsv(*run_, pinned); break;
        case ChartCommand::SaveNetlist: text = Netlist(*run_, CurrentPositions()); break;
        default: break;
        }
        return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    });
}

bool TForm1::WriteFile(const QString& path, const std::function<bool(QIODevice& file)>& write)
{
    // QSaveFile writes beside the file and renames only a whole one into place, so a failure
    // leaves any earlier file as it was.
    QSaveFile file(path);
    std::optional<SaveStep> failed;
    if (!file.open(QIODevice::WriteOnly)) {
        failed = SaveStep::Open;
    } else if (!write(file)) {
        failed = SaveStep::Write;
        file.cancelWriting();
    } else if (!file.commit()) {
        failed = SaveStep::Commit;
    }
    if (!failed)
        return true;
    // The reason in the window's language and the user's terms, about the file they chose.
    const Msg reason = SaveFailureReason(SaveFactsOf(path, *failed, file.error()));
    showError_(this, QString::fromStdString(layout_->programName),
               QString::fromStdString(Text(language(), Msg::SaveFailed,
                                           {QDir::toNativeSeparators(path).toStdString(), Text(language(), reason)})));
    return false;
}

void TForm1::Chart1ClickSeries(int series, int index)
{
    const SampleSeries* hit[] = {&run_->Series1(), &run_->Series2(), &run_->Series3()};
    const std::string text = ReadoutText(*run_, *hit[series], static_cast<std::size_t>(index));
    showMessage_(this, QString::fromStdString(layout_->programName), QString::fromStdString(text));
}

std::unique_ptr<QMessageBox> TForm1::MakeMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box->adjustSize();
    // The box's own frame is known only once it is shown; it gets the same decoration as
    // the window it belongs to.
    const QMargins frame = parent ? FrameOf(parent->window()) : QMargins();
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        box->move(CentredFrameOrigin(screen->geometry(), box->size(), frame));
    return box;
}

QPoint CentredFrameOrigin(const QRect& screen, const QSize& size, const QMargins& frame)
{
    const QSize outer = size.grownBy(frame);
    return screen.topLeft() + QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
}

void TForm1::ShowMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    MakeMessageBox(parent, title, text)->exec();
}

void TForm1::ShowErrorBox(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, ErrorBoxText(text));
}

QString TForm1::ErrorBoxText(const QString& text)
{
    return QString(text).replace(QLatin1Char('-'), QChar(0x2011));
}

QString TForm1::ChooseFileDialog(QWidget* parent, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, QString(), suggested, filter);
}
