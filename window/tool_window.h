#pragma once

#include <QWidget>

// A small window beside the main one, such as the measurement panel: shown without taking the
// keyboard, since the person goes on moving the main window's sliders and watches it follow,
// and telling when it is shown or hidden.
class ToolWindow : public QWidget {
    Q_OBJECT

public:
    explicit ToolWindow(QWidget* parent);

signals:
    // Shown or hidden by the program or the user; not when the desktop hides it along with
    // the main window.
    void visibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
