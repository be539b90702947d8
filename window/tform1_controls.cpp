/*
 * Builds the window's controls, menus and tab chain from the program layout and gives them their
 * texts in the layout's language. BuildControls creates each widget at its layout box and records
 * it in the window's maps and lists, which ApplyTexts later reads by key or by position. It then
 * builds the chart menu, then the language menu, which is appended to the chart menu, and only
 * then calls ApplyTexts, which needs the actions both menus create. Sliders, and captions that
 * match a slider's caption, get the window as their event filter so that they can open a typed
 * value.
 */
#include "window/tform1.h"

// The window's controls, menus and tab chain as the program's layout places them, and their
// texts in the window's language.

#include <QAction>
#include <QActionGroup>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include "window/chart.h"
#include "window/outlined_label.h"
#include "window/qt_geometry.h"
#include "window/radio_group.h"
#include "window/schematic.h"
#include "window/texts.h"

namespace {

// Calls text(0) through text(count - 1) in order; a count of zero or less gives an empty list.
QStringList Items(int count, std::string (*text)(int))
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString::fromStdString(text(i));
    return items;
}

}  // namespace

void TForm1::BuildControls()
{
    // Every box, text and list below comes from this one layout, so the created widgets follow its
    // order and sizes.
    const ProgramLayout& l = Layout();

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
    // Makes one tool button in the sweep group. It takes no focus, so Tab skips it and only its
    // shortcut or a click works it; its font is shrunk until the arrow text fits.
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
        // Fixes the font in pixels, even if it was given in points, so that the loop below can
        // step it down one pixel at a time.
        font.setPixelSize(QFontInfo(font).pixelSize());
        // Stops at 1 pixel even if the text still does not fit, so the size never reaches zero.
        while (font.pixelSize() > 1 && QFontMetrics(font).horizontalAdvance(text) > room)
            font.setPixelSize(font.pixelSize() - 1);
        b->setFont(font);
        return b;
    };
    ShrinkButton = arrow("ShrinkButton", window_texts::ShrinkText, window_texts::ShrinkKey, l.shrinkButton);
    GrowButton = arrow("GrowButton", window_texts::GrowText, window_texts::GrowKey, l.growButton);

    // One slider per layout place, stored under its input; a second place for the same input would
    // replace the first in sliders_.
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
        // ApplyTexts and SetTabOrder look sliders up here by input, and at() throws for an input
        // that has no slider.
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
    // Each annotation is a fixed text drawn bold in the colour of the curve it names, and its
    // curve is kept beside it.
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

    // A caption whose text equals a slider's caption is mapped to that slider's input, so a
    // double-click on the caption opens that slider's value, as on the slider itself.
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
    // Every slider edits its own input, whether or not it has a caption.
    for (const auto& [input, slider] : sliders_)
        editsValueOf_[slider] = input;
    // The window's event filter turns Enter on a slider, or a double-click on any of these
    // objects, into a typed-value field.
    for (const auto& [object, input] : editsValueOf_)
        object->installEventFilter(this);

    // The chart menu comes first because the language menu is added to it; ApplyTexts comes last
    // because it sets the texts of the actions both build.
    BuildChartMenu();
    BuildLanguageMenu();
    // An action on the window itself, so F6 reaches NextPane wherever the keyboard is in the
    // window.
    auto* nextPane = new QAction(this);
    nextPane->setShortcut(Qt::Key_F6);
    addAction(nextPane);
    connect(nextPane, &QAction::triggered, this, &TForm1::NextPane);
    ApplyTexts();
}

// Only sets texts and never creates widgets, so BuildControls must have run before it.
void TForm1::ApplyTexts()
{
    const ProgramLayout& l = Layout();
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
    // Pairs labels with layout texts by position, so sliderTexts_ must keep the order and count of
    // l.sliderTexts.
    for (std::size_t i = 0; i < sliderTexts_.size(); ++i)
        sliderTexts_[i]->setText(QString::fromStdString(l.sliderTexts[i].text));
    CFGroup->setTitle(QText(lang, Msg::CFTitle));
    picture_->setSchematic(l.schematic);
    picture_->setAccessibleName(QText(lang, Msg::DiagramName));
    // Relies on annotations_ having been filled in the same order as l.annotations.
    for (std::size_t i = 0; i < annotations_.size(); ++i)
        annotations_[i].first->setText(QString::fromStdString(l.annotations[i].text.text));
    for (const ChartCommandRow& row : ChartCommands)
        commands_.at(row.command)->setText(QText(lang, row.text));
    for (std::size_t i = 0; i < zoomActions_.size(); ++i)
        zoomActions_[i]->setText(QText(lang, window_texts::ZoomCommands[i].text));
    // Indexed by the language's number, which equals the order BuildLanguageMenu added the actions
    // in; the exclusive group unchecks the others.
    languageActions_[static_cast<int>(lang)]->setChecked(true);
}

void TForm1::BuildLanguageMenu()
{
    // Named alike in every language, and each language in itself, so that it is found by
    // someone who reads none of the window's present texts.
    chartMenu_->addSeparator();
    languageMenu_ = chartMenu_->addMenu(QText(Lang::Ru, Msg::LanguageMenu));
    auto* group = new QActionGroup(this);
    // One checkable action per language, each labelled with that language's own name for itself.
    for (int l = 0; l < LanguageCount; ++l) {
        const Lang lang = static_cast<Lang>(l);
        QAction* action = languageMenu_->addAction(QText(lang, Msg::LanguageName));
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, lang] { SetLanguage(lang); });
        languageActions_.push_back(action);
    }
}

void TForm1::BuildChartMenu()
{
    chartMenu_ = new QMenu(this);
    for (const ChartCommandRow& row : ChartCommands) {
        auto* action = new QAction(this);
        action->setCheckable(row.checkable);
        // An empty key string means the command has no shortcut.
        if (*row.key)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
        addAction(action);  // the keys work wherever the window has the keyboard
        if (row.separatorBefore)
            chartMenu_->addSeparator();
        chartMenu_->addAction(action);
        // ApplyTexts and the code below look actions up here by command, so each command needs a
        // row.
        commands_[row.command] = action;
    }
    // The projector's zoom with the contrast lines, on the window's keys.
    for (const window_texts::ZoomCommandRow& row : window_texts::ZoomCommands) {
        auto* action = new QAction(this);
        QList<QKeySequence> keys;
        // A row may list several keys; empty ones are skipped.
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
    // Sets the zoom actions' enabled state for the zoom the window has now.
    EnableZoomCommands();
    measureAction_ = commands_.at(ChartCommand::Measurements);
    // Unpin starts disabled.
    commands_.at(ChartCommand::Unpin)->setEnabled(false);
}

OutlinedLabel* TForm1::AddFixedText(const FixedText& t)
{
    // The label fills its background, so it hides whatever lies under its box.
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
    // The choke program's sliders join the chain only when the layout created them.
    for (const Input input : {Input::R3, Input::L1})
        if (sliders_.count(input))
            chain.push_back(sliders_.at(input));
    chain.push_back(Chart1);  // last: the cursor is for when the controls are set
    // Links each control to the next, so Tab runs through the chain in order.
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The window opens with the keyboard on the current scale, as it always has; left to Qt,
    // the chart, made first so that it lies under the rest, would take it.
    chain.front()->setFocus();
}
