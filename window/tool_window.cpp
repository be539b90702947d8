#include "window/tool_window.h"

#include <QAction>
#include <QHideEvent>
#include <QShowEvent>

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

void ToolWindow::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        emit visibilityChanged(true);
}

void ToolWindow::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        emit visibilityChanged(false);
}
