// A teacher's link in the desktop window: opened whole, copied as the page writes it, pasted
// back, and refused whole with the reason and the present setting kept; a value typed in
// place of a slider; Home and End on the groups; the task line, figures held back until the
// student reveals them, and the lab report.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QPushButton>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QRadioButton>
#include <QSlider>
#include <QTextLayout>
#include <QtTest>

#include <map>
#include <utility>

#include "widget_helpers.h"
#include "run/format.h"
#include "window/chart.h"
#include "window/measure_panel.h"
#include "window/radio_group.h"

namespace {

// What poppler's tool says of a PDF, or reads out of it to its output.
QString Poppler(const QString& tool, const QString& path)
{
    QProcess process;
    process.start(tool, tool == "pdftotext" ? QStringList{path, "-"} : QStringList{path});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A word of a PDF's text and its box, in points from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};
std::vector<PdfWord> PdfWords(const QString& path)
{
    QProcess process;
    process.start("pdftotext", {"-bbox", path, "-"});
    process.waitForFinished();
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (const auto& m : word.globalMatch(html)) {
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        words.push_back({m.captured(5), QRectF(x0, y0, m.captured(3).toDouble() - x0, m.captured(4).toDouble() - y0)});
    }
    return words;
}

// The PDF's one page as an image, `dpi` pixels to the inch.
QImage PdfPicture(const QString& path, int dpi)
{
    QProcess process;
    process.start("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", path, path + "-page"});
    process.waitForFinished();
    return QImage(path + "-page.png");
}

// A panel cell by the row's quantity and the column's title.
QTableWidgetItem* CellItem(const QTableWidget& table, const QString& row, const QString& column)
{
    for (int r = 0; r < table.rowCount(); ++r)
        if (table.item(r, 0)->text() == row)
            for (int c = 0; c < table.columnCount(); ++c)
                if (table.horizontalHeaderItem(c)->text() == column)
                    return table.item(r, c);
    qFatal("no cell %s / %s", qPrintable(row), qPrintable(column));
}

QString Cell(const QTableWidget& table, const QString& row, const QString& column)
{
    return CellItem(table, row, column)->text();
}

// Typed into a row's Prediction cell as a person does: the cell chosen, the text, Enter.
bool TypePrediction(QTableWidget& table, const QString& row, const QString& text)
{
    QTableWidgetItem* item = CellItem(table, row, "Прогноз");
    table.setCurrentItem(item);
    table.editItem(item);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
        editor = table.viewport()->findChild<QLineEdit*>();
    if (!editor)
        return false;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the text once the key is handled.
    return QTest::qWaitFor([&] { return item->text() == text; }, 1000);
}

}  // namespace

class LinkWindowTest : public QObject {
    Q_OBJECT

private slots:
    // As the programs start: the window's style and what a screen reader reads.
    void initTestCase() { SetUpApplication(); }

