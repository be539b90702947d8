// Comparing and reporting from either window, through its real widgets offscreen: the pinned
// run, the keyboard cursor with its description and the panel's rows, and each export with
// its failures.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSlider>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "run/compare.h"
#include "tests/widget_helpers.h"
#include "trace_path.h"
#include "window/chart.h"
#include "window/measure_panel.h"
#include "window/radio_group.h"
#include "window/save_failure.h"
#include "window/texts.h"
#include "window/tform1.h"

namespace {

struct Messages {
    explicit Messages(TForm1& form)
    {
        form.setMessageSink([this](QWidget*, const QString&, const QString& text) { texts << text; });
        form.setErrorSink([this](QWidget*, const QString&, const QString& text) { errors << text; });
    }
    QStringList texts;
    QStringList errors;
};

void Trigger(const TForm1& form, ChartCommand command)
{
    form.commandAction(command)->trigger();
}

QString ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Permissions stop this process as they stop a user: root lets go, for good, of the
// capabilities that pass over them (the ones access() reads too). False where it cannot.
bool AsAUser()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        const std::uint32_t bit = 1u << (capability % 32);
        data[capability / 32].effective &= ~bit;
        data[capability / 32].permitted &= ~bit;
        data[capability / 32].inheritable &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}

// The device pixel of sample i of a pinned series, as a logical position for a press.
QPoint PressAt(const Chart& chart, PixelPoint p)
{
    const double r = chart.curveRatio();
    return QPoint(int((p.x + 0.5) / r), int((p.y + 0.5) / r));
}

QStringList PanelColumnTitles(const MeasurePanel& panel)
{
    const auto* table = panel.findChild<QTableWidget*>();
    QStringList titles;
    for (int c = 0; c < table->columnCount(); ++c)
        titles << table->horizontalHeaderItem(c)->text();
    return titles;
}

}  // namespace

class CompareWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetUpApplication();
        AsAUser();
    }
    void init() { QLocale::setDefault(QLocale(QStringLiteral("ru_RU"))); }

    // Pinned, the run stays put while the sliders move; the sweep runs it again at the new
    // length; unpinned, nothing of it is left.
    void pinFollowsTheSweepAndUnpins_data() { AddProgramRows(); }
    void pinFollowsTheSweepAndUnpins()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        QVERIFY(Activate(form.get()));
        const Chart* chart = Child<Chart>(*form, "Chart1");
        QVERIFY(!form->commandAction(ChartCommand::Unpin)->isEnabled());
        const std::vector<double> designed = form->run().Series3().StoredY();
        QTest::keyClick(form.get(), Qt::Key_F3);
        QVERIFY(form->pinned());
        QVERIFY(chart->hasPinned());
        QVERIFY(form->commandAction(ChartCommand::Unpin)->isEnabled());

        Child<QSlider>(*form, "R2track")->setValue(100);
        QCOMPARE(form->pinned()->run().Series3().StoredY(), designed);
        QVERIFY(form->run().Series3().StoredY() != designed);
        QVERIFY(!chart->reducedPinned(2).empty());

        Child<QToolButton>(*form, "GrowButton")->click();
        QCOMPARE(form->pinned()->run().halfPeriods(), 4);
        QCOMPARE(form->pinned()->run().Series3().Count(), form->run().Series3().Count());
        QCOMPARE(form->pinned()->positions().R2, 300);

        QTest::keyClick(form.get(), Qt::Key_F3, Qt::ShiftModifier);
        QVERIFY(!form->pinned());
        QVERIFY(!chart->hasPinned());
        QVERIFY(chart->reducedPinned(2).empty());
    }

    // A press on a pinned curve where no live curve lies gives the pinned run's values,
    // marked as such; a press on a live curve still gives the live readout.
    void pressOnThePinnedRun()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        Messages shown(*form);
        Chart* chart = Child<Chart>(*form, "Chart1");
        form->PinRun();
        // Through 50 ohm into 10 ohm the live load voltage stays far below the pinned one.
        Child<QSlider>(*form, "R1track")->setValue(500);
        Child<QSlider>(*form, "R2track")->setValue(10);

        const std::vector<PixelPoint>& pinned = chart->reducedPinned(2);
        const std::vector<PixelPoint>& live = chart->reduced(2);
        // A column late in the run where the two load voltages stand far apart.
        const PixelPoint p = pinned[pinned.size() * 9 / 10];
        const auto far = std::all_of(live.begin(), live.end(), [&](PixelPoint q) { return q.x != p.x || std::abs(q.y - p.y) > 20; });
        QVERIFY(far);
        QTest::mouseClick(chart, Qt::LeftButton, {}, PressAt(*chart, p));
        QCOMPARE(shown.texts.size(), 1);
        QVERIFY2(shown.texts[0].startsWith(QStringLiteral("Запомненный прогон (R1 0,5, C1 470 мк, Rн 300, ")),
                 qPrintable(shown.texts[0]));

        QTest::mouseClick(chart, Qt::LeftButton, {}, PressAt(*chart, live[live.size() / 2]));
        QCOMPARE(shown.texts.size(), 2);
        QVERIFY2(shown.texts[1].startsWith(QStringLiteral("t=")), qPrintable(shown.texts[1]));
    }

    // The panel shows the pinned run's figures second, with their change, and heads them
    // with its setting; unpinned it is the table it always was.
    void panelBesideThePinnedRun()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        form->MeasurementsToggle(true);
        auto* panel = form->findChild<MeasurePanel*>(QStringLiteral("MeasurePanel"));
        const QStringList plain = PanelColumnTitles(*panel);
        form->PinRun();
        Child<RadioGroup>(*form, "CFGroup")->item(0)->click();
        QCOMPARE(PanelColumnTitles(*panel), (QStringList{"Величина", "Значение", "Сравнение", "Разница",
                                                         "Оценка по формуле", "Отличие"}));
        const QString heading = Child<QLabel>(*panel, "Setting")->text();
        QVERIFY2(heading.contains(QStringLiteral("C1 10000 мк")) && heading.contains(QStringLiteral("\nСравнение: R1 0,5, C1 470 мк")),
                 qPrintable(heading));
        const PanelRow& ud = panel->rows().front();
        QVERIFY(ud.reference != ud.value);
        QVERIFY(ud.change.starts_with('+'));  // the larger capacitor holds the voltage higher
        form->UnpinRun();
        QCOMPARE(PanelColumnTitles(*panel), plain);
    }

    // Reached by Tab, the chart's cursor moves by the keys; its description carries the
    // values at the cursor; Enter opens the readout a press would; Shift+Enter puts B and the
    // panel shows the differences.
    void keyboardCursor_data() { AddProgramRows(); }
    void keyboardCursor()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        QVERIFY(Activate(form.get()));
        Messages shown(*form);
        Chart* chart = Child<Chart>(*form, "Chart1");
        // The last stop before the chart: the choke filter's L1, the capacitor filter's last C1.
        QWidget* last = LayoutOf(program.toStdString(), Lang::Ru)->circuit == Circuit::Choke
                            ? static_cast<QWidget*>(Child<QSlider>(*form, "L1track"))
                            : Child<RadioGroup>(*form, "CFGroup")->item(int(CValues.size()) - 1);
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chart);
        const Run& run = form->run();
        // The point, then the audio trace's keys.
        const auto described = [](const std::string& point) {
            return QString::fromStdString(point + ". " + std::string(Text(Lang::Ru, Msg::AudioTraceKeys)));
        };
        QCOMPARE(chart->accessibleDescription(), described(CursorText(run, 0)));

        QTest::keyClick(chart, Qt::Key_Right);
        const std::size_t oneColumn = chart->cursors().a;
        QVERIFY(oneColumn > 0 && oneColumn < 20);
        QTest::keyClick(chart, Qt::Key_Right, Qt::ShiftModifier);
        const std::size_t perMs = std::size_t(std::lround(1.0 / run.Series1().XMultiplier));
        QCOMPARE(chart->cursors().a, oneColumn + perMs);
        QCOMPARE(chart->accessibleDescription(), described(CursorText(run, oneColumn + perMs)));
        QTest::keyClick(chart, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(chart->cursors().b, std::optional<std::size_t>(oneColumn + perMs));
        QTest::keyClick(chart, Qt::Key_End);
        QCOMPARE(chart->cursors().a, run.Series1().Count() - 1);
        QTest::keyClick(chart, Qt::Key_Right);  // stays at the end
        QCOMPARE(chart->cursors().a, run.Series1().Count() - 1);

        auto* panel = form->findChild<MeasurePanel*>(QStringLiteral("MeasurePanel"));
        QVERIFY(panel && panel->isVisible());
        const std::vector<PanelRow>& rows = panel->rows();
        QVERIFY(rows.size() >= 4);
        QVERIFY(rows[rows.size() - 4].name.starts_with("Курсоры: Δt"));
        const double dt = run.Series1().XValue(run.Series1().Count() - 1) - run.Series1().XValue(oneColumn + perMs);
        QCOMPARE(QString::fromStdString(rows[rows.size() - 4].value), QLocale().toString(dt, 'f', 2) + " мс");

        QTest::keyClick(chart, Qt::Key_Home);
        QCOMPARE(chart->cursors().a, std::size_t(0));
        QTest::keyClick(chart, Qt::Key_Space);
        QTest::keyClick(chart, Qt::Key_Return);
        QCOMPARE(shown.texts.size(), 2);
        QCOMPARE(shown.texts[0], QString::fromStdString(ReadoutText(run, run.Series1(), 0)));
        QTest::keyClick(chart, Qt::Key_Escape);
        QVERIFY(!chart->cursors().b);
        QVERIFY(!panel->rows().back().name.starts_with("Курсоры"));
    }

    // Each export writes what the core writes, whole: the CSV as the trace tool prints it
    // (with the pinned run's columns), an SVG with its curves as paths, a netlist ngspice
    // runs, a PNG of the chart; and the chart goes to the clipboard as an image.
    void exports()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        Messages shown(*form);
        QTemporaryDir dir(QDir::tempPath() + "/exports with 'quotes' XXXXXX");
        QVERIFY(dir.isValid());
        Child<QSlider>(*form, "R2track")->setValue(200);
        const auto save = [&](ChartCommand command, const QString& name) {
            const QString path = dir.filePath(name);
            form->setFileChooser([path](QWidget*, const QString& suggested, const QString& filter) {
                return suggested.endsWith(filter.section('.', 1).chopped(1)) ? path : QString();
            });
            Trigger(*form, command);
            return path;
        };

        QProcess trace;
        trace.start(QString::fromUtf8(TracePath), {"--circuit", "capacitor", "--rload", "200"});
        QVERIFY(trace.waitForFinished(30000));
        const QString expected = QString::fromUtf8(trace.readAllStandardOutput());
        QCOMPARE(ReadAll(save(ChartCommand::SaveCsv, "run.csv")), expected);

        form->PinRun();
        const QStringList withPinned = ReadAll(save(ChartCommand::SaveCsv, "pinned.csv")).split('\n');
        QCOMPARE(withPinned[0], QStringLiteral("t_ms,Iin_A,Uin_V,Uout_V,ref_Iin_A,ref_Uin_V,ref_Uout_V"));
        QCOMPARE(withPinned[1].section(',', 0, 3), expected.split('\n')[1]);
        QCOMPARE(withPinned[1].section(',', 4), expected.split('\n')[1].section(',', 1));

        QXmlStreamReader svg(ReadAll(save(ChartCommand::SaveSvg, "chart.svg")));
        int live = 0, pinned = 0;
        while (!svg.atEnd()) {
            if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == QLatin1String("path")) {
                const QString kind = svg.attributes().value("class").toString();
                live += kind == "live";
                pinned += kind == "reference";
                QVERIFY(svg.attributes().value("d").startsWith('M'));
            }
        }
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
        QCOMPARE(live, 3);
        QCOMPARE(pinned, 3);

        const QString netlist = ReadAll(save(ChartCommand::SaveNetlist, "setting.cir"));
        QVERIFY(netlist.contains(QStringLiteral("Rload out 0 200\n")));
        if (const QString ngspice = QStandardPaths::findExecutable("ngspice"); !ngspice.isEmpty()) {
            QProcess spice;
            spice.start(ngspice, {"-b", dir.filePath("setting.cir")});
            QVERIFY(spice.waitForFinished(60000));
            QCOMPARE(spice.exitCode(), 0);
            QVERIFY(spice.readAllStandardOutput().contains("v(out)"));
        }

        const QImage png(save(ChartCommand::SavePng, "chart.png"));
        const Chart* chart = Child<Chart>(*form, "Chart1");
        QCOMPARE(png.size(), chart->size() * chart->devicePixelRatioF());
        QVERIFY(shown.errors.isEmpty());

        Trigger(*form, ChartCommand::CopyImage);
        QCOMPARE(QGuiApplication::clipboard()->image().size(), png.size());
    }

    // The reason a failed export gives, from what stands at the file's place and where the
    // write stopped: always about the file chosen, never the temporary one beside it.
    void saveFailureReasons()
    {
        const struct {
            const char* what;
            SaveFacts facts;
            Msg reason;
        } cases[] = {
            {"no such folder", {.folderExists = false, .folderWritable = false}, Msg::ReasonNoFolder},
            {"a folder of the file's name", {.fileExists = true, .fileIsFolder = true}, Msg::ReasonIsFolder},
            {"a new file in a folder that cannot be written", {.folderWritable = false}, Msg::ReasonFolderCreate},
            {"an existing file in a folder that cannot be written",
             {.folderWritable = false, .fileExists = true}, Msg::ReasonFolderReplace},
            {"a read-only file in a folder that cannot be written, as root leaves another's",
             {.folderWritable = false, .fileExists = true, .fileWritable = false}, Msg::ReasonFolderReplace},
            {"a read-only file", {.fileExists = true, .fileWritable = false}, Msg::ReasonReadOnly},
            {"a folder that refuses a new file all the same (a file system of its own)", {.error = QFileDevice::OpenError},
             Msg::ReasonFolderCreate},
            {"writing failed", {.failedAt = SaveStep::Write, .error = QFileDevice::WriteError}, Msg::ReasonWrite},
            {"the disk full as the rest is written out", {.failedAt = SaveStep::Commit, .error = QFileDevice::WriteError},
             Msg::ReasonWrite},
            {"replacing the file failed", {.fileExists = true, .failedAt = SaveStep::Commit, .error = QFileDevice::RenameError},
             Msg::ReasonReplace},
            {"the folder closed while writing", {.folderWritable = false, .fileExists = true, .failedAt = SaveStep::Commit,
                                                 .error = QFileDevice::RenameError}, Msg::ReasonFolderReplace},
            {"putting a new file in place failed", {.failedAt = SaveStep::Commit, .error = QFileDevice::RenameError},
             Msg::ReasonFolderCreate},
        };
        for (const auto& c : cases)
            QVERIFY2(SaveFailureReason(c.facts) == c.reason,
                     qPrintable(QStringLiteral("%1: %2").arg(c.what, QText(Lang::En, SaveFailureReason(c.facts)))));
    }

    // A failed export says why, about the file chosen, and leaves what stood there before as
    // it was. Run as a user whom permissions stop, which root is not.
    void exportFailures_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("reason");
        QTest::newRow("a folder in the way") << "folder" << int(Msg::ReasonIsFolder);
        QTest::newRow("a file in a folder that cannot be written") << "locked/run.csv" << int(Msg::ReasonFolderReplace);
        QTest::newRow("a new file in a folder that cannot be written") << "locked/new.csv" << int(Msg::ReasonFolderCreate);
        // Another's file in another's folder, as a file of root's in a system folder is to a user.
        QTest::newRow("a read-only file in a folder that cannot be written")
            << "locked/read-only.csv" << int(Msg::ReasonFolderReplace);
        QTest::newRow("a read-only file") << "read-only.csv" << int(Msg::ReasonReadOnly);
        QTest::newRow("a folder that does not exist") << "missing/run.csv" << int(Msg::ReasonNoFolder);
        QTest::newRow("a file system nobody writes to") << "/proc/rectifier-run.csv" << int(Msg::ReasonFolderCreate);
    }
    void exportFailures()
    {
        QFETCH(QString, target);
        QFETCH(int, reason);
        const auto form = MakeForm(Circuit::Choke);
        Messages shown(*form);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(QDir(dir.path()).mkdir("locked"));
        const auto earlier = [&](const QString& name) {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write("earlier\n") == 8;
        };
        for (const char* name : {"locked/run.csv", "locked/read-only.csv", "read-only.csv"})
            QVERIFY(earlier(name));
        for (const char* name : {"locked/read-only.csv", "read-only.csv"})
            QFile::setPermissions(dir.filePath(name), QFileDevice::ReadOwner);
        QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        const bool stopped = !QFileInfo(dir.filePath("locked")).isWritable() && !QFileInfo(dir.filePath("read-only.csv")).isWritable();
        if ((target.startsWith("locked") || target.startsWith("read-only")) && !stopped)
            QSKIP("running as a user whom permissions do not stop");

        const QString path = target.startsWith('/') ? target : dir.filePath(target);
        for (const ChartCommand command : {ChartCommand::SaveCsv, ChartCommand::SavePng}) {
            QVERIFY(!form->WriteExport(command, path));
            QCOMPARE(shown.errors, QStringList{QString::fromStdString(Text(
                                       Lang::Ru, Msg::SaveFailed,
                                       {QDir::toNativeSeparators(path).toStdString(), Text(Lang::Ru, Msg(reason))}))});
            shown.errors.clear();
        }
        for (const char* name : {"locked/run.csv", "locked/read-only.csv", "read-only.csv"})
            QCOMPARE(ReadAll(dir.filePath(name)), QStringLiteral("earlier\n"));
        QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
        QCOMPARE(QDir(dir.filePath("locked")).entryList(QDir::Files | QDir::Hidden), (QStringList{"read-only.csv", "run.csv"}));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"read-only.csv"});
    }
};

QTEST_MAIN(CompareWindowTest)
#include "compare_window_test.moc"
