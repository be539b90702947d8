// Both windows, driven through their real widgets offscreen.
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "programs/windows.h"
#include "tests/widget_helpers.h"
#include "window/chart.h"
#include "window/radio_group.h"
#include "window/tform1.h"
#include "window/track_bar_style.h"

namespace {

QString Text(const TForm1& form, const char* label)
{
    return Child<QLabel>(form, label)->text();
}

std::vector<double> Stored(const SampleSeries& s)
{
    return s.StoredY();
}

// Collects what the readout would show, instead of a modal box.
struct Messages {
    explicit Messages(TForm1& form)
    {
        form.setMessageSink([this](QWidget*, const QString& title, const QString& text) {
            titles << title;
            texts << text;
        });
    }
    QStringList titles;
    QStringList texts;
};

QPoint At(PixelPoint p)
{
    return {p.x, p.y};
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetUpApplication();
    }
    void init()
    {
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    }

    void startUp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("lastMs");
        QTest::addColumn<QStringList>("captions");
        struct Designed {
            int samples;
            double lastMs;
            QStringList captions;
        };
        const QStringList shared{"Label1", "R1 0,5", "Label2", "C1 470 мк", "Label3", "Rн 300", "Label4", "Начальная фаза 0 град."};
        const std::map<Circuit, Designed> designed = {
            {Circuit::Capacitor, {1500, 29.98, shared}},
            {Circuit::Choke, {3000, 29.99, shared + QStringList{"Label5", "Rп 0,01", "Label6", "L1 0,1 мГн"}}},
        };
        for (const ProgramEntry& p : Programs) {
            const Designed& d = designed.at(p.circuit);
            QTest::newRow(p.name) << QString::fromLatin1(p.name) << d.samples << d.lastMs << d.captions;
        }
    }
    void startUp()
    {
        QFETCH(QString, program);
        QFETCH(int, samples);
        QFETCH(double, lastMs);
        QFETCH(QStringList, captions);
        const auto form = MakeForm(program);

        QCOMPARE(form->windowTitle(), QStringLiteral("Модель выпрямителя"));
        QCOMPARE(form->size(), QSize(TForm1::ClientWidth, TForm1::ClientHeight));
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Fixed, so that no window manager maximises it on a double click on its title.
        QCOMPARE(form->minimumSize(), form->size());
        QCOMPARE(form->maximumSize(), form->size());
        QCOMPARE(int(form->run().Series1().Count()), samples);
        QCOMPARE(int(form->run().Series3().Count()), samples);

        const Chart* chart = Child<Chart>(*form, "Chart1");
        QCOMPARE(chart->geometry(), QRect(4, 0, 505, 250));
        QCOMPARE(chart->bottomAxis().min, 0.0);
        QVERIFY(std::fabs(chart->bottomAxis().max - lastMs) < 1e-9);
        QCOMPARE(chart->leftAxis().min, 0.0);
        QCOMPARE(chart->leftAxis().max, 800.0);
        QCOMPARE(chart->rightAxis().min, -400.0);
        QCOMPARE(chart->rightAxis().max, 400.0);
        QVERIFY(!chart->reduced(2).empty());

        for (int i = 0; i < captions.size(); i += 2)
            QCOMPARE(Text(*form, qPrintable(captions[i])), captions[i + 1]);
        QVERIFY(Child<QToolButton>(*form, "ShrinkButton")->isEnabled());
        QVERIFY(Child<QToolButton>(*form, "GrowButton")->isEnabled());
        QCOMPARE(Child<RadioGroup>(*form, "ImaxGroup")->itemIndex(), 0);
        QCOMPARE(Child<RadioGroup>(*form, "CFGroup")->itemIndex(), 4);
        QCOMPARE(Child<RadioGroup>(*form, "CFGroup")->item(2)->text(), QStringLiteral("2200"));
        QCOMPARE(Child<RadioGroup>(*form, "CFGroup")->item(3)->text(), QStringLiteral("1000"));
        QCOMPARE(Child<QSlider>(*form, "R2track")->value(), 300);
        QCOMPARE(form->findChild<QSlider*>("L1track") != nullptr, CircuitOf(program) == Circuit::Choke);
    }

    // Every entry of the chart's menu is ticked as its row says; a handler table short of a
    // row names it, which stops the window at start-up.
    void chartCommandsHandled()
    {
        const auto form = MakeForm("pontel");
        for (const ChartCommandRow& row : ChartCommands)
            QCOMPARE(form->commandAction(row.command)->isCheckable(), row.checkable);

        const auto none = [](bool) {};
        std::vector<ChartCommandHandler> all;
        for (const ChartCommandRow& row : ChartCommands)
            all.push_back({row.command, none});
        const auto without = [&](std::initializer_list<ChartCommand> left) {
            std::vector<ChartCommandHandler> handlers;
            for (const ChartCommandHandler& h : all)
                if (std::find(left.begin(), left.end(), h.command) == left.end())
                    handlers.push_back(h);
            return handlers;
        };
        QCOMPARE(MissingChartHandlers(all, false), QString());
        QCOMPARE(MissingChartHandlers(without({ChartCommand::Pin}), true), QStringLiteral("Pin"));
        // The exports fall to the saving handler, where there is one.
        QCOMPARE(MissingChartHandlers(without({ChartCommand::SaveSvg, ChartCommand::Pin}), true), QStringLiteral("Pin"));
        QCOMPARE(MissingChartHandlers(without({ChartCommand::SaveSvg, ChartCommand::Pin}), false), QStringLiteral("Pin, SaveSvg"));
        // A row in the table without a function carries nothing out.
        std::vector<ChartCommandHandler> empty = all;
        empty.front().run = nullptr;
        QCOMPARE(MissingChartHandlers(empty, true), QStringLiteral("Measurements"));
    }

    // Keys on a focused slider move it and recompute; the lower limits hold.
    void sliderKeys_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        for (const char* program : ProgramNames()) {
            const auto row = [program](const char* name) -> QTestData& { return QTest::addRow("%s %s", program, name); };
            row("R1 right") << program << "R1track" << int(Qt::Key_Right) << 6 << "Label1" << "R1 0,6";
            row("R1 page up") << program << "R1track" << int(Qt::Key_PageUp) << 7 << "Label1" << "R1 0,7";
            row("R1 home snaps") << program << "R1track" << int(Qt::Key_Home) << 2 << "Label1" << "R1 0,2";
            row("R1 left") << program << "R1track" << int(Qt::Key_Left) << 4 << "Label1" << "R1 0,4";
            row("R2 home snaps") << program << "R2track" << int(Qt::Key_Home) << 10 << "Label3" << "Rн 10";
            row("R2 end") << program << "R2track" << int(Qt::Key_End) << 1000 << "Label3" << "Rн 1000";
            row("Fi0 home") << program << "Fi0track" << int(Qt::Key_Home) << -180 << "Label4"
                            << "Начальная фаза -180 град.";
            row("Fi0 right") << program << "Fi0track" << int(Qt::Key_Right) << 1 << "Label4" << "Начальная фаза 1 град.";
        }
        QTest::newRow("choke L1 home snaps") << NameOf(Circuit::Choke) << "L1track" << int(Qt::Key_Home) << 1 << "Label6" << "L1 0,1 мГн";
        QTest::newRow("choke L1 page down") << NameOf(Circuit::Choke) << "L1track" << int(Qt::Key_PageDown) << 1 << "Label6"
                                             << "L1 0,1 мГн";
        QTest::newRow("choke L1 end") << NameOf(Circuit::Choke) << "L1track" << int(Qt::Key_End) << 100 << "Label6" << "L1 10,0 мГн";
        QTest::newRow("choke R3 home") << NameOf(Circuit::Choke) << "R3track" << int(Qt::Key_Home) << 0 << "Label5" << "Rп 0,00";
        QTest::newRow("choke R3 right") << NameOf(Circuit::Choke) << "R3track" << int(Qt::Key_Right) << 2 << "Label5" << "Rп 0,02";
    }
    void sliderKeys()
    {
        QFETCH(QString, program);
        QFETCH(QString, slider);
        QFETCH(int, key);
        QFETCH(int, position);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        const auto form = MakeForm(program);
        const std::vector<double> before = Stored(form->run().Series3());
        QSlider* s = Child<QSlider>(*form, qPrintable(slider));
        const int designed = s->value();
        s->setFocus();
        QTest::keyClick(s, Qt::Key(key));
        QCOMPARE(s->value(), position);
        QCOMPARE(Text(*form, qPrintable(label)), caption);
        QCOMPARE(Stored(form->run().Series3()) != before, position != designed);
    }

    // The sweep buttons take no focus, so their keys reach them from any control; the slider
    // that has the keyboard stays where it is, and the buttons name the keys.
    void sweepKeys_data() { AddProgramRows(); }
    void sweepKeys()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        QVERIFY(Activate(form.get()));
        QSlider* load = Child<QSlider>(*form, "R2track");
        load->setFocus();
        // A button's key presses it as a click would look, a moment later.
        QTest::keyClick(load, Qt::Key_Right, Qt::ControlModifier);
        QTRY_COMPARE(form->run().halfPeriods(), Run::StartHalfPeriods + 1);
        QTest::keyClick(load, Qt::Key_Left, Qt::ControlModifier);
        QTRY_COMPARE(form->run().halfPeriods(), Run::StartHalfPeriods);
        QTest::keyClick(load, Qt::Key_Left, Qt::ControlModifier);
        QTRY_COMPARE(form->run().halfPeriods(), Run::StartHalfPeriods - 1);
        QCOMPARE(load->value(), 300);
        const auto* grow = Child<QToolButton>(*form, "GrowButton");
        const QString key = QKeySequence(Qt::CTRL | Qt::Key_Right).toString(QKeySequence::NativeText);
        QCOMPARE(grow->toolTip(), QStringLiteral("Длиннее развертка (%1)").arg(key));
        QCOMPARE(grow->accessibleDescription(), key);
        QCOMPARE(grow->focusPolicy(), Qt::NoFocus);
    }

    // A slider that Tab gives the keyboard is framed all round by a solid line that stands
    // out at least 3:1 from the slider's ground, on a light desktop, a dark one and both
    // high-contrast ones, and where the highlight is too faint (a pale selection colour).
    void sliderFocusFrame_data()
    {
        QTest::addColumn<QPalette>("palette");
        const auto withHighlight = [](QPalette p, QColor highlight) {
            p.setColor(QPalette::Highlight, highlight);
            return p;
        };
        const auto plain = [](QColor text, QColor ground) {
            return QPalette(text, ground, ground.lighter(150), ground.darker(150), ground.darker(120), text, text, ground,
                            ground);
        };
        QTest::newRow("light") << QApplication::palette();
        QTest::newRow("dark") << DarkPalette();
        QTest::newRow("high contrast, white on black") << withHighlight(plain(Qt::white, Qt::black), QColor(0x1a, 0xeb, 0xff));
        QTest::newRow("high contrast, black on white") << withHighlight(plain(Qt::black, Qt::white), QColor(0x37, 0x00, 0x6e));
        QTest::newRow("a pale highlight") << withHighlight(QApplication::palette(), QColor(0xcc, 0xe8, 0xff));
    }
    void sliderFocusFrame()
    {
        QFETCH(QPalette, palette);
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(palette);
        const auto form = MakeForm(Circuit::Choke);
        QVERIFY(Activate(form.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QSlider* slider = Child<QSlider>(*form, "R1track");
        QCOMPARE(QApplication::focusWidget(), slider);
        const QImage picture = slider->grab().toImage();
        QApplication::setPalette(saved);
        const QColor ground = slider->palette().color(slider->backgroundRole());
        // Every pixel of the frame's band along the slider's edges.
        const int band = qRound(TrackBarStyle::FocusFrameWidth * picture.devicePixelRatio());
        int frame = 0, faint = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (x >= band && x < picture.width() - band && y >= band && y < picture.height() - band)
                    continue;
                ++frame;
                const double contrast = ContrastRatio(picture.pixel(x, y) & 0xffffff, ground.rgb() & 0xffffff);
                faint += contrast < MinFocusContrast;
            }
        }
        QVERIFY(frame > 2 * picture.width());
        QVERIFY2(faint == 0, qPrintable(QStringLiteral("%1 of the frame's %2 pixels stand out less than 3:1").arg(faint).arg(frame)));
    }

    // A press on the track beside the thumb moves it by two.
    void sliderTrackClick()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        QSlider* s = Child<QSlider>(*form, "R2track");
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() - TrackBarStyle::ChannelInset - 5, s->height() / 3));
        QCOMPARE(s->value(), 302);
        QCOMPARE(Text(*form, "Label3"), QStringLiteral("Rн 302"));
    }

    void capacitanceItems_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("caption");
        QTest::newRow("capacitor 22") << NameOf(Circuit::Capacitor) << 8 << "C1 22 мк";
        QTest::newRow("capacitor 10000") << NameOf(Circuit::Capacitor) << 0 << "C1 10000 мк";
        QTest::newRow("choke 22") << NameOf(Circuit::Choke) << 8 << "C1 22 мк";
        QTest::newRow("choke 1000") << NameOf(Circuit::Choke) << 3 << "C1 1000 мк";
    }
    void capacitanceItems()
    {
        QFETCH(QString, program);
        QFETCH(int, item);
        QFETCH(QString, caption);
        const auto form = MakeForm(program);
        const std::vector<double> before = Stored(form->run().Series3());
        QRadioButton* b = Child<RadioGroup>(*form, "CFGroup")->item(item);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        QCOMPARE(Child<RadioGroup>(*form, "CFGroup")->itemIndex(), item);
        QCOMPARE(Text(*form, "Label2"), caption);
        QVERIFY(Stored(form->run().Series3()) != before);
        QCOMPARE(form->run().model().GetC(1), CValues[item]);
    }

    // The current scale only rescales the axis: a run would pick up the silently moved load.
    void currentScaleDoesNotRecompute_data() { AddProgramRows(); }
    void currentScaleDoesNotRecompute()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        const std::vector<double> before = Stored(form->run().Series3());
        QSlider* load = Child<QSlider>(*form, "R2track");
        load->blockSignals(true);
        load->setValue(50);
        load->blockSignals(false);

        RadioGroup* scale = Child<RadioGroup>(*form, "ImaxGroup");
        for (const int item : {5, 1, 0}) {
            QTest::mouseClick(scale->item(item), Qt::LeftButton, {}, QPoint(6, scale->item(item)->height() / 2));
            QCOMPARE(Child<Chart>(*form, "Chart1")->leftAxis().max, ImaxValues[item]);
        }
        QCOMPARE(Stored(form->run().Series3()), before);
        QCOMPARE(Text(*form, "Label3"), QStringLiteral("Rн 300"));

        // and a sweep change keeps the chosen scale
        QTest::mouseClick(scale->item(5), Qt::LeftButton, {}, QPoint(6, scale->item(5)->height() / 2));
        QTest::mouseClick(Child<QToolButton>(*form, "GrowButton"), Qt::LeftButton);
        QCOMPARE(Child<Chart>(*form, "Chart1")->leftAxis().max, 16.0);
    }

    void sweepBounds_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("stepsPerHalfPeriod");
        // The models' steps, 20 and 10 us; a circuit missing here fails rather than goes untested.
        const std::map<Circuit, int> stepsOf = {{Circuit::Capacitor, 500}, {Circuit::Choke, 1000}};
        for (const ProgramEntry& p : Programs)
            QTest::newRow(p.name) << QString::fromLatin1(p.name) << stepsOf.at(p.circuit);
    }
    void sweepBounds()
    {
        QFETCH(QString, program);
        QFETCH(int, stepsPerHalfPeriod);
        const auto form = MakeForm(program);
        QToolButton* shrink = Child<QToolButton>(*form, "ShrinkButton");
        QToolButton* grow = Child<QToolButton>(*form, "GrowButton");
        const Chart* chart = Child<Chart>(*form, "Chart1");

        QTest::mouseClick(shrink, Qt::LeftButton);
        QTest::mouseClick(shrink, Qt::LeftButton);
        QCOMPARE(int(form->run().Series2().Count()), stepsPerHalfPeriod);
        QVERIFY(!shrink->isEnabled());
        QVERIFY(grow->isEnabled());
        QVERIFY(chart->bottomAxis().max < 10.0 && chart->bottomAxis().max > 9.9);
        QTest::mouseClick(shrink, Qt::LeftButton);  // disabled: nothing happens
        QCOMPARE(form->run().halfPeriods(), 1);

        QTest::mouseClick(grow, Qt::LeftButton);
        QVERIFY(shrink->isEnabled());
        for (int i = 0; i < 18; ++i)
            QTest::mouseClick(grow, Qt::LeftButton);
        QCOMPARE(form->run().halfPeriods(), 20);
        QVERIFY(!grow->isEnabled());
        QCOMPARE(int(form->run().Series1().Count()), 20 * stepsPerHalfPeriod);
        QVERIFY(chart->bottomAxis().max < 200.0 && chart->bottomAxis().max > 199.9);
        QCOMPARE(shrink->focusPolicy(), Qt::NoFocus);
    }

    // The numbers take the window's language's decimal sign, whatever the desktop's locale.
    void captionsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Lang>("lang");
        QTest::addColumn<QString>("r1");
        QTest::addColumn<QString>("rp");
        QTest::addColumn<QString>("axis");
        QTest::newRow("ru_RU") << "ru_RU" << Lang::Ru << "R1 0,5" << "Rп 0,01" << "0,5";
        QTest::newRow("de_DE") << "de_DE" << Lang::Ru << "R1 0,5" << "Rп 0,01" << "0,5";
        QTest::newRow("en_US") << "en_US" << Lang::Ru << "R1 0,5" << "Rп 0,01" << "0.5";
        QTest::newRow("ru_RU, English") << "ru_RU" << Lang::En << "R1 0.5" << "Rc 0.01" << "0,5";
    }
    void captionsFollowTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(Lang, lang);
        QFETCH(QString, r1);
        QFETCH(QString, rp);
        QFETCH(QString, axis);
        QLocale::setDefault(QLocale(locale));
        const auto form = MakeForm(Circuit::Choke, lang);
        QCOMPARE(Text(*form, "Label1"), r1);
        QCOMPARE(Text(*form, "Label5"), rp);
        QCOMPARE(AxisLabel(QLocale(locale), 0.5), axis);
        QCOMPARE(AxisLabel(QLocale(locale), -400), QLocale(locale).toString(-400));
        QCOMPARE(AxisLabel(QLocale(locale), 27.5).right(1), QStringLiteral("5"));
    }

    void changeAndBack_data() { AddProgramRows(); }
    void changeAndBack()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        const std::vector<double> s1 = Stored(form->run().Series1()), s3 = Stored(form->run().Series3());
        QSlider* load = Child<QSlider>(*form, "R2track");
        load->setValue(150);
        QCOMPARE(Text(*form, "Label3"), QStringLiteral("Rн 150"));
        QVERIFY(Stored(form->run().Series3()) != s3);
        load->setValue(300);
        QCOMPARE(Stored(form->run().Series1()), s1);
        QCOMPARE(Stored(form->run().Series3()), s3);
    }

    void tabOrder_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("order");
        const std::map<Circuit, QStringList> orders = {
            {Circuit::Capacitor, {"R1track", "Fi0track", "R2track", "470", "Chart1", "800"}},
            {Circuit::Choke, {"R1track", "Fi0track", "R2track", "470", "R3track", "L1track", "Chart1", "800"}},
        };
        for (const ProgramEntry& p : Programs)
            QTest::newRow(p.name) << QString::fromLatin1(p.name) << orders.at(p.circuit);
    }
    void tabOrder()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, order);
        const auto form = MakeForm(program);
        QVERIFY(Activate(form.get()));
        // The window opens with the keyboard on the current scale, as it always has.
        QCOMPARE(QApplication::focusWidget(), Child<RadioGroup>(*form, "ImaxGroup")->item(0));
        for (const QString& expected : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            QVERIFY(w);
            const auto* radio = qobject_cast<QRadioButton*>(w);
            QCOMPARE(radio ? radio->text() : w->objectName(), expected);
        }
    }

    // The readout text for a reported sample, in the program's own name.
    void readoutText()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        Messages shown(*form);
        form->Chart1ClickSeries(1, 50);
        QCOMPARE(shown.titles, QStringList{ProgramOf(Circuit::Capacitor)->title});
        QCOMPARE(shown.texts, QStringList{"t=1,0 мc,  Iвх=44,1 A,  Uвх=96,1 В,  Uн=74,6 В"});
    }

    // A press on any device row a curve is painted on, as the desktop delivers it (at the
    // display scale, in fractions of a logical pixel, to the window), opens the readout; a
    // press two rows beyond a level stroke opens none. Again at display scale 2
    // (window_tests_scale_2), where a stroke is four device rows deep.
    void pressOnEveryPaintedRow_data() { AddProgramRows(); }
    void pressOnEveryPaintedRow()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        QVERIFY(Activate(form.get()));
        Messages shown(*form);
        Chart* chart = Child<Chart>(*form, "Chart1");
        QWindow* window = form->windowHandle();
        const QImage picture = chart->grab().toImage();
        const double ratio = picture.devicePixelRatio();
        const QRect plot = chart->devicePlotRect();
        const QPointF chartAt = chart->mapTo(form.get(), QPointF(0, 0));
        ulong time = 0;
        // Presses on the chart's device pixel (x, y), at its corner (where a mouse on the
        // desktop lands) and at its middle (a finer pointer), and whether each read a curve.
        const auto press = [&](int x, int y) {
            int read = 0;
            for (const double within : {0.0, 0.5}) {
                const QPointF local = chartAt + QPointF(x + within, y + within) / ratio;
                const qsizetype before = shown.texts.size();
                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    qt_handleMouseEvent(window, local, window->mapToGlobal(local),
                                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                                        type, Qt::NoModifier, int(time += 1000));
                read += shown.texts.size() > before;
            }
            return read;
        };
        const auto painted = [&](int x, int y) {
            return plot.contains(x, y) && std::any_of(SeriesColours.begin(), SeriesColours.end(), [&](unsigned c) {
                       return (picture.pixel(x, y) & 0xffffff) == c;
                   });
        };
        // The painted rows of one stroke down column x from row y, and whether its neighbours
        // have the very same rows: a level stroke, nothing else painted near it.
        const auto strokeAt = [&](int x, int y) {
            int bottom = y;
            while (painted(x, bottom + 1))
                ++bottom;
            return bottom;
        };
        int strokes = 0, rows = 0;
        for (int x = plot.left() + 1; x < plot.right(); x += 3) {
            for (int y = plot.top(); y <= plot.bottom(); ++y) {
                if (!painted(x, y) || painted(x, y - 1))
                    continue;
                const int bottom = strokeAt(x, y);
                ++strokes;
                for (int row = y; row <= bottom; ++row, ++rows)
                    if (press(x, row) < 2)
                        QFAIL(qPrintable(QStringLiteral("a press on painted (%1, %2), rows %3 to %4, missed")
                                             .arg(x).arg(row).arg(y).arg(bottom)));
                const bool level = [&] {
                    for (const int n : {x - 1, x + 1})
                        if (!painted(n, y) || painted(n, y - 1) || strokeAt(n, y) != bottom)
                            return false;
                    for (const int n : {x - 1, x, x + 1})
                        for (const int off : {-3, -2, bottom - y + 2, bottom - y + 3})
                            if (painted(n, y + off))
                                return false;
                    return true;
                }();
                if (level && plot.contains(x, y - 2) && plot.contains(x, bottom + 2)) {
                    QVERIFY2(press(x, y - 2) == 0, qPrintable(QStringLiteral("two rows above (%1, %2)").arg(x).arg(y)));
                    QVERIFY2(press(x, bottom + 2) == 0, qPrintable(QStringLiteral("two rows below (%1, %2)").arg(x).arg(bottom)));
                }
                y = bottom;
            }
        }
        QVERIFY(strokes > 200);
        QVERIFY(rows >= strokes * StrokeWidth(ratio));
    }

    // Real presses on the chart, at the pixels the samples are drawn at.
    void pressOnCurves_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("title");
        for (const ProgramEntry& p : Programs)
            QTest::newRow(p.name) << QString::fromLatin1(p.name) << QString::fromLatin1(p.title);
    }
    void pressOnCurves()
    {
        QFETCH(QString, program);
        QFETCH(QString, title);
        const auto form = MakeForm(program);
        Messages shown(*form);
        Chart* chart = Child<Chart>(*form, "Chart1");
        QSignalSpy hits(chart, &Chart::clickSeries);
        const Run& run = form->run();

        // The first sample: all three curves start at 0; the yellow one, tried first, decides.
        QTest::mousePress(chart, Qt::LeftButton, {}, At(chart->samplePixel(2, 0)));
        QCOMPARE(hits.count(), 1);
        QCOMPARE(hits.last().at(0).toInt(), 2);
        QCOMPARE(hits.last().at(1).toInt(), 0);
        QCOMPARE(shown.texts.last(), QStringLiteral("t=0,0 мc,  Iвх=0,0 A,  Uвх=0,0 В,  Uн=0,0 В"));
        QCOMPARE(shown.titles.last(), title);

        // The green curve near 1 ms, pressed with the right button: the reported sample lies
        // on the pressed pixel, within a pixel column of 1 ms.
        const std::size_t at1ms = run.Series2().Count() / 30;
        const PixelPoint green = chart->samplePixel(1, at1ms);
        QTest::mousePress(chart, Qt::RightButton, {}, At(green));
        QCOMPARE(hits.count(), 2);
        QCOMPARE(hits.last().at(0).toInt(), 1);
        const int index = hits.last().at(1).toInt();
        QCOMPARE(chart->samplePixel(1, index), green);
        QVERIFY(std::fabs(run.Series2().XValue(index) - 1.0) < 0.1);
        QCOMPARE(shown.texts.last(), QString::fromStdString(ReadoutText(run, run.Series2(), index)));

        // The red curve along the bottom axis, at 10 ms where the bridge is blocked.
        const std::size_t at10ms = run.Series1().Count() / 3;
        QCOMPARE(run.Series1().YValue(at10ms), 0.0);
        QTest::mousePress(chart, Qt::MiddleButton, {}, At(chart->samplePixel(0, at10ms)));
        QCOMPARE(hits.last().at(0).toInt(), 0);
        QVERIFY(shown.texts.last().contains(QStringLiteral("Iвх=0,0 A")));

        // Where the yellow and green curves cross, the yellow one decides the sample.
        std::size_t crossing = 0;
        for (std::size_t i = run.Series2().Count() / 10; i < run.Series2().Count() && !crossing; ++i)
            if (chart->samplePixel(1, i) == chart->samplePixel(2, i))
                crossing = i;
        QVERIFY(crossing > 0);
        QTest::mousePress(chart, Qt::LeftButton, {}, At(chart->samplePixel(2, crossing)));
        QCOMPARE(hits.last().at(0).toInt(), 2);

        // Off every curve, and on the axis labels: nothing.
        const int before = hits.count();
        const QRect plot = chart->plotRect();
        QTest::mousePress(chart, Qt::LeftButton, {}, plot.topLeft() + QPoint(8, 8));
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(plot.left() - 10, plot.bottom()));
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(plot.center().x(), plot.bottom() + 12));
        QCOMPARE(hits.count(), before);
        QCOMPARE(shown.texts.size(), before);
    }

    // Where the source crosses zero it lands a hair below; the readout shows no "-0,0".
    void readoutHasNoNegativeZero_data() { AddProgramRows(); }
    void readoutHasNoNegativeZero()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        Messages shown(*form);
        const Run& run = form->run();
        for (std::size_t i = 0; i < run.Series2().Count(); ++i)
            if (run.Series2().YValue(i) < 0 && run.Series2().YValue(i) > -0.05)
                form->Chart1ClickSeries(1, int(i));
        QVERIFY(!shown.texts.isEmpty());
        for (const QString& text : shown.texts) {
            QVERIFY2(text.contains(QStringLiteral("Uвх=0,0 В")), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("-0,0")), qPrintable(text));
        }
    }

    // What a screen reader meets: the window, the chart and the circuit picture by their
    // roles, no node without a name, and each slider by a name of its own.
    void accessibleTree_data() { AddProgramRows(); }
    void accessibleTree()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        struct Node {
            QAccessible::Role role;
            QString name;
            QString object;
        };
        std::vector<Node> tree;
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            tree.push_back({node->role(), node->text(QAccessible::Name), node->object()->objectName()});
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(form.get()));

        QCOMPARE(tree.front().role, QAccessible::Window);
        std::map<QAccessible::Role, QStringList> names;
        for (const Node& node : tree) {
            QVERIFY2(!node.name.isEmpty(), qPrintable(QStringLiteral("%1 has no name").arg(node.object)));
            names[node.role] << node.name;
        }
        QCOMPARE(names[QAccessible::Chart].size(), 1);
        QCOMPARE(names[QAccessible::Graphic].size(), 1);
        const QStringList& sliders = names[QAccessible::Slider];
        QCOMPARE(sliders.size(), int(form->findChildren<QSlider*>().size()));
        QCOMPARE(QSet<QString>(sliders.begin(), sliders.end()).size(), sliders.size());
    }

    // A screen reader reads a slider as its caption writes it: the element's value in its unit
    // (not the position), from the lower limit to the top, and sets it so.
    void slidersReadTheElement_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("greatest");
        QTest::addColumn<double>("typed");
        QTest::addColumn<int>("position");
        QTest::newRow("R1") << NameOf(Circuit::Capacitor) << "R1track" << 0.5 << 0.2 << 50.0 << 0.7 << 7;
        QTest::newRow("Rн") << NameOf(Circuit::Capacitor) << "R2track" << 300.0 << 10.0 << 1000.0 << 12.0 << 12;
        QTest::newRow("phase") << NameOf(Circuit::Capacitor) << "Fi0track" << 0.0 << -180.0 << 180.0 << -30.0 << -30;
        QTest::newRow("Rп") << NameOf(Circuit::Choke) << "R3track" << 0.01 << 0.0 << 1.0 << 0.05 << 5;
        QTest::newRow("L1") << NameOf(Circuit::Choke) << "L1track" << 0.1 << 0.1 << 10.0 << 2.5 << 25;
        QTest::newRow("below the limit") << NameOf(Circuit::Choke) << "L1track" << 0.1 << 0.1 << 10.0 << 0.0 << 1;
    }
    void slidersReadTheElement()
    {
        QFETCH(QString, program);
        QFETCH(QString, slider);
        QFETCH(double, value);
        QFETCH(double, least);
        QFETCH(double, greatest);
        QFETCH(double, typed);
        QFETCH(int, position);
        const auto form = MakeForm(program);
        auto* s = form->findChild<QSlider*>(slider);
        QAccessibleValueInterface* read = QAccessible::queryAccessibleInterface(s)->valueInterface();
        QVERIFY(read);
        QCOMPARE(read->currentValue().toDouble(), value);
        QCOMPARE(read->minimumValue().toDouble(), least);
        QCOMPARE(read->maximumValue().toDouble(), greatest);
        read->setCurrentValue(typed);
        QCOMPARE(s->value(), position);
    }

    // Each move of the chart's cursor puts the focus on a child named with the new point, the
    // other of two in turn, which a screen reader speaks as it would not the description's change.
    // (The focus event itself goes out only to a screen reader; the end-to-end test hears it.)
    void cursorMovesAreSpoken()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        QVERIFY(Activate(form.get()));
        auto* chart = form->findChild<Chart*>();
        chart->setFocus();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(chart);
        QCOMPARE(read->childCount(), 0);  // not moved yet: the chart itself says the point
        QStringList heard;
        QAccessibleInterface* before = nullptr;
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_End}) {
            QTest::keyClick(chart, key);
            QAccessibleInterface* cursor = read->focusChild();
            QVERIFY(cursor && cursor != before);
            QCOMPARE(read->indexOfChild(cursor) >= 0, true);
            QVERIFY(chart->accessibleDescription().startsWith(cursor->text(QAccessible::Name) + QStringLiteral(". H")));
            QVERIFY(cursor->state().focused);
            if (before)
                QVERIFY(!before->state().focused && before->text(QAccessible::Name) != cursor->text(QAccessible::Name));
            heard << cursor->text(QAccessible::Name);
            before = cursor;
        }
        QCOMPARE(QSet<QString>(heard.begin(), heard.end()).size(), 3);
        form->findChild<QSlider*>("R1track")->setFocus();
        QVERIFY(!chart->hasFocus());
        QCOMPARE(read->childCount(), 0);
    }

    // H plays the chosen curve from cursor A to the end over its own axis, B and the off-scale
    // marks marked; 1 to 3 choose the curve. Where there is no sound output, H gives a message
    // and nothing else changes; nothing plays unasked.
    void audioTraceKeys()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        QStringList errors;
        form->setErrorSink([&](QWidget*, const QString&, const QString& text) { errors << text; });
        QVERIFY(Activate(form.get()));
        auto* chart = form->findChild<Chart*>();
        chart->setFocus();
        QVERIFY(chart->toolTip().contains(QStringLiteral("H — звуковой след")));
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(chart, Qt::Key_Right);
        const std::size_t b = chart->cursors().a;
        QTest::keyClick(chart, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(chart, Qt::Key_Home);
        const std::size_t count = form->run().Series1().Count();

        AudioTraceCurve current = chart->audioTrace();
        QCOMPARE(current.values.size(), count);
        QCOMPARE(current.values.data(), form->run().Series1().StoredY().data());
        QCOMPARE(current.min, chart->leftAxis().min);
        QCOMPARE(current.max, chart->leftAxis().max);
        QCOMPARE(current.mark, std::optional<std::size_t>(b));
        QTest::keyClick(chart, Qt::Key_3);
        QCOMPARE(chart->traceSeries(), 2);
        const AudioTraceCurve load = chart->audioTrace();
        QCOMPARE(load.values.data(), form->run().Series3().StoredY().data());
        QCOMPARE(load.max, chart->rightAxis().max);
        QTest::keyClick(chart, Qt::Key_End);
        QCOMPARE(chart->audioTrace().values.size(), std::size_t(1));
        QVERIFY(!chart->audioTrace().mark);  // B lies before A

        QVERIFY(!chart->tracePlaying());
        const Cursors before = chart->cursors();
        QTest::keyClick(chart, Qt::Key_H);
        QCOMPARE(chart->tracePlaying(), errors.isEmpty());
        if (!errors.isEmpty())
            QCOMPARE(errors, QStringList{QString::fromStdString(std::string(Text(Lang::Ru, Msg::NoSoundOutput)))});
        QTest::keyClick(chart, Qt::Key_Escape);  // stops a trace, else takes B away
        QVERIFY(!chart->tracePlaying());
        QCOMPARE(chart->cursors().a, before.a);
    }

    // The default readout: a modal box with the text, one OK button and no icon.
    void messageBox()
    {
        const auto form = MakeForm(Circuit::Choke);
        QString title, text;
        int buttons = -1;
        bool closedByReturn = false;
        QMessageBox::Icon icon = QMessageBox::Warning;
        // Only reads and closes whatever modal window opened: an assertion here would leave it open.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                buttons = int(box->buttons().size());
                QTest::keyClick(box, Qt::Key_Return);
                closedByReturn = !box->isVisible();
                if (!closedByReturn)
                    box->done(QMessageBox::Ok);
            } else if (modal) {
                modal->close();
            }
        });
        form->Chart1ClickSeries(2, 0);
        QCOMPARE(title, QString::fromLatin1(ProgramOf(Circuit::Choke)->title));
        QCOMPARE(text, QStringLiteral("t=0,0 мc,  Iвх=0,0 A,  Uвх=0,0 В,  Uн=0,0 В"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(buttons, 1);
        QVERIFY(closedByReturn);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
