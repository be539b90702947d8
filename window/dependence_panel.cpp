/*
 * Shows one measured figure against a swept parameter and computes the sweep in the background. A
 * new parameter choice, or setBase with another setting count, starts Recompute, which runs a
 * DependenceRun on a pool thread and posts progress and the result back to the main thread. Show
 * then takes the chosen figure's points and hands them to DependenceChart::setContent. The chart
 * keeps a cursor index into those points and rewrites its description in Describe. A shared
 * generation counter lets a newer request, or the panel's destruction, stop an older worker and
 * discard its result.
 */
#include "window/dependence_panel.h"

#include "window/audio_player.h"
#include "window/chart_accessible.h"

#include <QAction>
#include <QShortcut>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

#include "run/csv.h"
#include "window/numeric_guard.h"
#include "window/qt_geometry.h"
#include "window/scene_painter.h"
#include "window/texts.h"

namespace {

// The chart's exports in its context menu, named as the run's chart names them.
constexpr std::pair<Msg, const char*> DependenceExports[] = {
    {Msg::CommandSaveCsv, "csv"}, {Msg::CommandSaveSvg, "svg"}, {Msg::CommandSavePng, "png"}};

}  // namespace

DependenceChart::DependenceChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DependenceChart"));
    // Strong focus lets the chart take the keyboard by Tab or by click; the cursor keys and H need
    // it.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 200);
    audio_ = new AudioTracePlayer(this);
    // A shortcut of the chart, found by its Latin letter in another keyboard layout too.
    connect(new QShortcut(Qt::Key_H, this, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this, [this] {
        // audioTrace starts at the current cursor, so H plays from wherever the cursor stands; a
        // false result from toggle is passed on as audioUnavailable.
        if (!audio_->toggle(audioTrace()))
            emit audioUnavailable();
    });
}

AudioTraceCurve DependenceChart::audioTrace() const
{
    return PointsAudioTrace(values_, cursor_);
}

void DependenceChart::setContent(const DependenceAxis* axis, std::vector<DependencePoint> points, DependenceTitles titles,
                            std::optional<double> present, const FigureRow* figure, Lang lang)
{
    axis_ = axis;
    points_ = std::move(points);
    // values_ is rebuilt index for index with points_, so the audio trace and the cursor share the
    // same indices.
    values_.clear();
    for (const DependencePoint& p : points_)
        values_.push_back(p.value);
    audio_->stop();  // its samples belonged to the points before
    titles_ = std::move(titles);
    present_ = present;
    figure_ = figure;
    lang_ = lang;
    // The cursor starts at the present setting's point, or the nearest.
    cursor_ = present_ ? NearestPoint(points_, *present_) : 0;
    Describe();
    update();
}

ChartScene DependenceChart::Scene(bool focused) const
{
    const QFontMetrics metrics(font());
    // Scene dereferences axis_, so its callers check it first. The layout measures text with the
    // widget's font and the locale's decimal point, so it follows changes to either.
    const DependenceFrame frame = LayOutDependence({width(), height()},
                                         {metrics.height(), [&](const std::string& t) {
                                              return metrics.horizontalAdvance(QString::fromStdString(t));
                                          }},
                                         locale().decimalPoint().toStdString(), *axis_, points_);
    return DependenceSceneOf(frame, titles_, points_, {present_, cursor_, focused});
}

std::string DependenceChart::svg() const
{
    // Returns an empty string when there is nothing to draw. The scene is built with focused set
    // to false, whatever the widget's focus.
    if (!axis_ || points_.empty())
        return {};
    return SceneSvg(Scene(false), QFontMetrics(font()).height(), InksOf(palette()),
                    accessibleName().toStdString());
}

void DependenceChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const InkTable inks = InksOf(palette());
    const ScenePlayer player{p, inks, [](const CurvesItem&) {}, this};
    // Without content only the ground is painted; otherwise Scene would dereference a null axis.
    if (!axis_ || points_.empty()) {
        p.fillRect(rect(), InkColour(inks, Ink::Ground));
        return;
    }
    const ChartScene scene = Scene(hasFocus());
    player.Play(scene[Layer::Frame]);
    // A rule that leaves the plot where it does not hold is cut at its edge.
    p.save();
    // The clip reaches one pixel past the plot above, to the right and below. The frame is painted
    // under the curves, and the marks and cursors are painted after them, unclipped.
    p.setClipRect(ToQRect(scene.plot).adjusted(0, -1, 1, 1));
    player.Play(scene[Layer::Curves]);
    p.restore();
    player.Play(scene[Layer::Marks]);
    player.Play(scene[Layer::Cursors]);
}

