#include "window/tform1.h"

// Where the controls stand: the projector's zoom, each control scaled from its designed box
// and font, and a link's task in a strip above them.

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "window/application.h"
#include "window/chart.h"
#include "window/radio_group.h"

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
        captions_[i].first->move(scaled(Layout().captions[i].at.x), top + scaled(Layout().captions[i].at.y));
        captions_[i].first->adjustSize();
    }
    setFixedSize(scaled(ClientWidth), top + scaled(ClientHeight));
    PlaceOnScreen();
}

void TForm1::ShowTask()
{
    const bool shown = !lab_.link().task.empty();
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
    taskLine_->setText(QString::fromStdString(lab_.TaskLine()));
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
