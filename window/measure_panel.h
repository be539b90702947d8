#pragma once

#include "window/tool_window.h"

#include <string>
#include <vector>

#include "run/measure.h"
#include "run/params.h"

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;

// The measurement panel: a small tool window beside the main one with the figures of the
// present setting as a table a screen reader can walk, headed by the setting. It only shows
// the rows it is given; Ctrl+C copies the whole table. A rule's cells carry what it assumes,
// with the thresholds, as their tooltip. A row held back for a prediction takes it typed into
// its Prediction cell, and the Reveal button stands below while there are any.
class MeasurePanel : public ToolWindow {
    Q_OBJECT

public:
    MeasurePanel(const QString& programName, Lang lang, QWidget* parent);
    // Its own texts and the columns' titles in another language; the rows come with setRows.
    void setLanguage(Lang lang);

    // Shows the rows under the setting, as the window's captions name it, in the columns given.
    void setRows(const std::string& setting, std::vector<PanelRow> rows,
                 std::vector<PanelColumn> columns = ShownColumns(false));
    const std::vector<PanelRow>& rows() const { return rows_; }
    const std::string& setting() const { return setting_; }
    // With the table's first figure current, so that a screen reader reads it first.
    void takeKeyboard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Puts the table, headed by the setting, on the clipboard as tab-separated text.
    void copy() const;

signals:
    // The student typed a prediction of the figure of `key`.
    void predictionEdited(const QString& key, const QString& text);
    void revealClicked();

private:
    QString programName_;
    Lang lang_;
    QAction* copyAction_ = nullptr;
    QLabel* settingLabel_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* hint_ = nullptr;
    QPushButton* reveal_ = nullptr;
    std::string setting_;
    std::vector<PanelRow> rows_;
    std::vector<PanelColumn> columns_;
    std::vector<int> widest_;  // the widest text each column has held, in pixels

    void SayCurrentCell();
    // The Prediction column's cells of the held-back rows editable, the rest not.
    void ShowPredictionFields();
};
