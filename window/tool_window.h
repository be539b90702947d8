#pragma once

#include <QRect>
#include <QWidget>

// A small window beside the main one, such as the measurement panel: shown without taking the
// keyboard when the program opens it, since the person goes on moving the main window's
// sliders and watches it follow, and telling when it is shown or hidden. Opened by its key,
// it takes the keyboard, so that a screen reader announces it; Esc gives the keyboard back
// to the main window, whose own keys (F6 to the next pane) work in it too. It places itself
// where it covers the least of the main window and the other tool windows open beside it
// (ToolWindowPlace, taking them together): at its first showing, and
// again as its contents outgrow it, until the person moves or resizes it.
class ToolWindow : public QWidget {
    Q_OBJECT

public:
    explicit ToolWindow(QWidget* parent);

    // Shown, raised and given the keyboard.
    virtual void takeKeyboard();
    // Hidden; the main window gets the keyboard back if this window had it.
    void putAway();

signals:
    // Shown or hidden by the program or the user; not when the desktop hides it along with
    // the main window.
    void visibilityChanged(bool visible);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PlaceBeside();
    bool AsPlaced() const;

    QRect placed_;  // the frame it was last placed in; none before its first showing
};