void DependenceChart::keyPressEvent(QKeyEvent* event)
{
    // With no points every key goes to QWidget, which also keeps last below from underflowing.
    if (points_.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Escape is taken only while a trace plays; otherwise it falls to the default branch and
    // reaches QWidget.
    if (event->key() == Qt::Key_Escape && audio_->playing()) {
        audio_->stop();
        return;
    }
    const std::size_t last = points_.size() - 1;
    switch (event->key()) {
    // Both ends clamp. With five points, Left at 0 stays at 0, and Right at 4 gives min(5, 4) = 4.
    case Qt::Key_Left: cursor_ = cursor_ > 0 ? cursor_ - 1 : 0; break;
    case Qt::Key_Right: cursor_ = std::min(cursor_ + 1, last); break;
    case Qt::Key_Home: cursor_ = 0; break;
    case Qt::Key_End: cursor_ = last; break;
    default: QWidget::keyPressEvent(event); return;
    }
    // Describe must run first, because SayCursor speaks point_, which Describe rewrites.
    Describe();
    SayCursor(this, point_);
    update();
}

void DependenceChart::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void DependenceChart::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    audio_->stop();  // a trace plays only while its chart has the keyboard
    update();
}

void DependenceChart::Describe()
{
    // The text is empty when the axis, the figure or a point under the cursor is missing. The
    // tooltip then shows only the key help, and the accessible description is empty.
    const std::string text = axis_ && figure_ && cursor_ < points_.size()
                                 ? DependencePointText(lang_, titles_, *axis_, *figure_, points_[cursor_],
                                                  locale().decimalPoint().toStdString())
                                 : std::string();
    point_ = QString::fromStdString(text);
    const QString keys = QText(lang_, Msg::DependenceTraceKeys);
    setToolTip(point_.isEmpty() ? keys : point_ + QLatin1Char('\n') + keys);
    setAccessibleDescription(point_.isEmpty() ? point_ : point_ + QStringLiteral(". ") + keys);
}

