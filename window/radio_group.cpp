/*
 * Lays out a group box's radio buttons in columns and gives the group a single Tab stop. The
 * constructor puts the buttons in one button group and filters their keys for Home and End. Each
 * time a button becomes checked, the Tab stop moves to it. On each resize, PlaceItems splits the
 * contents area into columns with ColumnWidths and into even rows.
 */
#include "window/radio_group.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, int chosen, QWidget* parent)
    : QGroupBox(title, parent), buttons_(this), columns_(columns)
{
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        buttons_.addButton(b, i);
        items_.push_back(b);
        b->installEventFilter(this);
    }
    items_[chosen]->setChecked(true);
    // Run once here because the toggled connection below is made only after the first choice is
    // set.
    KeepTabOnChoice();
    connect(&buttons_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            KeepTabOnChoice();
    });
    connect(&buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
    // The group box itself takes no focus, so Tab goes straight to the chosen button.
    setFocusPolicy(Qt::NoFocus);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            QRadioButton* end = key == Qt::Key_Home ? items_.front() : items_.back();
            end->setFocus(Qt::OtherFocusReason);
            // Only an end that is not already chosen is clicked, so choosing it again sends no
            // second itemClicked; returning true keeps the key from the button.
            if (!end->isChecked())
                end->click();
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void RadioGroup::KeepTabOnChoice()
{
    for (QRadioButton* b : items_)
        b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    PlaceItems();
}

std::vector<int> ColumnWidths(int room, const std::vector<int>& needs)
{
    const std::size_t n = needs.size();
    std::vector<bool> takesNeed(n, false);
    int left = room, shared = static_cast<int>(n);
    // A column whose need exceeds an even share of what is left is fixed at its need, and the pass
    // repeats, since each such column shrinks the others' shares. With room 300 and needs 50, 200
    // and 40, the second column takes 200 and the other two share 100, at 50 each.
    for (bool settled = false; !settled;) {
        settled = true;
        for (std::size_t c = 0; c < n; ++c) {
            if (!takesNeed[c] && needs[c] * shared > left) {
                takesNeed[c] = true;
                left -= needs[c];
                --shared;
                settled = false;
            }
        }
    }
    left = std::max(left, 0);
    std::vector<int> widths(n);
    for (std::size_t c = 0, k = 0; c < n; ++c) {
        if (takesNeed[c]) {
            widths[c] = needs[c];
        } else {
            // Differences of rounded-down running shares add up to exactly `left`: 100 over three
            // columns gives 33, 33 and 34.
            widths[c] = left * int(k + 1) / shared - left * int(k) / shared;
            ++k;
        }
    }
    return widths;
}

void RadioGroup::PlaceItems()
{
    const int n = count();
    // A column is filled before the next one starts: 5 items in 2 columns make 3 rows, with items
    // 0 to 2 in the first column.
    const int rows = (n + columns_ - 1) / columns_;
    // The items share the frame's inside below the title evenly, but a column is never
    // narrower than its widest item.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect inside = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    const int top = inside.top();
    const int left = inside.left() + 4;
    const int innerWidth = inside.right() - 1 - left;
    const int innerHeight = inside.bottom() - 1 - top;
    std::vector<int> needs(columns_, 0);
    for (int i = 0; i < n; ++i)
        needs[i / rows] = std::max(needs[i / rows], items_[i]->sizeHint().width());
    const std::vector<int> widths = ColumnWidths(innerWidth, needs);
    for (int i = 0, x0 = left; i < n; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        if (i > 0 && row == 0)
            x0 += widths[column - 1];
        const int y0 = top + innerHeight * row / rows;
        const int y1 = top + innerHeight * (row + 1) / rows;
        items_[i]->setGeometry(x0, y0, widths[column], y1 - y0);
    }
}
