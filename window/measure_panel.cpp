#include "window/measure_panel.h"
#include "window/texts.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "run/predict.h"
#include "view/layout.h"

namespace {

Qt::Alignment AlignmentOf(const PanelColumn& column)
{
    return (column.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// The rule's cells, whose tooltip says what the rule assumes.
bool IsRuleColumn(const PanelColumn& column)
{
    return column.text == &PanelRow::rule || column.text == &PanelRow::difference;
}

// Set only where it changes, so that a screen reader hears of nothing else as a slider moves.
void SetToolTip(QTableWidgetItem* item, const std::string& tip)
{
    const QString text = QString::fromStdString(tip);
    if (item->toolTip() != text)
        item->setToolTip(text);
}

// Draws each cell's text from a prepared QStaticText: the whole table is redrawn at every
// change, and laying its texts out afresh each time cost more than the measurement itself.
class PreparedTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QString text = opt.text;
        opt.text.clear();
        const bool field = index.flags() & Qt::ItemIsEditable;
        const bool placeholder = text.isEmpty() && field;
        if (placeholder)
            text = index.data(Qt::UserRole).toString();
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // A cell that takes a prediction looks like a field, its unit standing in it while empty.
        if (field) {
            QStyleOptionFrame frame;
            frame.QStyleOption::operator=(opt);
            frame.rect = opt.rect.adjusted(1, 1, -1, -1);
            frame.state |= QStyle::State_Sunken;
            frame.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, opt.widget);
            style->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, painter, opt.widget);
        }

        // The margin the style's own item text keeps.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget).adjusted(margin, 0, -margin, 0);
        Prepared& prepared = prepared_[text];
        if (prepared.font != opt.font || prepared.text.text() != text) {
            prepared.font = opt.font;
            prepared.text.setText(text);
            prepared.text.setTextFormat(Qt::PlainText);
            prepared.text.prepare(QTransform(), opt.font);
        }
        const QSizeF size = prepared.text.size();
        const qreal x = opt.displayAlignment & Qt::AlignRight ? area.right() + 1 - size.width() : area.left();
        const qreal y = area.top() + (area.height() - size.height()) / 2;
        const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->setFont(opt.font);
        // A field keeps its own ground when selected, so its text keeps the field's colour.
        const bool highlighted = opt.state & QStyle::State_Selected && !field;
        painter->setPen(opt.palette.color(group, placeholder     ? QPalette::PlaceholderText
                                                 : highlighted ? QPalette::HighlightedText
                                                               : QPalette::Text));
        painter->drawStaticText(QPointF(x, y), prepared.text);
        painter->restore();
        if (prepared_.size() > 2000)
            prepared_.clear();  // texts of settings long left behind
    }

private:
    struct Prepared {
        QStaticText text;
        QFont font;
    };
    mutable QHash<QString, Prepared> prepared_;
};

// The figures' table asks for room for all its columns and rows (and, standing narrower
// than its columns, for its horizontal scroll bar too), whatever scroll bars it shows now.
class FiguresTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        const QSize whole(frame + horizontalHeader()->length(),
                          frame + horizontalHeader()->height() + verticalHeader()->length());
        return whole + QSize(0, Narrowed(width()) ? horizontalScrollBar()->sizeHint().height() : 0);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTableWidget::resizeEvent(event);
        if (Narrowed(event->size().width()) != Narrowed(event->oldSize().width()))
            updateGeometry();
    }

private:
    bool Narrowed(int width) const { return width < 2 * frameWidth() + horizontalHeader()->length(); }
};

}  // namespace

