// The chart of a figure against a parameter beside the window: opened by its command or a
// link, its points those of the trace tool's sweep from the present setting, following every
// change, its cursor on the keys and spoken as its description.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QSlider>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "widget_helpers.h"
#include "window/dependence_panel.h"

namespace {

// The panel's points against the library's sweep of the same setting.
bool SameAsTheLibrary(const DependencePanel& panel, const Positions& base)
{
    const DependenceAxis axis = *DependenceAxisOf(panel.parameter(), base);
    const std::vector<DependencePoint> expected = *DependenceFigure(axis, MeasureDependence(axis), panel.figure());
    const std::vector<DependencePoint>& shown = panel.chart()->points();
    if (shown.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].x != expected[i].x || shown[i].value != expected[i].value || shown[i].approx != expected[i].approx)
            return false;
    return true;
}

Positions PositionsOf(const TForm1& form, Circuit circuit)
{
    Positions p = DesignedPositions(circuit);
    for (const SliderParam& s : Sliders)
        if (s.In(circuit))
            p.*s.position = Child<QSlider>(form, s.name)->value();
    return p;
}

}  // namespace

class DependenceWindowTest : public QObject {
    Q_OBJECT

private slots:
    void openedFollowsAndSpeaks()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        form->commandAction(ChartCommand::Dependence)->trigger();
        DependencePanel* panel = form->dependencePanel();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(panel->choose("c1", "uout_ripple_pp_V"));
        QTRY_VERIFY(!panel->busy());
        QVERIFY(SameAsTheLibrary(*panel, PositionsOf(*form, Circuit::Capacitor)));

        // The cursor starts at the present capacitance and speaks each point it reaches.
        DependenceChart* chart = panel->chart();
        QCOMPARE(chart->cursor(), 4u);
        QVERIFY2(chart->accessibleDescription().startsWith("C1, мкФ: 470; Размах пульсаций, В: "),
                 qPrintable(chart->accessibleDescription()));
        QTest::keyClick(chart, Qt::Key_Right);
        QVERIFY(chart->accessibleDescription().startsWith("C1, мкФ: 1000; "));
        QVERIFY(chart->accessibleDescription().contains("; по формуле "));
        QTest::keyClick(chart, Qt::Key_End);
        QCOMPARE(chart->cursor(), 8u);
        QTest::keyClick(chart, Qt::Key_Home);
        QCOMPARE(chart->cursor(), 0u);

