// The measurement panel beside either window, and the chart's context menu that opens it,
// driven through the real widgets offscreen.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "run/measure.h"
#include "tests/widget_helpers.h"
#include "window/chart.h"
#include "window/measure_panel.h"
#include "window/qt_geometry.h"
#include "window/dependence_panel.h"
#include "window/texts.h"
#include "window/radio_group.h"
#include "window/dependence_panel.h"
#include "window/tform1.h"

namespace {

MeasurePanel* PanelOf(const TForm1& form)
{
    return form.findChild<MeasurePanel*>(QStringLiteral("MeasurePanel"));
}

// The texts of the table's cells, row by row.
QList<QStringList> Shown(const MeasurePanel& panel)
{
    const auto* table = panel.findChild<QTableWidget*>();
    QList<QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c)
            row << table->item(r, c)->text();
        rows << row;
    }
    return rows;
}

// What the panel must show at a setting: the core's own rows.
QList<QStringList> Expected(const Positions& p)
{
    QList<QStringList> rows;
    for (const PanelRow& r : PanelRows(Measure(p), nullptr, Lang::Ru, ","))
        rows << QStringList{QString::fromStdString(r.name), QString::fromStdString(r.value),
                            QString::fromStdString(r.rule), QString::fromStdString(r.difference)};
    return rows;
}

QString Setting(const MeasurePanel& panel)
{
    return Child<QLabel>(panel, "Setting")->text();
}

void Choose(RadioGroup* group, int item)
{
    QTest::mouseClick(group->item(item), Qt::LeftButton, {}, QPoint(6, group->item(item)->height() / 2));
}

// Collects the readouts instead of showing a modal box.
struct Readouts {
    explicit Readouts(TForm1& form)
    {
        form.setMessageSink([this](QWidget*, const QString&, const QString& text) { texts << text; });
    }
    QStringList texts;
};

// A press as the desktop delivers it, to the window: a right press brings a context menu
// event after it.
void PressOn(QWidget* widget, Qt::MouseButton button, const QPoint& at)
{
    QTest::mousePress(widget->window()->windowHandle(), button, {}, widget->mapTo(widget->window(), at));
}

// Where ToolWindowPlace puts a tool window of the form's at its present contents.
// Where a tool window goes beside the window, and beside `open`, a tool window open before it.
QRect PlaceFor(const QWidget& panel, const TForm1& form, const QWidget* open = nullptr)
{
    const QMargins frame = FrameOf(&panel);
    const QSize wanted = panel.sizeHint().grownBy(frame), least = panel.minimumSizeHint().grownBy(frame);
    const QRect beside = open ? form.frameGeometry().united(open->frameGeometry()) : form.frameGeometry();
    return ToQRect(ToolWindowPlace(ToRect(form.screen()->availableGeometry()), ToRect(beside),
                                   {wanted.width(), wanted.height()}, {least.width(), least.height()}));
}

enum class Gesture { RightOffCurves, RightOnAxisLabels, LeftOffCurves, RightOnCurve, MenuKey, ShiftF10 };

}  // namespace

Q_DECLARE_METATYPE(Gesture)

class MeasurePanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }
    void init() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }
    void cleanup()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // F2 opens the panel with the core's figures for the present setting; every run after
    // that shows up in it, and while it is closed nothing is measured.
    void panelFollowsTheRuns_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("rows");
        const std::map<Circuit, std::pair<const char*, int>> designed = {
            {Circuit::Capacitor, {"R1 0,5, C1 470 мк, Rн 300, Начальная фаза 0 град.", int(std::size(FigureRows))}},
            // and whether the choke current is continuous
            {Circuit::Choke,
             {"Rд 0,5, Rп 0,01, L1 0,1 мГн, C1 470 мк, Rн 300, Начальная фаза 0 град.", int(std::size(FigureRows)) + 1}},
        };
        for (const ProgramEntry& p : Programs) {
            const auto& [setting, rows] = designed.at(p.circuit);
            QTest::newRow(p.name) << QString::fromLatin1(p.name) << QStringLiteral("Измерения — %1").arg(p.title)
                                  << QString::fromUtf8(setting) << rows;
        }
    }
    void panelFollowsTheRuns()
    {
        QFETCH(QString, program);
        QFETCH(QString, title);
        QFETCH(QString, setting);
        QFETCH(int, rows);
        const auto form = MakeForm(program);
        QVERIFY(Activate(form.get()));
        QVERIFY(!PanelOf(*form));

        QTest::keyClick(form.get(), Qt::Key_F2);
        MeasurePanel* panel = PanelOf(*form);
        QVERIFY(panel && panel->isVisible() && panel->isWindow());
        QCOMPARE(panel->windowTitle(), title);
        Positions p = DesignedPositions(ProgramNamed(program.toStdString())->circuit);
        QCOMPARE(Shown(*panel), Expected(p));
        QCOMPARE(Shown(*panel).size(), rows);
        QCOMPARE(Setting(*panel), setting);

        QSlider* load = Child<QSlider>(*form, "R2track");
        load->setFocus();
        const QString ud = Shown(*panel)[0][1];
        QTest::keyClick(load, Qt::Key_End);
        p.R2 = 1000;
        QCOMPARE(Shown(*panel), Expected(p));
        QVERIFY(Shown(*panel)[0][1] != ud);
        QCOMPARE(Setting(*panel), QString(setting).replace("Rн 300", "Rн 1000"));
        Choose(Child<RadioGroup>(*form, "CFGroup"), 8);
        p.CF = 8;
        QCOMPARE(Shown(*panel), Expected(p));
        QTest::mouseClick(Child<QToolButton>(*form, "GrowButton"), Qt::LeftButton);
        QCOMPARE(Shown(*panel), Expected(p));

        // Closed: a change leaves it as it was. Opened again: the present setting.
        QTest::keyClick(form.get(), Qt::Key_F2);
        QVERIFY(!panel->isVisible());
        const QList<QStringList> closed = Shown(*panel);
        QTest::keyClick(load, Qt::Key_Home);
        p.R2 = 10;
        QCOMPARE(Shown(*panel), closed);
        QTest::keyClick(form.get(), Qt::Key_F2);
        QVERIFY(panel->isVisible());
        QCOMPARE(Shown(*panel), Expected(p));
        QCOMPARE(PanelOf(*form), panel);

        // Closed from its own window, F2 opens it again; F2 in the panel closes it.
        panel->close();
        QTest::keyClick(form.get(), Qt::Key_F2);
        QVERIFY(panel->isVisible());
        QVERIFY(Activate(panel));
        QTest::keyClick(panel, Qt::Key_F2);
        QVERIFY(!panel->isVisible());
    }

    // Opened by its key, a panel takes the keyboard with its first figure current; F6 goes round
    // the window and its open panels, Esc gives the window the keyboard back, and the key that
    // closes a panel from inside it does too.
    void panesPassTheKeyboard()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        QVERIFY(Activate(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F2);
        MeasurePanel* panel = PanelOf(*form);
        // A tool window counts as active with its parent; the application's active window tells.
        QTRY_COMPARE(QApplication::activeWindow(), panel);
        auto* table = panel->findChild<QTableWidget*>();
        QVERIFY(table->hasFocus());
        QCOMPARE(table->currentRow(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QWidget* sweep = form->dependencePanel();
        QTRY_COMPARE(QApplication::activeWindow(), sweep);

        const auto next = [] {
            QWidget* before = QApplication::activeWindow();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            (void)QTest::qWaitFor([&] { return QApplication::activeWindow() != before; });
            return QApplication::activeWindow();
        };
        QCOMPARE(next(), form.get());
        QCOMPARE(next(), panel);
        QCOMPARE(next(), sweep);
        QCOMPARE(next(), form.get());

        QCOMPARE(next(), panel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QVERIFY(panel->isVisible());
        QCOMPARE(next(), panel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QVERIFY(!panel->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        // Opened by the program, as a link or cursor B opens it, it leaves the window the keyboard.
        form->MeasurementsToggle(true);
        QVERIFY(panel->isVisible());
        QCOMPARE(QApplication::activeWindow(), form.get());
    }

    // The rule's cells say what it assumes, with the thresholds, as a tooltip; where an
    // assumption fails, the difference names it, and follows the setting.
    void ruleCellsNameTheirAssumptions_data() { AddProgramRows(); }
    void ruleCellsNameTheirAssumptions()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        form->MeasurementsToggle(true);
        MeasurePanel* panel = PanelOf(*form);
        const auto* table = panel->findChild<QTableWidget*>();
        const Circuit circuit = ProgramNamed(program.toStdString())->circuit;
        const bool choke = circuit == Circuit::Choke;
        Positions p = DesignedPositions(circuit);
        const std::vector<PanelRow> rows = PanelRows(Measure(p), nullptr, Lang::Ru, ",");
        int tipped = 0;
        for (int r = 0; r < table->rowCount(); ++r) {
            const QString tip = QString::fromStdString(rows[static_cast<std::size_t>(r)].ruleTip);
            tipped += !tip.isEmpty();
            QCOMPARE(table->item(r, 0)->toolTip(), QString());
            QCOMPARE(table->item(r, 1)->toolTip(), QString());
            QCOMPARE(table->item(r, 2)->toolTip(), tip);
            QCOMPARE(table->item(r, 3)->toolTip(), tip);
        }
        QCOMPARE(tipped, 2);  // Ud and the ripple, or Ud and the ripple factor
        const int rule = choke ? 5 : 4;
        QVERIFY(table->item(rule, 2)->toolTip().contains(choke ? "12ω²L1C1 не менее 30" : "не более 20 % от Ud"));

        // The smallest capacitance at a heavy load: the ripple is no longer small.
        if (!choke) {
            QVERIFY(!table->item(rule, 3)->text().contains("пульсации не малы"));
            Choose(Child<RadioGroup>(*form, "CFGroup"), 8);
            QVERIFY(table->item(rule, 3)->text().endsWith(" % — пульсации не малы"));
            QVERIFY(table->item(rule, 3)->toolTip().contains("не более 20 % от Ud"));
        } else {
            QVERIFY(table->item(rule, 3)->text().endsWith(" % — ток дросселя прерывается; LC-фильтр не подавляет 100 Гц"));
        }
    }

    // A prediction typed stays readable in its cell when the cell is the current one, selected,
    // as it is after Enter: dark on the field's ground, not the selection's light lettering.
    void aTypedPredictionStaysReadable()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        QVERIFY(form->OpenLink("#hide=uout_avg_V"));
        auto* table = PanelOf(*form)->findChild<QTableWidget*>();
        QVERIFY(Activate(PanelOf(*form)));
        QTableWidgetItem* cell = table->item(0, 1);
        QVERIFY(cell->flags() & Qt::ItemIsEditable);
        cell->setText("290");
        table->setCurrentItem(cell);
        QVERIFY(cell->isSelected());
        const QRect inner = table->visualItemRect(cell).adjusted(4, 4, -4, -4);
        const QImage shot = table->viewport()->grab(inner).toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += QColor(shot.pixel(x, y)).lightness() < 100;
        QVERIFY2(dark > 10, "the typed prediction is not to be seen");
        // And in the field a double press opens, the typed text to go on from.
        table->editItem(cell);
        auto* editor = table->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), "290");
    }

    // Ctrl+C in the panel copies the whole table as shown, headed by the setting, whichever
    // cell is current.
    void copiesTheTable_data() { AddProgramRows(); }
    void copiesTheTable()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        form->MeasurementsToggle(true);
        MeasurePanel* panel = PanelOf(*form);
        QVERIFY(Activate(panel));
        auto* table = panel->findChild<QTableWidget*>();
        table->setFocus();
        table->setCurrentCell(3, 1);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);

        QStringList expected{Setting(*panel), "Величина\tЗначение\tОценка по формуле\tОтличие"};
        for (const QStringList& row : Shown(*panel))
            expected << row.join('\t');
        expected << QString();  // the last line ends too
        QCOMPARE(QGuiApplication::clipboard()->text().split('\n'), expected);
    }

    // A screen reader finds the panel as a window and reads every cell of the table.
    void readByScreenReaders()
    {
        const auto form = MakeForm(Circuit::Choke);
        form->MeasurementsToggle(true);
        MeasurePanel* panel = PanelOf(*form);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(panel);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), panel->windowTitle());

        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(panel->findChild<QTableWidget*>());
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Результаты измерений"));
        QAccessibleTableInterface* cells = table->tableInterface();
        const QList<QStringList> shown = Shown(*panel);
        QCOMPARE(cells->rowCount(), shown.size());
        QCOMPARE(cells->columnCount(), 4);
        QCOMPARE(cells->columnDescription(2), QStringLiteral("Оценка по формуле"));
        for (int r = 0; r < shown.size(); ++r)
            for (int c = 0; c < 4; ++c)
                QCOMPARE(cells->cellAt(r, c)->text(QAccessible::Name), shown[r][c]);
    }

    // The chart's context menu: a right press off the curves, the Menu key or Shift+F10;
    // a press on a curve, with any button, still shows the readout.
    void chartMenu_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("readout");
        QTest::newRow("right press off the curves") << Gesture::RightOffCurves << true << false;
        QTest::newRow("right press on the axis labels") << Gesture::RightOnAxisLabels << true << false;
        QTest::newRow("left press off the curves") << Gesture::LeftOffCurves << false << false;
        QTest::newRow("right press on a curve") << Gesture::RightOnCurve << false << true;
        QTest::newRow("Menu key on a slider") << Gesture::MenuKey << true << false;
        QTest::newRow("Shift+F10") << Gesture::ShiftF10 << true << false;
    }
    void chartMenu()
    {
        QFETCH(Gesture, gesture);
        QFETCH(bool, menu);
        QFETCH(bool, readout);
        const auto form = MakeForm(Circuit::Capacitor);
        QVERIFY(Activate(form.get()));
        Readouts shown(*form);
        Chart* chart = Child<Chart>(*form, "Chart1");
        QSlider* slider = Child<QSlider>(*form, "R2track");
        slider->setFocus();
        const QRect plot = chart->plotRect();
        switch (gesture) {
        case Gesture::RightOffCurves:
            PressOn(chart, Qt::RightButton, plot.topLeft() + QPoint(8, 8));
            break;
        case Gesture::RightOnAxisLabels:
            PressOn(chart, Qt::RightButton, QPoint(plot.left() - 10, plot.bottom()));
            break;
        case Gesture::LeftOffCurves:
            PressOn(chart, Qt::LeftButton, plot.topLeft() + QPoint(8, 8));
            break;
        case Gesture::RightOnCurve: {
            const PixelPoint sample = chart->samplePixel(2, form->run().Series3().Count() / 2);
            PressOn(chart, Qt::RightButton, QPoint(sample.x, sample.y));
            break;
        }
        case Gesture::MenuKey: {
            // As the desktop delivers the key: to the control with the focus.
            QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), slider->mapToGlobal(QPoint()));
            QApplication::sendEvent(slider, &key);
            break;
        }
        case Gesture::ShiftF10:
            QTest::keyClick(slider, Qt::Key_F10, Qt::ShiftModifier);
            break;
        }
        QCOMPARE(shown.texts.size(), readout ? 1 : 0);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(popup != nullptr, menu);
        if (!popup)
            return;

        QVERIFY(QRect(chart->mapToGlobal(QPoint()), chart->size()).contains(popup->pos()));
        // The table's entries in its order, the separators where it asks for them.
        QStringList entries;
        for (const QAction* a : popup->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QStringList expected;
        for (const ChartCommandRow& row : ChartCommands)
            expected << (row.separatorBefore ? QStringList{"-", QText(Lang::Ru, row.text)} : QStringList{QText(Lang::Ru, row.text)});
        for (const window_texts::ZoomCommandRow& row : window_texts::ZoomCommands)
            expected << QText(Lang::Ru, row.text);
        expected << "-" << QText(Lang::Ru, Msg::LanguageMenu);
        QCOMPARE(entries, expected);
        QAction* item = popup->actions().front();
        QCOMPARE(item->text(), QStringLiteral("Измерения"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F2));
        QVERIFY(!item->isChecked());
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(PanelOf(*form) && PanelOf(*form)->isVisible());
        QVERIFY(item->isChecked());
    }

    // Both tool windows go where they cover the least of the window (ToolWindowPlace): the
    // measurement panel placed at its first showing and again as a pinned run's columns widen
    // it, and left where the person moved it; the dependence panel alike. Wherever the screen
    // has room beside the window for a panel at its narrowest, it covers none of the window,
    // the choke filter's sliders at its right included: on a laptop's 1366 x 768 too
    // (measure_panel_tests_laptop), where the panel with its comparison does not fit whole.
    void placedBesideTheWindow()
    {
        const auto form = MakeForm(Circuit::Choke);
        QVERIFY(Activate(form.get()));
        const QRect screen = form->screen()->availableGeometry(), window = form->frameGeometry();
        const auto coversNoneWhereThereIsRoom = [&](const QWidget& panel) {
            const int room = std::max(screen.right() - window.right(), window.left() - screen.left());
            if (room >= panel.minimumSizeHint().grownBy(FrameOf(&panel)).width())
                QVERIFY2(!panel.frameGeometry().intersects(window), qPrintable(QStringLiteral("%1 wide beside %2 of room")
                                                                                    .arg(panel.frameGeometry().width())
                                                                                    .arg(room)));
        };
        QTest::keyClick(form.get(), Qt::Key_F2);
        MeasurePanel* panel = PanelOf(*form);
        QVERIFY(panel && panel->isVisible());
        QTRY_COMPARE(panel->frameGeometry(), PlaceFor(*panel, *form));
        coversNoneWhereThereIsRoom(*panel);

        const int alone = panel->sizeHint().width();
        QTest::keyClick(form.get(), Qt::Key_F3);
        QVERIFY(panel->sizeHint().width() > alone);  // the pinned run's columns
        QTRY_COMPARE(panel->frameGeometry(), PlaceFor(*panel, *form));
        coversNoneWhereThereIsRoom(*panel);
        const auto* table = panel->findChild<QTableWidget*>();
        // Narrower than the whole table, it scrolls to every figure.
        if (panel->width() < panel->sizeHint().width())
            QVERIFY(table->horizontalScrollBar()->isVisible());

        const QPoint moved = panel->pos() + QPoint(30, 30);
        panel->move(moved);
        QTest::keyClick(form.get(), Qt::Key_F3, Qt::ShiftModifier);
        QTest::qWait(50);
        QCOMPARE(panel->pos(), moved);

        QTest::keyClick(form.get(), Qt::Key_F8);
        QWidget* sweep = form->dependencePanel();
        QVERIFY(sweep && sweep->isVisible());
        QTRY_COMPARE(sweep->frameGeometry(), PlaceFor(*sweep, *form, panel));
    }

    // A switch of language re-fits the columns, and the panel placed anew for them fits its
    // rows: no strip under the last, whichever language it started in.
    void fitsItsRowsAfterALanguageSwitch_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<Lang>("start");
        for (const char* program : ProgramNames())
            for (const Lang start : Languages)
                QTest::addRow("%s %s", program, CodeOf(start).data()) << program << start;
    }
    void fitsItsRowsAfterALanguageSwitch()
    {
        QFETCH(QString, program);
        QFETCH(Lang, start);
        const auto form = MakeForm(program, start);
        QVERIFY(Activate(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F2);
        MeasurePanel* panel = PanelOf(*form);
        QVERIFY(panel && panel->isVisible());
        const auto* table = panel->findChild<QTableWidget*>();
        const auto strip = [&] {
            const int last = table->rowCount() - 1;
            return table->viewport()->height() - (table->rowViewportPosition(last) + table->rowHeight(last));
        };
        // Each other language in turn, then back to the one it started in.
        std::vector<Lang> switches;
        std::ranges::copy_if(Languages, std::back_inserter(switches), [&](Lang l) { return l != start; });
        switches.push_back(start);
        for (const Lang lang : switches) {
            form->SetLanguage(lang);
            // Every posted layout and placement handled, whatever the strip looks like before.
            for (int round = 0; round < 3; ++round)
                QApplication::processEvents();
            QCOMPARE(strip(), 0);
        }
    }

    // The dependence panel opened with the measurement panel open goes beside both, and the
    // measurement panel opened second beside both as well, on a screen with room for all three.
    void secondPanelBesideTheFirst_data()
    {
        QTest::addColumn<bool>("measurementsFirst");
        QTest::newRow("F2 then F8") << true;
        QTest::newRow("F8 then F2") << false;
    }
    void secondPanelBesideTheFirst()
    {
        QFETCH(bool, measurementsFirst);
        const auto form = MakeForm(Circuit::Choke);
        QVERIFY(Activate(form.get()));
        const QRect screen = form->screen()->availableGeometry();
        form->move(screen.topLeft());
        QTest::keyClick(form.get(), measurementsFirst ? Qt::Key_F2 : Qt::Key_F8);
        QWidget* first = measurementsFirst ? static_cast<QWidget*>(PanelOf(*form)) : form->dependencePanel();
        QVERIFY(first && first->isVisible());
        QTRY_COMPARE(first->frameGeometry(), PlaceFor(*first, *form));
        QTest::keyClick(form.get(), measurementsFirst ? Qt::Key_F8 : Qt::Key_F2);
        QWidget* second = measurementsFirst ? form->dependencePanel() : static_cast<QWidget*>(PanelOf(*form));
        QVERIFY(second && second->isVisible());
        QTRY_COMPARE(second->frameGeometry(), PlaceFor(*second, *form, first));
        const QRect both = form->frameGeometry().united(first->frameGeometry());
        const int room = std::max(screen.right() - both.right(), both.left() - screen.left());
        if (room < second->sizeHint().grownBy(FrameOf(second)).width())
            QSKIP("no room beside both on this screen");
        QVERIFY(!second->frameGeometry().intersects(first->frameGeometry()));
        QVERIFY(!second->frameGeometry().intersects(form->frameGeometry()));
    }
};

QTEST_MAIN(MeasurePanelTest)
#include "measure_panel_test.moc"
