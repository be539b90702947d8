#pragma once

#include <QAccessibleWidget>

class CursorAccessible;

// A chart with a keyboard cursor as a screen reader meets it: the chart, named, with the
// cursor's point as its description, and the cursor as its child, named with the point.
// Orca drops a description's change, and Qt sends a name's change without the name, so each
// move of the cursor (SayCursor) moves the focus to the other of two children that stand for
// the cursor, named with the new point while the other keeps the one before: a screen reader
// speaks a new focus.
class CursorChartAccessible : public QAccessibleWidget {
public:
    CursorChartAccessible(QWidget* chart, QAccessible::Role role);
    ~CursorChartAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

    // The child that has the focus next, named with `point`; its index.
    int MoveFocus(const QString& point);

private:
    CursorAccessible* cursors_[2];
    int focused_ = 0;
};

// Tells a screen reader that the cursor of `chart`, which has the keyboard, now stands at `point`.
void SayCursor(QWidget* chart, const QString& point);
