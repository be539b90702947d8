// The windows in a classroom, through their real widgets offscreen: the marks where a curve
// leaves the chart, the zoom for a projector and the contrast lines.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <vector>

#include "run/format.h"
#include "tests/widget_helpers.h"
#include "window/chart.h"
#include "window/outlined_label.h"
#include "window/qt_geometry.h"
#include "window/texts.h"
#include "window/tform1.h"

namespace {

// The colour of the chart's device pixel under a logical pixel's middle.
QColor PixelAt(const QImage& image, double x, double y)
{
    const double r = image.devicePixelRatio();
    return image.pixelColor(int((x + 0.5) * r), int((y + 0.5) * r));
}

// How a curve stands out from the plot's ground on the picture: in each column of the plot,
// from the curve's top pixel up through what edges it to the first pixel of the ground, the
// greatest contrast with the ground of the curve's colour and its edge's; the median over
// the columns where the ground lies within a few pixels. 0 where no column has it.
double MeasuredContrast(const QImage& image, const QRect& devicePlot, QColor curve, QColor ground)
{
    const auto rgb = [](QColor c) { return static_cast<unsigned>(c.rgb() & 0xffffff); };
    std::vector<double> columns;
    for (int x = devicePlot.left(); x <= devicePlot.right(); ++x) {
        int y = devicePlot.top();
        while (y <= devicePlot.bottom() && image.pixelColor(x, y) != curve)
            ++y;
        if (y > devicePlot.bottom() || y - 8 < devicePlot.top())
            continue;
        double best = ContrastRatio(rgb(curve), rgb(ground));
        int up = y - 1;
        for (; up >= y - 8 && image.pixelColor(x, up) != ground; --up)
            best = std::max(best, ContrastRatio(rgb(image.pixelColor(x, up)), rgb(ground)));
        if (up >= y - 8)
            columns.push_back(best);
    }
    if (columns.empty())
        return 0;
    std::nth_element(columns.begin(), columns.begin() + columns.size() / 2, columns.end());
    return columns[columns.size() / 2];
}

// The longest run of a colour down any column of the plot where the curve lies flat: its
// stroke's width.
int StrokeSeen(const QImage& image, const QRect& devicePlot, QColor curve)
{
    int widest = 0;
    for (int x = devicePlot.left(); x <= devicePlot.right(); ++x) {
        int run = 0;
        for (int y = devicePlot.top(); y <= devicePlot.bottom(); ++y) {
            run = image.pixelColor(x, y) == curve ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return widest;
}

}  // namespace

class ClassroomWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void offScaleMarks_data()
    {
        AddProgramRows();
    }
    // The mark stands where the curve leaves, in its colour, with the run's extreme beside it.
    void offScaleMarks()
    {
        QFETCH(QString, program);
        const OffScaleSetting& s = ProgramNamed(program.toStdString())->offScale;
        const auto form = MakeForm(program);
        auto* chart = Child<Chart>(*form, "Chart1");
        QVERIFY(chart->offScaleMarks().empty());  // at start-up every curve stays inside
        ApplyOffScale(*form, s);

        const Run& run = form->run();
        const SampleSeries* series[] = {&run.Series1(), &run.Series2(), &run.Series3()};
        const std::vector<double>& y = series[s.series]->StoredY();
        const auto peak = std::max_element(y.begin(), y.end());
        const std::vector<OffScaleMark>& marks = chart->offScaleMarks();
        QVERIFY(!marks.empty());
        const OffScaleMark& m = marks.front();
        QCOMPARE(m.series, s.series);
        QVERIFY(m.above);
        QCOMPARE(std::size_t(peak - y.begin()), m.index);
        QCOMPARE(QString::fromStdString(m.text), QString::fromStdString(OffScaleText(s, Lang::Ru)));
        const char* unit = s.series == 0 ? " А" : " В";
        QCOMPARE(m.text, FormatFixed(*peak, 0, run.decimalSeparator()) + unit);
        const AxisMap& axis = s.series == 0 ? chart->leftAxis() : chart->rightAxis();
        QVERIFY(*peak > axis.max);

        // At the column where the curve is highest, on the top edge, pointing up.
        const QRect plot = chart->plotRect();
        const MarkTriangle t = TriangleOf(m);
        QCOMPARE(t.tip.y, plot.top());
        QVERIFY(t.left.y > t.tip.y);
        QVERIFY(std::abs(m.x - chart->bottomAxis().PixelOf(series[s.series]->XValue(m.index))) <= m.box.width);
        QVERIFY(plot.contains(ToQRect(m.box)) && plot.contains(ToQRect(m.textBox)));
        for (const qreal ratio : {1.0, 2.0}) {
            QImage image(chart->size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            chart->render(&image);
            const double middle = t.tip.y + 2.0 * (t.left.y - t.tip.y) / 3;
            QCOMPARE(PixelAt(image, m.x, middle), QColor(SeriesColours[s.series]));
        }
    }

    void contrastLines_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<qreal>("ratio");
        for (const ProgramEntry& p : Programs)
            for (const qreal ratio : {1.0, 2.0})
                QTest::addRow("%s at %g", p.name, ratio) << QString::fromLatin1(p.name) << ratio;
    }
    // On the light ground every curve reaches 3:1 with contrast lines, measured on the picture;
    // the yellow one only through its edge. The curves are wider, and the diagram's yellow
    // text is edged too; the choice taken back restores the plain picture.
    void contrastLines()
    {
        QFETCH(QString, program);
        QFETCH(qreal, ratio);
        const auto form = MakeForm(program);
        auto* chart = Child<Chart>(*form, "Chart1");
        const QColor ground = chart->palette().color(QPalette::Button);
        const auto picture = [&] {
            QImage image(chart->size() * ratio, QImage::Format_ARGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            chart->render(&image);
            return image;
        };
        const QRect plot(chart->plotRect().topLeft() * ratio, chart->plotRect().size() * ratio);
        const QColor yellow(SeriesColours[2]);
        const QImage plain = picture();
        QVERIFY(MeasuredContrast(plain, plot, yellow, ground) < 1.5);  // as a projector shows it today

        QAction* choice = form->commandAction(ChartCommand::ContrastLines);
        QVERIFY(choice->isCheckable());
        choice->trigger();
        QVERIFY(chart->contrastLines());
        const QImage contrasted = picture();
        for (int s = 0; s < Chart::SeriesCount; ++s) {
            const QColor colour(SeriesColours[s]);
            const double measured = MeasuredContrast(contrasted, plot, colour, ground);
            QVERIFY2(measured >= 3.0, qPrintable(QStringLiteral("series %1: %2:1").arg(s).arg(measured)));
            QVERIFY(StrokeSeen(contrasted, plot, colour) >= StrokeWidth(ratio, true));
        }
        std::vector<const OutlinedLabel*> labels;
        for (const QLabel* l : form->findChildren<QLabel*>())
            if (const auto* outlined = dynamic_cast<const OutlinedLabel*>(l))
                labels.push_back(outlined);
        QStringList edged;
        for (const OutlinedLabel* l : labels)
            if (l->edge().isValid())
                edged << l->text();
        QCOMPARE(edged, QStringList{QString::fromUtf8(Text(Lang::Ru, SeriesNames[2]))});  // the only text that stands out little

        choice->trigger();
        QVERIFY(!chart->contrastLines());
        QVERIFY(picture() == plain);
        QVERIFY(std::none_of(labels.begin(), labels.end(), [](const OutlinedLabel* l) { return l->edge().isValid(); }));
    }

    void zoom_data() { AddProgramRows(); }
    // Ctrl+Plus steps the whole window up to 150 % and 200 %: every text that fits at 100 %
    // still fits, the curves are solid at the zoomed device pixels and a press on one still
    // reads it; Ctrl+0 puts every control back in its box and the window as it was, and the
    // steps stop at 100 and 250 %.
    void zoom()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        QVERIFY(Activate(form.get()));
        QStringList messages;
        form->setMessageSink([&](QWidget*, const QString&, const QString& text) { messages << text; });
        auto* chart = Child<Chart>(*form, "Chart1");
        // Every control's box, and the window's picture, to come back to.
        const auto boxes = [&] {
            QList<QRect> all;
            for (const QWidget* w : form->findChildren<QWidget*>())
                if (!w->isWindow())
                    all << QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size());
            return all;
        };
        const QList<QRect> designedBoxes = boxes();
        const QImage designed = form->grab().toImage();

        // Texts that show whole: each within the room its control leaves for it.
        const auto whole = [&] {
            QStringList names;
            for (QWidget* w : form->findChildren<QWidget*>()) {
                if (w->isWindow())
                    continue;
                QString text;
                int room = w->width();
                if (const auto* label = qobject_cast<QLabel*>(w)) {
                    text = label->text();
                    room = label->contentsRect().width();
                } else if (const auto* radio = qobject_cast<QRadioButton*>(w)) {
                    text = radio->text();
                    room -= w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                            w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
                } else if (const auto* button = qobject_cast<QAbstractButton*>(w)) {
                    text = button->text();
                    room -= 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
                } else if (const auto* group = qobject_cast<QGroupBox*>(w)) {
                    text = group->title();
                }
                // The letters' own extent, as a label sizes itself to it.
                if (!text.isEmpty() && w->fontMetrics().boundingRect(text).width() <= room)
                    names << text;
            }
            names.sort();
            return names;
        };
        const QStringList wholeAtDesign = whole();
        QVERIFY(wholeAtDesign.size() > 20);

        const auto key = [&](Qt::Key k) { QTest::keyClick(form.get(), k, Qt::ControlModifier); };
        for (const int percent : {150, 200}) {
            while (form->zoom() < percent)
                key(Qt::Key_Equal);
            QCOMPARE(form->zoom(), percent);
            const double zoom = percent / 100.0;
            QCOMPARE(form->size(), QSize(qRound(TForm1::ClientWidth * zoom), qRound(TForm1::ClientHeight * zoom)));
            const Rect designedChart = LayoutOf(program.toStdString(), Lang::Ru)->chart;
            QCOMPARE(chart->geometry().topLeft(), QPoint(qRound(designedChart.x * zoom), qRound(designedChart.y * zoom)));
            for (const QString& t : wholeAtDesign) if (!whole().contains(t)) qDebug() << "clipped" << t;
            QCOMPARE(whole(), wholeAtDesign);
            QCOMPARE(chart->curveRatio(), zoom * chart->devicePixelRatioF());

            const QImage picture = chart->grab().toImage();
            const QRect plot = chart->devicePlotRect();
            for (int s = 0; s < Chart::SeriesCount; ++s)
                QVERIFY(StrokeSeen(picture, plot, QColor(SeriesColours[s])) >= StrokeWidth(zoom));

            // A press on the source voltage's sample in the middle of the run.
            const std::size_t middle = form->run().Series2().Count() / 2;
            const PixelPoint p = chart->samplePixel(1, middle);
            messages.clear();
            QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(p.x, p.y));
            QCOMPARE(messages.size(), 1);
            QVERIFY(messages.front().contains(QStringLiteral("Uвх=")));
        }
        for (int k = 0; k < 10; ++k)
            key(Qt::Key_Equal);
        QCOMPARE(form->zoom(), 250);
        key(Qt::Key_Minus);
        QCOMPARE(form->zoom(), 225);
        key(Qt::Key_0);
        QCOMPARE(form->zoom(), 100);
        QCOMPARE(form->size(), QSize(TForm1::ClientWidth, TForm1::ClientHeight));
        QCOMPARE(boxes(), designedBoxes);
        QCOMPARE(form->grab().toImage(), designed);
        key(Qt::Key_Minus);
        QCOMPARE(form->zoom(), 100);
    }

    // The zoom's three commands stand in the chart's menu after the contrast lines, with
    // their keys, in the window's language; each offered only where it changes something.
    void zoomInTheMenu_data()
    {
        QTest::addColumn<Lang>("lang");
        for (const Lang lang : Languages)
            QTest::newRow(CodeOf(lang).data()) << lang;
    }
    void zoomInTheMenu()
    {
        QFETCH(Lang, lang);
        const auto form = MakeForm(Circuit::Choke, lang);
        QVERIFY(Activate(form.get()));
        // The menu as Shift+F10 opens it, and its zoom entries: text, key and whether offered.
        const auto entries = [&] {
            QTest::keyClick(form.get(), Qt::Key_F10, Qt::ShiftModifier);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QStringList found;
            if (!menu)
                return found;
            const QList<QAction*> actions = menu->actions();
            const auto contrast = std::find_if(actions.begin(), actions.end(), [&](const QAction* a) {
                return a->text() == QText(lang, Msg::CommandContrastLines);
            });
            for (auto a = contrast + 1; a < actions.end() && !(*a)->isSeparator(); ++a)
                found << QStringLiteral("%1 %2 %3").arg((*a)->text(), (*a)->shortcut().toString(QKeySequence::PortableText),
                                                      (*a)->isEnabled() ? "on" : "off");
            menu->close();
            return found;
        };
        const auto entry = [&](Msg text, const char* key, bool on) {
            return QStringLiteral("%1 %2 %3").arg(QText(lang, text), QLatin1String(key), on ? "on" : "off");
        };
        const auto choose = [&](Msg text) {
            QTest::keyClick(form.get(), Qt::Key_F10, Qt::ShiftModifier);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* a : menu->actions())
                if (a->text() == QText(lang, text))
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            QVERIFY(!QApplication::activePopupWidget());
        };

        QCOMPARE(entries(), (QStringList{entry(Msg::CommandZoomIn, "Ctrl++", true), entry(Msg::CommandZoomOut, "Ctrl+-", false),
                                         entry(Msg::CommandZoomActual, "Ctrl+0", false)}));
        choose(Msg::CommandZoomIn);
        QCOMPARE(form->zoom(), 125);
        choose(Msg::CommandZoomIn);
        QCOMPARE(form->zoom(), 150);
        choose(Msg::CommandZoomOut);
        QCOMPARE(form->zoom(), 125);
        QCOMPARE(entries(), (QStringList{entry(Msg::CommandZoomIn, "Ctrl++", true), entry(Msg::CommandZoomOut, "Ctrl+-", true),
                                         entry(Msg::CommandZoomActual, "Ctrl+0", true)}));
        choose(Msg::CommandZoomActual);
        QCOMPARE(form->zoom(), 100);
        form->SetZoom(window_texts::ZoomSteps.back());
        QCOMPARE(entries(), (QStringList{entry(Msg::CommandZoomIn, "Ctrl++", false), entry(Msg::CommandZoomOut, "Ctrl+-", true),
                                         entry(Msg::CommandZoomActual, "Ctrl+0", true)}));
    }
};

QTEST_MAIN(ClassroomWindowTest)
#include "classroom_window_test.moc"
