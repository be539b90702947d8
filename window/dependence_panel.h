#pragma once

#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "run/dependence.h"
#include "view/audio_trace.h"
#include "view/layout.h"
#include "view/dependence_chart.h"
#include "window/tool_window.h"

class QComboBox;
class QLabel;

// The chart of a figure against a parameter: painted from its scene, its cursor on a point
// moved by the keys as the run's chart's is, and the point spoken as its description.
class AudioTracePlayer;

class DependenceChart : public QWidget {
    Q_OBJECT

public:
    explicit DependenceChart(QWidget* parent);
    void setContent(const DependenceAxis* axis, std::vector<DependencePoint> points, DependenceTitles titles,
                    std::optional<double> present, const FigureRow* figure, Lang lang);
    const std::vector<DependencePoint>& points() const { return points_; }
    std::size_t cursor() const { return cursor_; }
    QSize sizeHint() const override { return {480, 300}; }
    // The chart as an SVG document, in the palette's colours.
    std::string svg() const;
    // The audio trace H plays: the figure's values from the cursor to the last point, over
    // their own range.
    AudioTraceCurve audioTrace() const;

signals:
    // H found no sound output to play the trace on.
    void audioUnavailable();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ChartScene Scene(bool focused) const;
    void Describe();

    const DependenceAxis* axis_ = nullptr;
    const FigureRow* figure_ = nullptr;
    Lang lang_ = Lang::Ru;
    std::vector<DependencePoint> points_;
    DependenceTitles titles_;
    std::optional<double> present_;
    std::size_t cursor_ = 0;
    QString point_;  // the cursor's point as spoken
    std::vector<double> values_;  // the points' figures, for the audio trace
    AudioTracePlayer* audio_ = nullptr;
};

// A tool window beside the main one: a figure chooser, a parameter chooser and the chart,
// which follows every change of the setting, computed in the background.
class DependencePanel : public ToolWindow {
    Q_OBJECT

public:
    DependencePanel(const ProgramLayout& layout, QWidget* parent);
    ~DependencePanel() override;
    void setProgramLayout(const ProgramLayout& layout);  // another language

    // The setting every point starts from, with the lab's count of settings at it
    // (LabState::settingGeneration); computed again unless that count is the one shown.
    void setBase(const Positions& base, int setting);
    // The parameter (as --sweep names it) and the figure key shown; false for either unknown.
    bool choose(const std::string& parameter, const std::string& figure);
    std::string parameter() const;
    std::string figure() const;
    bool busy() const { return busy_; }
    DependenceChart* chart() const { return chart_; }
    // The points as the trace tool prints them, for the panel's export.
    std::string csv() const;
    // Figures a link holds back until revealed: neither offered nor exported meanwhile.
    void setHeldBack(const HeldBack& held);

signals:
    void choiceChanged();
    // The chart's context menu asks for an export: "csv", "svg" or "png".
    void exportRequested(const QString& suffix);

private:
    void Fill();
    void DescribeChoices();
    void Recompute();
    void Show();

    const ProgramLayout* layout_;
    QComboBox* figureBox_ = nullptr;
    QComboBox* parameterBox_ = nullptr;
    QLabel* figureLabel_ = nullptr;
    QLabel* parameterLabel_ = nullptr;
    QLabel* progress_ = nullptr;
    DependenceChart* chart_ = nullptr;
    std::optional<Positions> base_;
    int setting_ = 0;  // base_'s count of settings
    std::optional<DependenceAxis> axis_;
    std::vector<Measurement> measured_;
    HeldBack held_;
    bool busy_ = false;
    // The newest request; a worker whose request is older stops and its result is dropped.
    std::shared_ptr<std::atomic<int>> generation_ = std::make_shared<std::atomic<int>>(0);
};
