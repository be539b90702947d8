/*
 * Gives a chart widget's accessible interface two cursor children and moves the focus between them
 * as the chart's keyboard cursor moves. SayCursor finds the chart's CursorChartAccessible and
 * calls MoveFocus, which names the other cursor with the new point. It then sends a Focus event
 * for that cursor's index. childCount, child and focusChild report the cursors only while the
 * widget has the keyboard and the focused cursor has a point.
 */
#include "window/chart_accessible.h"

#include <QWidget>

// The cursor of a chart: named with the point it stood at when it last took the focus.
class CursorAccessible : public QAccessibleInterface {
public:
    explicit CursorAccessible(QAccessibleInterface* chart) : chart_(chart) {}
    void SetPoint(const QString& point) { point_ = point; }

    // A cursor is valid only once it has a point, so a cursor that was never named is left out of
    // the chart's children.
    bool isValid() const override { return chart_->isValid() && !point_.isEmpty(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return chart_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return chart_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? point_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return chart_->rect(); }
    QAccessible::Role role() const override { return QAccessible::Cursor; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        // Focused only while the chart reports this cursor as its focus child, so at most one of
        // the pair is focused at a time.
        s.focused = chart_->focusChild() == this;
        s.readOnly = true;
        return s;
    }

private:
    QAccessibleInterface* chart_;
    QString point_;
};

CursorChartAccessible::CursorChartAccessible(QWidget* chart, QAccessible::Role role)
    : QAccessibleWidget(chart, role), cursors_{new CursorAccessible(this), new CursorAccessible(this)}
{
    // Registered so that each cursor has a unique id; the destructor deletes each one by that id.
    for (CursorAccessible* cursor : cursors_)
        QAccessible::registerAccessibleInterface(cursor);
}

CursorChartAccessible::~CursorChartAccessible()
{
    for (CursorAccessible* cursor : cursors_)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cursor));
}

int CursorChartAccessible::childCount() const
{
    // Only while the cursor shows and has been moved.
    return widget()->hasFocus() && cursors_[focused_]->isValid() ? 2 : 0;
}

QAccessibleInterface* CursorChartAccessible::child(int index) const
{
    return index >= 0 && index < childCount() ? cursors_[index] : nullptr;
}

int CursorChartAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (int i = 0; i < 2; ++i)
        if (child == cursors_[i])
            return i;
    return -1;
}

QAccessibleInterface* CursorChartAccessible::focusChild() const
{
    return widget()->hasFocus() && cursors_[focused_]->isValid() ? cursors_[focused_] : nullptr;
}

int CursorChartAccessible::MoveFocus(const QString& point)
{
    // Toggles between 0 and 1. Example: the first move, to point A, names both cursors A because
    // neither had a point, and focuses child 1. A move to B then names child 0 B and focuses it,
    // while child 1 keeps A.
    focused_ = 1 - focused_;
    for (CursorAccessible* cursor : cursors_)
        if (cursor == cursors_[focused_] || !cursor->isValid())
            cursor->SetPoint(point);
    return focused_;
}

void SayCursor(QWidget* chart, const QString& point)
{
    if (!chart->hasFocus() || point.isEmpty())
        return;
    auto* chartInterface = dynamic_cast<CursorChartAccessible*>(QAccessible::queryAccessibleInterface(chart));
    if (!chartInterface)
        return;
    QAccessibleEvent focus(chart, QAccessible::Focus);
    // MoveFocus runs before the event goes out, so the new child is already named and childCount
    // already reports two.
    focus.setChild(chartInterface->MoveFocus(point));
    QAccessible::updateAccessibility(&focus);
}