        // Another figure shows at once; a change of the setting is computed again, and of two
        // quick changes only the last one's points stand.
        auto* figures = Child<QComboBox>(*panel, "DependenceFigure");
        figures->setCurrentIndex(figures->findData("power_factor"));
        QVERIFY(!panel->busy());
        QVERIFY(SameAsTheLibrary(*panel, PositionsOf(*form, Circuit::Capacitor)));
        Child<QSlider>(*form, "R2track")->setValue(100);
        Child<QSlider>(*form, "R2track")->setValue(150);
        QVERIFY(panel->busy());
        QTRY_VERIFY(!panel->busy());
        QVERIFY(SameAsTheLibrary(*panel, PositionsOf(*form, Circuit::Capacitor)));
    }

    // The wider ranges reach further down in Rн at the same positions: turned on or off with
    // the panel open, the chart is measured again over the new range at once.
    void wideRangesRedrawAtOnce()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        QVERIFY(form->OpenLink("#sweep=rload,uout_avg_V"));
        DependencePanel* panel = form->dependencePanel();
        QTRY_VERIFY(!panel->busy());
        const auto firstX = [&] { return panel->chart()->points().front().x; };
        const double designedLeast = firstX();
        for (const bool on : {true, false}) {
            form->commandAction(ChartCommand::WideRanges)->trigger();
            QVERIFY(panel->busy());
            QTRY_VERIFY(!panel->busy());
            Positions base = PositionsOf(*form, Circuit::Capacitor);
            base.wide = on;
            QVERIFY(SameAsTheLibrary(*panel, base));
            QCOMPARE(firstX() < designedLeast, on);
        }
    }

    // A screen reader hears each chooser's chosen item with its label: opened, chosen by a
    // link or the keys, and after a switch of language.
    void choosersSpeakTheirChoice()
    {
        const auto form = MakeForm(Circuit::Choke);
        QVERIFY(form->OpenLink("#sweep=l1,ripple_factor"));
        DependencePanel* panel = form->dependencePanel();
        QVERIFY(panel && panel->isVisible());
        auto* figures = Child<QComboBox>(*panel, "DependenceFigure");
        auto* parameters = Child<QComboBox>(*panel, "DependenceParameter");
        const auto spoken = [](QComboBox* box) {
            return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
        };
        const auto check = [&](const QString& figure, const QString& parameter) {
            QCOMPARE(figures->currentText(), figure);
            QCOMPARE(parameters->currentText(), parameter);
            QCOMPARE(spoken(figures), figure);
            QCOMPARE(spoken(parameters), parameter);
        };
        check(QStringLiteral("Коэффициент пульсаций"), QStringLiteral("L1, мГн"));
        QVERIFY(panel->choose("c1", "power_factor"));
        check(QStringLiteral("Коэффициент мощности"), QStringLiteral("C1, мкФ"));
        parameters->setFocus();
        QTest::keyClick(parameters, Qt::Key_Home);
        check(QStringLiteral("Коэффициент мощности"), QStringLiteral("Rд, Ом"));
        form->SetLanguage(Lang::En);
        check(QStringLiteral("Power factor"), QStringLiteral("Rs, ohms"));
    }

    void theLinkCarriesTheView()
    {
        const auto form = MakeForm(Circuit::Choke);
        QVERIFY(form->OpenLink(std::string(ProgramOf(Circuit::Choke)->name) + ".html#rload=50&sweep=l1,ripple_factor"));
        DependencePanel* panel = form->dependencePanel();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->parameter(), "l1");
        QCOMPARE(panel->figure(), "ripple_factor");
        QTRY_VERIFY(!panel->busy());
        QVERIFY(SameAsTheLibrary(*panel, PositionsOf(*form, Circuit::Choke)));
        form->CopyLink();
        QVERIFY(QGuiApplication::clipboard()->text().contains("&sweep=l1,ripple_factor"));
        Child<QComboBox>(*panel, "DependenceParameter")->setCurrentIndex(
            Child<QComboBox>(*panel, "DependenceParameter")->findData("rload"));
        form->CopyLink();
        QVERIFY(QGuiApplication::clipboard()->text().contains("&sweep=rload,ripple_factor"));
        // Closed, the link opens no view.
        form->commandAction(ChartCommand::Dependence)->trigger();
        QVERIFY(!panel->isVisible());
        form->CopyLink();
        QVERIFY(!QGuiApplication::clipboard()->text().contains("sweep="));
    }

    // A figure held back for a prediction is neither offered nor exported until the reveal,
    // and held back again when the setting changes.
    void heldBackUntilRevealed()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        QVERIFY(form->OpenLink("#hide=uout_ripple_pp_V&sweep=c1,uout_ripple_pp_V"));
        DependencePanel* panel = form->dependencePanel();
        auto* figures = Child<QComboBox>(*panel, "DependenceFigure");
        QTRY_VERIFY(!panel->busy());
        QCOMPARE(figures->findData("uout_ripple_pp_V"), -1);
        QVERIFY(panel->figure() != "uout_ripple_pp_V");
        const auto header = [&] { return QString::fromStdString(panel->csv()).section('\n', 0, 0).split(','); };
        QVERIFY(!header().contains("uout_ripple_pp_V") && !header().contains("approx_uout_ripple_pp_V"));
        QVERIFY(header().contains("uout_avg_V"));
        form->Reveal();
        QVERIFY(figures->findData("uout_ripple_pp_V") >= 0);
        QVERIFY(header().contains("uout_ripple_pp_V"));
        Child<QSlider>(*form, "R2track")->setValue(200);
        QCOMPARE(figures->findData("uout_ripple_pp_V"), -1);
    }

    // The CSV as the trace tool prints the sweep, the SVG with the figure's and the rule's
    // lines, the PNG the chart's picture.
    void exports()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        form->DependenceToggle(true);
        DependencePanel* panel = form->dependencePanel();
        QVERIFY(panel->choose("c1", "uout_ripple_pp_V"));
        QTRY_VERIFY(!panel->busy());
        QTemporaryDir dir;
        const auto read = [&](const QString& suffix) {
            const QString path = dir.filePath("sweep." + suffix);
            const bool written = form->WriteDependenceExport(suffix, path);
            QFile file(path);
            return written && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const DependenceAxis axis = *DependenceAxisOf("c1", PositionsOf(*form, Circuit::Capacitor));
        QCOMPARE(read("csv").toStdString(), DependenceCsv(axis, MeasureDependence(axis)));
        QXmlStreamReader svg(read("svg"));
        int lines = 0;
        while (!svg.atEnd())
            if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == QLatin1String("polyline"))
                ++lines;
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
        QCOMPARE(lines, 2);
        const QImage png = QImage::fromData(read("png"), "PNG");
        QCOMPARE(png.size(), panel->chart()->size() * panel->chart()->devicePixelRatio());
    }
};

QTEST_MAIN(DependenceWindowTest)
#include "dependence_window_test.moc"