DependencePanel::DependencePanel(const ProgramLayout& layout, QWidget* parent) : ToolWindow(parent), layout_(&layout)
{
    setObjectName(QStringLiteral("DependencePanel"));
    figureBox_ = new QComboBox(this);
    figureBox_->setObjectName(QStringLiteral("DependenceFigure"));
    parameterBox_ = new QComboBox(this);
    parameterBox_->setObjectName(QStringLiteral("DependenceParameter"));
    figureLabel_ = new QLabel(this);
    figureLabel_->setBuddy(figureBox_);
    parameterLabel_ = new QLabel(this);
    parameterLabel_->setBuddy(parameterBox_);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("DependenceProgress"));
    chart_ = new DependenceChart(this);
    // The chart's exports, as the run's chart names them.
    chart_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The actions are added in DependenceExports' order, and the chart has no other actions, so
    // setProgramLayout can set their texts by index.
    for (const auto& [text, suffix] : DependenceExports) {
        auto* action = new QAction(chart_);
        connect(action, &QAction::triggered, this, [this, suffix] { emit exportRequested(QString::fromLatin1(suffix)); });
        chart_->addAction(action);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(figureLabel_, 0, 0);
    grid->addWidget(figureBox_, 0, 1);
    grid->addWidget(parameterLabel_, 1, 0);
    grid->addWidget(parameterBox_, 1, 1);
    grid->addWidget(chart_, 2, 0, 1, 2);
    grid->addWidget(progress_, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    // Every figure of each point is measured: another figure only shows them.
    connect(figureBox_, &QComboBox::currentIndexChanged, this, [this] {
        DescribeChoices();
        Show();
        emit choiceChanged();
    });
    // A new parameter needs a new sweep. The chart keeps its old points until the worker's result
    // reaches Show.
    connect(parameterBox_, &QComboBox::currentIndexChanged, this, [this] {
        DescribeChoices();
        Recompute();
        emit choiceChanged();
    });
    setProgramLayout(layout);
}

DependencePanel::~DependencePanel()
{
    // Each worker holds its own copy of the shared counter, so it can still read the counter after
    // the panel is gone.
    ++*generation_;  // a worker still running stops at its next point
}

void DependencePanel::setProgramLayout(const ProgramLayout& layout)
{
    layout_ = &layout;
    const Lang lang = layout.lang;
    setWindowTitle(QString::fromStdString(Text(lang, Msg::DependencePanelTitle, {layout.programName})));
    figureLabel_->setText(QText(lang, Msg::DependenceFigureLabel));
    parameterLabel_->setText(QText(lang, Msg::DependenceParameterLabel));
    chart_->setAccessibleName(QText(lang, Msg::DependenceChartName));
    for (std::size_t i = 0; i < std::size(DependenceExports); ++i)
        chart_->actions()[static_cast<int>(i)]->setText(QText(lang, DependenceExports[i].first));
    // The chart is given the locale too, because its layout and point texts take the decimal point
    // from it.
    setLocale(QLocale(QString::fromLatin1(CodeOf(lang))));
    chart_->setLocale(locale());
    Fill();
    Show();
}

void DependencePanel::Fill()
{
    // The choices' names in the language, their keys kept.
    const QSignalBlocker quietFigures(figureBox_), quietParameters(parameterBox_);
    // The previous keys are read before clear, so the same items are chosen again in the new
    // language.
    const QString figure = figureBox_->currentData().toString(), parameter = parameterBox_->currentData().toString();
    figureBox_->clear();
    for (const FigureRow& f : FigureRows)
        if (!held_.Hides(f.key))
            figureBox_->addItem(QText(layout_->lang, f.name), QString::fromLatin1(f.key));
    parameterBox_->clear();
    for (const std::string& name : DependenceParameters(layout_->circuit)) {
        // Only the axis's x title is used, as the item's name; the item's data is the parameter
        // name that parameter() returns.
        const DependenceAxis axis = *DependenceAxisOf(name, DesignedPositions(layout_->circuit), 2);
        parameterBox_->addItem(QString::fromStdString(DependenceTitlesOf(*layout_, axis, FigureRows[0]).x),
                               QString::fromStdString(name));
    }
    // An empty key means a first fill, so a default key is used. A key no longer offered, such as
    // a held-back figure, gives findData -1, which max turns into the first item.
    figureBox_->setCurrentIndex(std::max(0, figureBox_->findData(figure.isEmpty() ? "uout_ripple_pp_V" : figure)));
    parameterBox_->setCurrentIndex(std::max(0, parameterBox_->findData(parameter.isEmpty() ? "c1" : parameter)));
    DescribeChoices();
}

void DependencePanel::DescribeChoices()
{
    // A screen reader names a chooser by its label alone: the chosen item is its description.
    for (QComboBox* box : {figureBox_, parameterBox_})
        box->setAccessibleDescription(box->currentText());
}

std::string DependencePanel::parameter() const
{
    return parameterBox_->currentData().toString().toStdString();
}

std::string DependencePanel::figure() const
{
    return figureBox_->currentData().toString().toStdString();
}

bool DependencePanel::choose(const std::string& parameter, const std::string& figure)
{
    const int p = parameterBox_->findData(QString::fromStdString(parameter));
    const int f = figureBox_->findData(QString::fromStdString(figure));
    // Both keys are looked up before either box changes, so an unknown key leaves the panel as it
    // was.
    if (p < 0 || f < 0)
        return false;
    {
        // Signals are blocked so that the two changes give one Recompute and one choiceChanged,
        // instead of one per box.
        const QSignalBlocker quietFigures(figureBox_), quietParameters(parameterBox_);
        parameterBox_->setCurrentIndex(p);
        figureBox_->setCurrentIndex(f);
    }
    DescribeChoices();
    Recompute();
    // Show draws the new figure from the axis held now; when the worker's result arrives, it calls
    // Show again for the new parameter.
    Show();
    emit choiceChanged();
    return true;
}

void DependencePanel::setBase(const Positions& base, int setting)
{
    // The first call always goes on, because base_ is still empty; later calls go on only for
    // another setting count.
    if (base_ && setting == setting_)
        return;
    base_ = base;
    setting_ = setting;
    Recompute();
}

void DependencePanel::Recompute()
{
    if (!base_)
        return;
    // When the parameter has no axis, the last result and busy_ stay as they are.
    const std::optional<DependenceAxis> axis = DependenceAxisOf(parameter(), *base_);
    if (!axis)
        return;
    // The new number makes any older worker stop at its next step and drop its result.
    const int want = ++*generation_;
    busy_ = true;
    const int total = static_cast<int>(axis->points.size());
    progress_->setText(QString::fromStdString(Text(layout_->lang, Msg::DependenceProgress, {"0", std::to_string(total)})));
    progress_->show();
    // The points in a worker; each step says how far it got, and a newer request stops it.
    QPointer<DependencePanel> self(this);
    const std::shared_ptr<std::atomic<int>> generation = generation_;
    // The axis is captured by value, so the worker never reads the panel's members; the UI is
    // touched only in lambdas posted to qApp's thread.
    QThreadPool::globalInstance()->start([self, generation, want, axis = *axis, total] {
        BeforeNumericWork();
        DependenceRun run(axis);
        while (run.Step()) {
            // A stale worker returns without posting a result; busy_ stays set for the newer
            // request to clear.
            if (*generation != want)
                return;
            const int done = static_cast<int>(run.measured().size());
            QMetaObject::invokeMethod(qApp, [self, generation, want, done, total] {
                // Checked again on the main thread, because the panel may be gone or a newer
                // request may have started since the post.
                if (self && *generation == want)
                    self->progress_->setText(QString::fromStdString(
                        Text(self->layout_->lang, Msg::DependenceProgress, {std::to_string(done), std::to_string(total)})));
            }, Qt::QueuedConnection);
        }
        // The lambda is mutable so that the captured axis and measurements can be moved into the
        // panel.
        QMetaObject::invokeMethod(qApp, [self, generation, want, axis, measured = run.measured()]() mutable {
            if (!self || *generation != want)
                return;  // a newer request is on its way
            self->axis_ = std::move(axis);
            self->measured_ = std::move(measured);
            self->busy_ = false;
            self->progress_->hide();
            self->Show();
        }, Qt::QueuedConnection);
    });
}

void DependencePanel::Show()
{
    if (!axis_ || !base_)
        return;
    const std::string key = figure();
    const auto row = std::find_if(std::begin(FigureRows), std::end(FigureRows), [&](const FigureRow& f) { return key == f.key; });
    const std::optional<std::vector<DependencePoint>> points = DependenceFigure(*axis_, measured_, key);
    // An unknown figure key, or no points for it, leaves the chart as it was.
    if (row == std::end(FigureRows) || !points)
        return;
    // The chart keeps a pointer to the panel's axis_, not a copy. The present setting's parameter
    // value is what places the chart's cursor at first.
    chart_->setContent(&*axis_, *points, DependenceTitlesOf(*layout_, *axis_, *row), ParameterValue(*axis_, *base_), &*row,
                       layout_->lang);
}

std::string DependencePanel::csv() const
{
    // Empty until the first sweep has finished. held_ is passed along with the measurements.
    return axis_ ? DependenceCsv(*axis_, measured_, &held_) : std::string();
}

void DependencePanel::setHeldBack(const HeldBack& held)
{
    // One flag per FigureRow, so two HeldBack values compare equal when they hide the same
    // figures, whatever else differs.
    const auto hidden = [](const HeldBack& h) {
        std::vector<bool> out;
        for (const FigureRow& f : FigureRows)
            out.push_back(h.Hides(f.key));
        return out;
    };
    const bool same = hidden(held) == hidden(held_);
    held_ = held;
    // held_ is stored even when nothing hidden changes, so csv uses the newest one. Only a change
    // in which figures are hidden refills the choosers.
    if (same)
        return;
    // A figure held back gives way to the first one shown.
    Fill();
    Show();
    emit choiceChanged();
}