    void openCopyPaste_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("link");
        const std::map<Circuit, QString> links = {
            {Circuit::Capacitor, "%1.html#r1=2.5&c1=1000&rload=150&phase=30&half-periods=7&imax=40"},
            {Circuit::Choke, "https://example.org/lab/%1.html#rp=0.05&l1=2.5&rload=50&task=Why%3F"},
        };
        for (const ProgramEntry& p : Programs)
            QTest::newRow(p.name) << QString::fromLatin1(p.name) << links.at(p.circuit).arg(p.name);
    }
    void openCopyPaste()
    {
        QFETCH(QString, program);
        QFETCH(QString, link);
        const auto form = MakeForm(program);
        QStringList errors;
        form->setErrorSink([&](QWidget*, const QString&, const QString& text) { errors << text; });
        QVERIFY(form->OpenLink(link.toStdString()));
        QVERIFY(errors.isEmpty());

        // The same run as the setting made by hand.
        const auto parsed = std::get<Link>(ParseLink(link.toStdString(), program.toStdString()));
        const auto byHand = MakeForm(program);
        for (const SliderParam& s : Sliders)
            if (s.In(parsed.positions.circuit))
                Child<QSlider>(*byHand, s.name)->setValue(parsed.positions.*s.position);
        Child<RadioGroup>(*byHand, "CFGroup")->item(parsed.positions.CF)->click();
        while (byHand->run().halfPeriods() < parsed.halfPeriods)
            byHand->GrowButtonClick();
        QCOMPARE(form->run().Series3().StoredY(), byHand->run().Series3().StoredY());
        QCOMPARE(Child<RadioGroup>(*form, "ImaxGroup")->itemIndex(), parsed.imaxItem);

        // Copied as the page writes it, and pasted into a new window to the same run.
        form->CopyLink();
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.startsWith(program + ".html#"), qPrintable(copied));
        QCOMPARE(copied.toStdString(), LinkText(parsed, program.toStdString()));
        const auto pasted = MakeForm(program);
        pasted->PasteLink();
        QCOMPARE(pasted->run().Series3().StoredY(), form->run().Series3().StoredY());
    }

    // Nothing of a bad link is applied: the setting stays, and the reason names the part.
    void refusedWhole_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("named");
        QTest::newRow("a value off the grid") << "#rload=150&r1=2.55" << "r1=2.55";
        QTest::newRow("an unknown key") << "#rload=150&colour=red" << "colour";
        QTest::newRow("the other program's") << NameOf(Circuit::Choke) + ".html#rload=150"
                                             << QString::fromLatin1(ProgramOf(Circuit::Choke)->title);
        QTest::newRow("a broken escape") << "#rload=150&task=%zz" << "task=%zz";
    }
    void refusedWhole()
    {
        QFETCH(QString, link);
        QFETCH(QString, named);
        const auto form = MakeForm(Circuit::Capacitor, Lang::En);
        Child<QSlider>(*form, "R2track")->setValue(200);
        const std::vector<double> before = form->run().Series3().StoredY();
        QStringList errors;
        form->setErrorSink([&](QWidget*, const QString&, const QString& text) { errors << text; });
        QVERIFY(!form->OpenLink(link.toStdString()));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("The link was not opened: ") && errors[0].contains(named), qPrintable(errors[0]));
        QCOMPARE(Child<QSlider>(*form, "R2track")->value(), 200);
        QCOMPARE(form->run().Series3().StoredY(), before);
    }

    // Typed on the slider's grid in either decimal sign, or refused with the range, the value
    // kept; Esc leaves the slider as it was.
    void typedValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");  // of R1track; 5 where refused
        QTest::addColumn<bool>("refused");
        QTest::newRow("comma") << "2,5" << 25 << false;
        QTest::newRow("point, off the grid") << "2.53" << 25 << false;
        QTest::newRow("the lower limit") << "0.2" << 2 << false;
        QTest::newRow("below it") << "0.1" << 5 << true;
        QTest::newRow("above the range") << "51" << 5 << true;
        QTest::newRow("not a number") << "abc" << 5 << true;
        QTest::newRow("empty") << "" << 5 << true;
        QTest::newRow("infinite") << "1e999" << 5 << true;
    }
    void errorBoxBreaksOnlyAtSpaces()
    {
        const auto form = MakeForm(Circuit::Choke);
        QStringList errors;
        form->setErrorSink([&](QWidget*, const QString&, const QString& text) { errors << text; });
        QVERIFY(!form->OpenLink("#period=1"));  // names every key, "half-periods" among them
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains("half-periods"));
        const QString shown = TForm1::ErrorBoxText(errors[0]);
        // At every width the box's label could take, each line ends at a space.
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        for (int width = 60; width <= 800; ++width) {
            QTextLayout layout(shown, QApplication::font());
            layout.setTextOption(wrap);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                line.setLineWidth(width);
            layout.endLayout();
            for (int l = 0; l + 1 < layout.lineCount(); ++l) {
                const QTextLine line = layout.lineAt(l);
                const int end = line.textStart() + line.textLength();
                QVERIFY2(shown.at(end - 1).isSpace(), qPrintable(QStringLiteral("at %1 px: …%2|%3…")
                                                                     .arg(width)
                                                                     .arg(shown.mid(end - 10, 10), shown.mid(end, 10))));
            }
        }
    }

    void typedValue()
    {
        QFETCH(QString, typed);
        QFETCH(int, position);
        QFETCH(bool, refused);
        const auto form = MakeForm(Circuit::Capacitor);
        QVERIFY(Activate(form.get()));
        QStringList errors;
        form->setErrorSink([&](QWidget*, const QString&, const QString& text) { errors << text; });
        auto* slider = Child<QSlider>(*form, "R1track");
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Return);
        auto* field = form->findChild<QLineEdit*>(QStringLiteral("ValueEditor:R1track"));
        QVERIFY(field && field->hasFocus());
        QCOMPARE(field->text(), QStringLiteral("0,5"));
        QCOMPARE(field->accessibleName(), slider->accessibleName());
        field->clear();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(slider->value(), position);
        QCOMPARE(errors.size(), refused ? 1 : 0);
        if (refused)
            QVERIFY2(errors[0].contains(QStringLiteral("0,2 до 50 с шагом 0,1")), qPrintable(errors[0]));
        else
            QVERIFY(slider->hasFocus());
    }

    // A refused value under the real modal message, closed as a person closes it: the box takes
    // the focus from the field while the field's own Enter is still being handled, so the field
    // must outlive the box. It stays open with the text selected, and the run, the pinned run
    // and the open panel are kept.
    void refusedValueUnderTheMessage_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<Lang>("lang");
        QTest::addColumn<int>("closeBy");  // a key, or 0 for a click on OK
        // Each way of closing, and a click on OK in each program.
        const std::pair<Lang, int> closes[] = {
            {Lang::Ru, int(Qt::Key_Return)}, {Lang::En, int(Qt::Key_Enter)}, {Lang::Ru, int(Qt::Key_Escape)},
            {Lang::En, int(Qt::Key_Space)},
        };
        for (std::size_t k = 0; k < std::size(closes); ++k) {
            const char* program = Programs[k % std::size(Programs)].name;
            QTest::addRow("%s, key %d", program, closes[k].second) << program << closes[k].first << closes[k].second;
        }
        for (const ProgramEntry& p : Programs)
            QTest::addRow("%s, a click", p.name) << p.name << Lang::En << 0;
    }
    void refusedValueUnderTheMessage()
    {
        QFETCH(QString, program);
        QFETCH(Lang, lang);
        QFETCH(int, closeBy);
        const auto form = MakeForm(program, lang);
        QVERIFY(Activate(form.get()));
        form->PinRun();
        form->MeasurementsToggle(true);
        QVERIFY(Activate(form.get()));
        const std::vector<double> before = form->run().Series3().StoredY();
        int boxes = 0;
        for (const SliderPlace& place : LayoutOf(program.toStdString(), lang)->sliders) {
            const SliderParam& s = SliderOf(place.input);
            auto* slider = Child<QSlider>(*form, s.name);
            const int position = slider->value();
            // Not a number, and a number above every range, in the language's decimal sign.
            for (const QString& typed : {QStringLiteral("abc"), lang == Lang::Ru ? QStringLiteral("99999,5") : QStringLiteral("99999.5")}) {
                slider->setFocus();
                QTest::keyClick(slider, Qt::Key_Return);
                auto* field = form->findChild<QLineEdit*>(QStringLiteral("ValueEditor:") + s.name);
                QVERIFY(field);
                field->selectAll();
                QTest::keyClicks(field, typed);
                QTimer::singleShot(0, [&] {
                    QWidget* box = QApplication::activeModalWidget();
                    if (!box)
                        return;
                    ++boxes;
                    // Space goes to the box's one button, which holds the focus there.
                    if (closeBy == Qt::Key_Space)
                        QTest::keyClick(box->findChild<QPushButton*>(), Qt::Key_Space);
                    else if (closeBy)
                        QTest::keyClick(box, Qt::Key(closeBy));
                    else
                        QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
                });
                QTest::keyClick(field, Qt::Key_Return);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // The window given the keyboard back, as the desktop does when a box closes.
                QVERIFY(Activate(form.get()));
                QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("ValueEditor:") + s.name), field);
                QCOMPARE(field->text(), typed);
                QVERIFY(field->hasFocus());
                QTRY_COMPARE(field->selectedText(), typed);
                QCOMPARE(slider->value(), position);
                QTest::keyClick(field, Qt::Key_Escape);
                QTRY_VERIFY(!form->findChild<QLineEdit*>(QStringLiteral("ValueEditor:") + s.name));
            }
        }
        QCOMPARE(boxes, 2 * int(LayoutOf(program.toStdString(), lang)->sliders.size()));
        QCOMPARE(form->run().Series3().StoredY(), before);
        QVERIFY(form->pinned());
        QVERIFY(form->findChild<MeasurePanel*>()->isVisible());
        // A value in range typed after a refusal, the keyboard not yet given back to the window
        // (the panel beside it may have it): applied, and the field gone.
        auto* slider = Child<QSlider>(*form, "R1track");
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Return);
        auto* field = form->findChild<QLineEdit*>(QStringLiteral("ValueEditor:R1track"));
        QVERIFY(field);
        field->selectAll();
        QTest::keyClicks(field, "abc");
        QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, "3");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(slider->value(), 30);
        QTRY_VERIFY(!form->findChild<QLineEdit*>(QStringLiteral("ValueEditor:R1track")));
    }

    void escapeAndTheCaption()
    {
        const auto form = MakeForm(Circuit::Choke);
        QVERIFY(Activate(form.get()));
        // A double press on L1's caption opens its field.
        QTest::mouseDClick(Child<QLabel>(*form, "Label6"), Qt::LeftButton);
        auto* field = form->findChild<QLineEdit*>(QStringLiteral("ValueEditor:L1track"));
        QVERIFY(field && field->hasFocus());
        QTest::keyClicks(field, "7");
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(Child<QSlider>(*form, "L1track")->value(), 1);
        QVERIFY(Child<QSlider>(*form, "L1track")->hasFocus());
        QTRY_VERIFY(!form->findChild<QLineEdit*>(QStringLiteral("ValueEditor:L1track")));
    }

    void homeAndEndOnTheGroups()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        QVERIFY(Activate(form.get()));
        for (const char* name : {"CFGroup", "ImaxGroup"}) {
            auto* group = Child<RadioGroup>(*form, name);
            group->item(group->itemIndex())->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            QCOMPARE(group->itemIndex(), group->count() - 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            QCOMPARE(group->itemIndex(), 0);
        }
        QCOMPARE(form->run().model().GetC(1), CValues[0]);
    }

    // The task stands above the window as designed, which moves down whole and back again.
    void taskLine()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        const QSize designed = form->size();
        const QRect chart = Child<Chart>(*form, "Chart1")->geometry();
        const QRect grow = Child<QWidget>(*form, "GrowButton")->geometry();
        QVERIFY(!form->findChild<QLabel*>("TaskLine"));
        // Markup in a task is shown as written, never read.
        QVERIFY(form->OpenLink("#task=%3Cb%3EWhy%3C%2Fb%3E%20so%3F"));
        auto* line = Child<QLabel>(*form, "TaskLine");
        QCOMPARE(line->text(), "Задание: <b>Why</b> so?");
        QCOMPARE(line->textFormat(), Qt::PlainText);
        QCOMPARE(line->accessibleName(), line->text());
        // The window's description too, which a screen reader speaks as the window opens.
        QCOMPARE(form->accessibleDescription(), line->text());
        const int strip = line->height();
        QVERIFY(strip > 0);
        QCOMPARE(form->size(), designed + QSize(0, strip));
        QCOMPARE(Child<Chart>(*form, "Chart1")->geometry(), chart.translated(0, strip));
        // Inside their group the sweep buttons stay where they were.
        QCOMPARE(Child<QWidget>(*form, "GrowButton")->geometry(), grow);
        // At a zoom the strip and the window grow together.
        form->SetZoom(150);
        QCOMPARE(line->width(), form->width());
        QCOMPARE(Child<Chart>(*form, "Chart1")->y(), line->height() + qRound(chart.y() * 1.5));
        QCOMPARE(form->height(), line->height() + qRound(designed.height() * 1.5));
        form->SetZoom(100);
        QCOMPARE(form->size(), designed + QSize(0, strip));
        form->SetLanguage(Lang::En);
        QCOMPARE(line->text(), "Task: <b>Why</b> so?");
        form->DesignedValues();
        QVERIFY(line->isHidden());
        QVERIFY(form->accessibleDescription().isEmpty());
        QCOMPARE(form->size(), designed);
        QCOMPARE(Child<Chart>(*form, "Chart1")->geometry(), chart);
    }

    // Held back in the panel and its copy until Reveal, then beside the prediction, and held
    // back again once the setting changes.
    void heldBackUntilRevealed()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        QVERIFY(form->OpenLink("#hide=uout_ripple_pp_V,uout_avg_V&tol=2"));
        auto* panel = form->findChild<MeasurePanel*>();
        QVERIFY(panel && panel->isVisible());  // predictions are typed there
        auto& table = *Child<QTableWidget>(*panel, "Figures");
        const QString ripple = "Размах пульсаций", average = "Среднее напряжение Ud";
        QCOMPARE(Cell(table, ripple, "Значение"), "скрыто");
        QCOMPARE(Cell(table, average, "Оценка по формуле"), "");
        QCOMPARE(Cell(table, "КПД", "Прогноз"), "");
        // Only the held-back rows take a prediction, named for a screen reader with the unit.
        QVERIFY(!(CellItem(table, "КПД", "Прогноз")->flags() & Qt::ItemIsEditable));
        QVERIFY(CellItem(table, ripple, "Прогноз")->flags() & Qt::ItemIsEditable);
        QCOMPARE(CellItem(table, ripple, "Прогноз")->data(Qt::AccessibleDescriptionRole).toString(),
                 "Прогноз: Размах пульсаций, В");
        panel->copy();
        QVERIFY(QGuiApplication::clipboard()->text().contains("скрыто"));

        const Measurement m = Measure(DesignedPositions(Circuit::Capacitor));
        const QString exactRipple = QString::fromStdString(FormatFixed(m.exact.uoutRipplePp, 2, ","));
        QVERIFY(!QGuiApplication::clipboard()->text().contains(exactRipple + " В"));
        QVERIFY(TypePrediction(table, ripple, QString::fromStdString(FormatFixed(m.exact.uoutRipplePp * 1.01, 2, ","))));
        QCOMPARE(form->heldBack().predictions.at("uout_ripple_pp_V"), FormatFixed(m.exact.uoutRipplePp * 1.01, 2, ","));
        Child<QPushButton>(*panel, "Reveal")->click();
        QCOMPARE(Cell(table, ripple, "Значение"), exactRipple + " В");
        QVERIFY2(Cell(table, ripple, "Ошибка прогноза").endsWith(", в допуске ±2 %"), qPrintable(Cell(table, ripple, "Ошибка прогноза")));
        QCOMPARE(Cell(table, average, "Ошибка прогноза"), "нет прогноза");
        // Revealed, a prediction can no longer be changed to fit the figure.
        QVERIFY(!(CellItem(table, ripple, "Прогноз")->flags() & Qt::ItemIsEditable));
        QVERIFY(!TypePrediction(table, average, "1"));
        form->PredictionEdited("uout_avg_V", "1");
        QCOMPARE(Cell(table, average, "Ошибка прогноза"), "нет прогноза");
        QVERIFY(!form->heldBack().predictions.contains("uout_avg_V"));

        Child<QSlider>(*form, "R2track")->setValue(200);
        QCOMPARE(Cell(table, ripple, "Значение"), "скрыто");
        QVERIFY(!Cell(table, ripple, "Прогноз").isEmpty());  // kept
        // A link without figures held back takes the fields away.
        form->DesignedValues();
        QVERIFY(Child<QPushButton>(*panel, "Reveal")->isHidden());
        QVERIFY(!(table.item(4, 1)->flags() & Qt::ItemIsEditable));
    }

    // One A4 page with the task, the table's figures as text and the held-back ones left out.
    void reportPdf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.pdf");
        const auto form = MakeForm(Circuit::Choke);
        QVERIFY(form->OpenLink("#rload=50&hide=thd_percent&task=Predict%20the%20THD."));
        form->PinRun();
        QVERIFY(form->WriteExport(ChartCommand::Report, path));
        const QString info = Poppler("pdfinfo", path);
        QVERIFY2(info.contains(QRegularExpression("Pages: +1\\n")), qPrintable(info));
        QVERIFY2(info.contains("A4"), qPrintable(info));
        const QString text = Poppler("pdftotext", path).simplified();
        QVERIFY2(text.contains(QStringLiteral("%1: отчёт о лабораторной работе").arg(ProgramOf(Circuit::Choke)->title)) && text.contains("Задание: Predict the THD.") &&
                     text.contains("Студент:") && text.contains("Дата: " + QDate::currentDate().toString(Qt::ISODate)),
                 qPrintable(text));
        Positions p = DesignedPositions(Circuit::Choke);
        p.R2 = 50;
        const Measurement m = Measure(p);
        const QString thd = QString::fromStdString(FormatFixed(m.exact.thdPercent, 1, ",") + " %");
        for (const auto& [figure, decimals, unit] : {std::tuple{&Figures::uoutAvg, 1, " В"}, {&Figures::ilineRms, 2, " А"}})
            QVERIFY2(text.contains(QString::fromStdString(FormatFixed(m.exact.*figure, decimals, ",")) + unit), qPrintable(text));
        QVERIFY(text.contains("скрыто"));
        QVERIFY(!text.contains(thd));
        QVERIFY2(text.contains("Прогнозы: допуск ±5 %"), qPrintable(text));
        form->Reveal();
        QVERIFY(form->WriteExport(ChartCommand::Report, path));
        QVERIFY(Poppler("pdftotext", path).simplified().contains(thd));
        QVERIFY(Poppler("pdftotext", path).simplified().contains("Прогнозы: допуск ±5 %, в допуске 0 из 1"));
        QVERIFY(Poppler("pdfinfo", path).contains(QRegularExpression("Pages: +1\\n")));
    }

    // The report's chart is laid out for the page: no tick reaches into a time label, which
    // sits under the ticks' ends; and under the chart the circuit diagram with the run's own
    // captions, so the page's lower part holds more than the table's end.
    void reportChartAndDiagram()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.pdf");
        for (const char* program : ProgramNames()) {
            for (const Lang lang : Languages) {
                const auto form = MakeForm(program, lang);
                const QString what = QStringLiteral("%1 %2").arg(program).arg(static_cast<int>(lang));
                QVERIFY(form->WriteExport(ChartCommand::Report, path));
                const std::vector<PdfWord> words = PdfWords(path);
                constexpr int Dpi = 200;
                const QImage page = PdfPicture(path, Dpi);
                QVERIFY2(!page.isNull(), qPrintable(what));
                const double px = Dpi / 72.0;
                // The time axis's title "t, мс" and the labels in the line above it.
                const auto title = std::ranges::find(words, QStringLiteral("t,"), &PdfWord::text);
                QVERIFY2(title != words.end(), qPrintable(what));
                int labels = 0;
                for (const PdfWord& w : words) {
                    bool number = false;
                    w.text.toInt(&number);
                    if (!number || w.box.bottom() > title->box.top() + 0.5 || w.box.top() < title->box.top() - 2 * title->box.height())
                        continue;
                    ++labels;
                    // Going up from the digits' middle, a blank row within the label's box: the
                    // digits stand clear of the tick above them, which otherwise runs into them.
                    const int left = qRound(w.box.left() * px), right = qRound(w.box.right() * px);
                    const auto blank = [&](int y) {
                        for (int x = left; x <= right; ++x)
                            if (qGray(page.pixel(x, y)) < 200)
                                return false;
                        return true;
                    };
                    int y = qRound(w.box.center().y() * px);
                    while (y >= qRound(w.box.top() * px) && !blank(y))
                        --y;
                    QVERIFY2(y >= qRound(w.box.top() * px), qPrintable(QStringLiteral("%1: a tick runs into the label %2").arg(what, w.text)));
                }
                QVERIFY2(labels >= 5, qPrintable(what));
                // The diagram's captions, as the window shows them, under the chart.
                for (QLabel* caption : {Child<QLabel>(*form, "Label1"), Child<QLabel>(*form, "Label3")}) {
                    const QString first = caption->text().split(' ').first(), last = caption->text().split(' ').last();
                    const bool found = std::ranges::any_of(words, [&](const PdfWord& w) {
                        return w.text == last && w.box.top() > title->box.bottom() &&
                               std::ranges::any_of(words, [&](const PdfWord& v) {
                                   return v.text == first && qAbs(v.box.top() - w.box.top()) < 1 && v.box.right() < w.box.left();
                               });
                    });
                    QVERIFY2(found, qPrintable(what + ": " + caption->text()));
                }
                // Ink on the page's lowest fifth: the page used, not its upper half.
                int lowest = 0;
                for (int y = 0; y < page.height(); ++y)
                    for (int x = 0; x < page.width(); ++x)
                        if (qGray(page.pixel(x, y)) < 128)
                            lowest = y;
                QVERIFY2(lowest > 0.8 * page.height(), qPrintable(QStringLiteral("%1: ink ends at %2 of %3").arg(what).arg(lowest).arg(page.height())));
            }
        }
    }

    // "Wider ranges" lets L1 reach 100 mH in 1 mH steps and Rн 2 ohms; off, the sliders come
    // back within the designed ranges. A link carries it, and a screen reader reads the ranges.
    void widerRanges()
    {
        const auto form = MakeForm(Circuit::Choke);
        auto* l1 = Child<QSlider>(*form, "L1track");
        auto* load = Child<QSlider>(*form, "R2track");
        QAction* wide = form->commandAction(ChartCommand::WideRanges);
        QVERIFY(wide->isCheckable() && !wide->isChecked());
        QCOMPARE(l1->maximum(), 100);
        load->setValue(2);
        QCOMPARE(load->value(), 10);  // the designed lower limit holds

        wide->trigger();
        QCOMPARE(l1->maximum(), 190);
        l1->setValue(115);
        load->setValue(2);
        QCOMPARE(load->value(), 2);
        QVERIFY(form->run().captions().Label6.find("25") != std::string::npos);
        QCOMPARE(QAccessible::queryAccessibleInterface(l1)->valueInterface()->maximumValue().toDouble(), 100.0);
        QCOMPARE(QAccessible::queryAccessibleInterface(load)->valueInterface()->minimumValue().toDouble(), 2.0);
        form->CopyLink();
        QVERIFY(QGuiApplication::clipboard()->text().contains("l1=25&") && QGuiApplication::clipboard()->text().contains("wide=1"));

        wide->trigger();
        QCOMPARE(l1->maximum(), 100);
        QCOMPARE(l1->value(), 100);
        QCOMPARE(load->value(), 10);
        QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());

        const auto opened = MakeForm(Circuit::Choke);
        QVERIFY(opened->OpenLink(QGuiApplication::clipboard()->text().toStdString()));
        QVERIFY(opened->commandAction(ChartCommand::WideRanges)->isChecked());
        QCOMPARE(Child<QSlider>(*opened, "L1track")->value(), 115);
        QCOMPARE(Child<QSlider>(*opened, "R2track")->value(), 2);
        QStringList refused;
        opened->setErrorSink([&](QWidget*, const QString&, const QString& text) { refused << text; });
        QVERIFY(!opened->OpenLink("dravik.html#l1=25"));  // refused without the wider ranges
        QCOMPARE(refused.size(), 1);
    }
};

QTEST_MAIN(LinkWindowTest)
#include "link_window_test.moc"
