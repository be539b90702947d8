#include "window/tool_window.h"

#include <QHideEvent>
#include <QShowEvent>

ToolWindow::ToolWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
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