MeasurePanel::MeasurePanel(const QString& programName, Lang lang, QWidget* parent)
    : ToolWindow(parent), programName_(programName), lang_(lang)
{
    setObjectName(QStringLiteral("MeasurePanel"));

    settingLabel_ = new QLabel(this);
    settingLabel_->setObjectName(QStringLiteral("Setting"));

    table_ = new FiguresTable(0, 0, this);
    table_->installEventFilter(this);
    table_->setObjectName(QStringLiteral("Figures"));
    table_->verticalHeader()->hide();
    // Only the cells that take a prediction are editable: typed into, or a double press.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Tab leaves the table for Reveal; the arrows walk the cells.
    table_->setTabKeyNavigation(false);
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const std::size_t r = static_cast<std::size_t>(item->row());
        if (r < rows_.size() && !rows_[r].held.empty())
            emit predictionEdited(QString::fromStdString(rows_[r].held), item->text());
    });
    table_->setWordWrap(false);
    table_->setItemDelegate(new PreparedTextDelegate(table_));
    // The panel wants the whole table, whose columns setRows fits to their texts, and is
    // placed at that size where the screen has room beside the window; where it has less the
    // panel is narrower and the table scrolls, so that no figure is ever cut short. Adjusting
    // to its contents, the table tells the panel of every change of its size.
    table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

    // Ctrl+C copies the whole table, not the one cell the view itself would copy.
    copyAction_ = new QAction(this);
    copyAction_->setShortcut(QKeySequence::Copy);
    connect(copyAction_, &QAction::triggered, this, &MeasurePanel::copy);
    table_->addAction(copyAction_);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("PredictionHint"));
    hint_->hide();
    reveal_ = new QPushButton(this);
    reveal_->setObjectName(QStringLiteral("Reveal"));
    reveal_->hide();
    connect(reveal_, &QPushButton::clicked, this, &MeasurePanel::revealClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settingLabel_);
    layout->addWidget(hint_);
    layout->addWidget(table_);
    layout->addWidget(reveal_, 0, Qt::AlignRight);
    setLanguage(lang);
}

void MeasurePanel::setLanguage(Lang lang)
{
    lang_ = lang;
    setWindowTitle(QString::fromStdString(PanelTitle(lang, programName_.toStdString())));
    table_->setAccessibleName(QText(lang, Msg::PanelTableName));
    copyAction_->setText(QText(lang, Msg::CopyTable));
    hint_->setText(QText(lang, Msg::PredictionHint));
    reveal_->setText(QText(lang, Msg::Reveal));
    columns_.clear();  // so that the next rows come under titles in this language
}

void MeasurePanel::setRows(const std::string& setting, std::vector<PanelRow> rows, std::vector<PanelColumn> columns)
{
    setting_ = setting;
    rows_ = std::move(rows);
    settingLabel_->setText(QString::fromStdString(setting_));
    const auto sameColumns = [&] {
        return std::equal(columns.begin(), columns.end(), columns_.begin(), columns_.end(),
                          [](const PanelColumn& a, const PanelColumn& b) { return a.text == b.text; }) &&
               !columns_.empty();
    };
    if (!sameColumns()) {
        // A comparison pinned or let go: the table starts again with its new columns.
        columns_ = std::move(columns);
        table_->clear();
        table_->setRowCount(0);
        table_->setColumnCount(static_cast<int>(columns_.size()));
        QStringList titles;
        for (const PanelColumn& column : columns_)
            titles << QText(lang_, column.title);
        table_->setHorizontalHeaderLabels(titles);
        widest_.assign(columns_.size(), 0);
    }
    const int columnCount = static_cast<int>(columns_.size());
    const QSignalBlocker quiet(table_);  // what is written here is no prediction typed
    // Only the cells whose text changed are rewritten, in place, so that a screen reader
    // keeps its place in the table and hears of nothing else.
    const bool newRows = table_->rowCount() != static_cast<int>(rows_.size());
    table_->setRowCount(static_cast<int>(rows_.size()));
    // A column is fitted again only when a new text is wider than any it has held: fitting
    // measures every cell, and columns that never narrow keep the table from jittering as a
    // slider moves.
    const QFontMetrics metrics(table_->font());
    std::vector<bool> wider(columns_.size());
    for (int r = 0; r < table_->rowCount(); ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const QString text = QString::fromStdString(rows_[r].*columns_[c].text);
            QTableWidgetItem* item = table_->item(r, c);
            if (item && IsRuleColumn(columns_[c]))
                SetToolTip(item, rows_[r].ruleTip);
            if (item && item->text() == text)
                continue;
            if (item) {
                item->setText(text);
            } else {
                item = new QTableWidgetItem(text);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setTextAlignment(AlignmentOf(columns_[c]));
                if (IsRuleColumn(columns_[c]))
                    SetToolTip(item, rows_[r].ruleTip);
                table_->setItem(r, c, item);
            }
            const int width = metrics.horizontalAdvance(text);
            if (width > widest_[c]) {
                widest_[c] = width;
                wider[c] = true;
            }
        }
    }
    ShowPredictionFields();
    for (int c = 0; c < columnCount; ++c)
        if (wider[c])
            table_->resizeColumnToContents(c);
    if (newRows)
        table_->resizeRowsToContents();
}

