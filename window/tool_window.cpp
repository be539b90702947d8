#include "window/tool_window.h"

#include <QAction>
#include <QHideEvent>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>

#include "window/qt_geometry.h"

ToolWindow::ToolWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* back = new QAction(this);
    back->setShortcut(Qt::Key_Escape);
    connect(back, &QAction::triggered, this, [this] { parentWidget()->activateWindow(); });
    addAction(back);
}

void ToolWindow::takeKeyboard()
{
    show();
    raise();
    activateWindow();
}

void ToolWindow::putAway()
{
    const bool had = isActiveWindow();
    hide();
    if (had)
        parentWidget()->activateWindow();
}

bool ToolWindow::event(QEvent* event)
{
    const bool done = QWidget::event(event);
    // Its contents outgrow it: placed again, unless the person has moved or resized it since.
    // Contents that shrink leave it be, so that a line coming and going does not shake it.
    if (event->type() == QEvent::LayoutRequest && AsPlaced()) {
        const QSize wanted = sizeHint();
        if (wanted.width() > width() || wanted.height() > height())
            PlaceBeside();
    }
    return done;
}

bool ToolWindow::AsPlaced() const
{
    // Where it was put, grown only as far as its contents' least size has made it since.
    const QSize least = minimumSize().grownBy(FrameOf(this));
    return placed_.isValid() && frameGeometry() == QRect(placed_.topLeft(), placed_.size().expandedTo(least));
}

void ToolWindow::showEvent(QShowEvent* event)
{
    if (!placed_.isValid())
        PlaceBeside();
    if (!event->spontaneous())
        emit visibilityChanged(true);
}

void ToolWindow::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        emit visibilityChanged(false);
}

void ToolWindow::PlaceBeside()
{
    const QWidget* main = parentWidget()->window();
    // Its own frame once a window manager has put one round it; until then the main
    // window's, which it will get alike.
    const QMargins frame = FrameOf(frameGeometry() != geometry() ? this : main);
    const QSize least = minimumSizeHint().grownBy(frame);
    // Beside the main window and the tool windows already open by it, so as to cover none.
    QRect beside = main->frameGeometry();
    for (const ToolWindow* other : main->findChildren<ToolWindow*>())
        if (other != this && other->isVisible())
            beside = beside.united(other->frameGeometry());
    // Placed again where the contents want less at the size they got (a table no longer
    // narrower than its columns gives up its scroll bar's room), so as to leave no strip.
    QSize placedFor;
    for (int pass = 0; pass < 2; ++pass) {
        const QSize wanted = sizeHint().grownBy(frame);
        if (wanted == placedFor)
            break;
        placed_ = ToQRect(ToolWindowPlace(ToRect(main->screen()->availableGeometry()), ToRect(beside),
                                          {wanted.width(), wanted.height()}, {least.width(), least.height()}));
        resize(placed_.size().shrunkBy(frame));
        move(placed_.topLeft());  // a window's position is its frame's
        if (layout())
            layout()->invalidate();  // the contents' hints at the size they got
        placedFor = wanted;
    }
}
