#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

#include <vector>

// Widths of columns sharing `room`: evenly, as whole pixels, except that a column that
// needs more than its share gets what it needs and the others share the rest.
std::vector<int> ColumnWidths(int room, const std::vector<int>& needs);

// A titled group of radio items laid out column by column, top to bottom and then left
// to right. Only the chosen item takes Tab focus, so Tab enters the group at its choice
// and the arrow keys move between items; Home and End choose the first and the last.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QString& title, const QStringList& items, int columns, int chosen, QWidget* parent = nullptr);

    int itemIndex() const { return buttons_.checkedId(); }
    QRadioButton* item(int index) const { return items_[index]; }
    int count() const { return static_cast<int>(items_.size()); }

signals:
    // The user chose an item.
    void itemClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceItems();
    void KeepTabOnChoice();

    QButtonGroup buttons_;
    std::vector<QRadioButton*> items_;
    int columns_;
};