void MeasurePanel::ShowPredictionFields()
{
    const auto column = std::find_if(columns_.begin(), columns_.end(),
                                     [](const PanelColumn& c) { return c.text == &PanelRow::prediction; });
    bool any = false;
    if (column != columns_.end()) {
        const int c = static_cast<int>(column - columns_.begin());
        const QSignalBlocker quiet(table_);
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            QTableWidgetItem* item = table_->item(static_cast<int>(r), c);
            const std::string& key = rows_[r].held;
            const auto figure = std::find_if(std::begin(FigureRows), std::end(FigureRows),
                                             [&](const FigureRow& f) { return key == f.key; });
            const bool field = figure != std::end(FigureRows);
            any = any || field;
            // Revealed, a prediction stands as it was marked, shown but no longer typed into.
            const bool open = field && rows_[r].predictionOpen;
            // Set only where it changes, so that a screen reader hears of nothing else as a slider moves.
            const Qt::ItemFlags flags = open ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                              : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (item->flags() != flags)
                item->setFlags(flags);
            const QString unit = field && figure->shownUnit ? QText(lang_, *figure->shownUnit) : QString();
            if (item->data(Qt::UserRole).toString() != unit)
                item->setData(Qt::UserRole, unit);
            const QString name = field ? QString::fromStdString(PredictionFieldName(lang_, *figure)) : QString();
            if (item->data(Qt::AccessibleDescriptionRole).toString() != name)
                item->setData(Qt::AccessibleDescriptionRole, name);
        }
    }
    hint_->setVisible(any);
    reveal_->setVisible(any);
}

void MeasurePanel::takeKeyboard()
{
    if (!table_->currentIndex().isValid() && table_->rowCount() > 0)
        table_->selectionModel()->setCurrentIndex(table_->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    table_->setFocus();
    ToolWindow::takeKeyboard();
}

bool MeasurePanel::eventFilter(QObject* watched, QEvent* event)
{
    // A table taking the keyboard is announced as a table only; its current cell is then
    // said as the focus, once the table's own announcement has gone out, so that the first
    // figure is heard without a key.
    if (watched == table_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, &MeasurePanel::SayCurrentCell);
    return ToolWindow::eventFilter(watched, event);
}

void MeasurePanel::SayCurrentCell()
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(table_);
    if (!table_->hasFocus() || !table || !table->tableInterface())
        return;
    if (QAccessibleInterface* cell = table->tableInterface()->cellAt(table_->currentRow(), table_->currentColumn())) {
        QAccessibleEvent focus(table_, QAccessible::Focus);
        focus.setChild(table->indexOfChild(cell));
        QAccessible::updateAccessibility(&focus);
    }
}

void MeasurePanel::copy() const
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(PanelText(lang_, rows_, setting_, columns_)));
}
