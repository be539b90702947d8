// The windows in each language: wholly in it, switched at once without losing the work, an
// export's failure in the window's words, Qt's own buttons alike, and no fixed text
// outgrowing the box the layout gives it.
#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

#include "widget_helpers.h"
#include "window/application.h"
#include "window/chart.h"
#include "window/measure_panel.h"
#include "window/outlined_label.h"
#include "window/radio_group.h"
#include "window/texts.h"

Q_DECLARE_METATYPE(Lang)

namespace {

// Every text a user meets in a window and its panel: titles, labels, buttons, group titles,
// spoken names, descriptions and tooltips, the chart's menu, and the panel's table. The
// language menu is left out: it is alike in every language on purpose.
QStringList TextsOf(TForm1& form)
{
    QStringList texts{form.windowTitle()};
    std::vector<QWidget*> widgets{&form};
    for (QWidget* w : form.findChildren<QWidget*>())
        widgets.push_back(w);
    for (QWidget* w : widgets) {
        texts << w->accessibleName() << w->accessibleDescription() << w->toolTip() << w->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w))
            texts << group->title();
        if (auto* table = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < table->columnCount(); ++c)
                texts << table->horizontalHeaderItem(c)->text();
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
        }
    }
    for (QAction* a : form.actions())
        texts << a->text();
    texts.removeAll(QString());
    return texts;
}

const QRegularExpression Cyrillic(QStringLiteral("[\\x{0400}-\\x{04ff}]"));

// A window with something of everything: a pinned run, both cursors and the panel open.
std::unique_ptr<TForm1> BusyForm(const QString& program, Lang lang)
{
    auto form = MakeForm(program, lang);
    form->setMessageSink([](QWidget*, const QString&, const QString&) {});
    Child<QSlider>(*form, "R2track")->setValue(150);
    form->PinRun();
    Child<QSlider>(*form, "R2track")->setValue(200);
    auto* chart = form->findChild<Chart*>();
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_End);
    QTest::keyClick(chart, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(chart, Qt::Key_Home);
    form->MeasurementsToggle(true);
    return form;
}

}  // namespace

class LanguageWindowTest : public QObject {
    Q_OBJECT

private slots:
    void wholeWindowInEnglish_data() { AddProgramRows(); }
    void wholeWindowInEnglish()
    {
        QFETCH(QString, program);
        const auto form = BusyForm(program, Lang::En);
        QStringList shown;
        form->setMessageSink([&](QWidget*, const QString& title, const QString& text) { shown << title << text; });
        form->Chart1CursorReadout(10);
        form->Chart1ClickPinned(1, 10);
        QCOMPARE(shown.size(), 4);
        auto* panel = form->findChild<MeasurePanel*>();
        QVERIFY(panel && panel->isVisible());
        QStringList texts = TextsOf(*form) + shown;
        texts << QString::fromStdString(form->findChild<Chart*>()->svg());
        for (const QString& text : texts)
            QVERIFY2(!text.contains(Cyrillic), qPrintable(text));
        QCOMPARE(form->windowTitle(), QStringLiteral("Rectifier model"));
        QCOMPARE(panel->windowTitle(), QStringLiteral("Measurements — %1").arg(ProgramNamed(program.toStdString())->title));
    }

    // The work stays as it was through a switch and back, and the texts come back as they were.
    void switchKeepsTheWork_data() { AddProgramRows(); }
    void switchKeepsTheWork()
    {
        QFETCH(QString, program);
        const auto form = BusyForm(program, Lang::Ru);
        form->SetZoom(150);
        auto* chart = form->findChild<Chart*>();
        const QStringList russian = TextsOf(*form);
        const auto cursors = chart->cursors();
        const std::vector<double> live = form->run().Series3().StoredY();
        const std::vector<double> pinned = form->pinned()->run().Series3().StoredY();

        QAction* english = nullptr;
        for (QAction* a : form->findChildren<QAction*>())
            if (a->text() == QStringLiteral("English"))
                english = a;
        QVERIFY(english);
        english->trigger();
        QCOMPARE(form->language(), Lang::En);
        QCOMPARE(Child<QLabel>(*form, "Label3")->text(), QStringLiteral("RL 200"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Rectifier model"));
        QCOMPARE(Child<QSlider>(*form, "R2track")->value(), 200);
        QCOMPARE(chart->cursors().a, cursors.a);
        QCOMPARE(chart->cursors().b, cursors.b);
        QCOMPARE(form->run().Series3().StoredY(), live);
        QVERIFY(form->pinned());
        QCOMPARE(form->pinned()->run().Series3().StoredY(), pinned);
        QVERIFY(form->findChild<MeasurePanel*>()->isVisible());
        QCOMPARE(form->zoom(), 150);
        for (const QString& text : TextsOf(*form))
            QVERIFY2(!text.contains(Cyrillic), qPrintable(text));

        form->SetLanguage(Lang::Ru);
        QCOMPARE(TextsOf(*form), russian);
    }

    // The reason in the window's language, never the system's English inside it.
    void exportFailureInTheWindowsWords_data()
    {
        QTest::addColumn<Lang>("lang");
        for (const Lang lang : Languages)
            QTest::newRow(CodeOf(lang).data()) << lang;
    }
    void exportFailureInTheWindowsWords()
    {
        QFETCH(Lang, lang);
        const auto form = MakeForm(Circuit::Capacitor, lang);
        QStringList errors;
        form->setErrorSink([&](QWidget*, const QString&, const QString& text) { errors << text; });
        const QString path = QStringLiteral("/no-such-folder-here/pontel.csv");
        QVERIFY(!form->WriteExport(ChartCommand::SaveCsv, path));
        QCOMPARE(errors, QStringList{QString::fromStdString(
                             Text(lang, Msg::SaveFailed, {path.toStdString(), Text(lang, Msg::ReasonNoFolder)}))});
    }

    // Qt's own texts follow the window: the standard buttons of its dialogs.
    void qtTextsFollow()
    {
        const auto form = MakeForm(Circuit::Capacitor, Lang::En);
        const auto cancelText = [] {
            QDialogButtonBox box(QDialogButtonBox::Cancel);
            return box.button(QDialogButtonBox::Cancel)->text().remove('&');
        };
        form->SetLanguage(Lang::Ru);
        QCOMPARE(cancelText(), QStringLiteral("Отмена"));
        form->SetLanguage(Lang::En);
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }

    // Every fixed text and group title, in every language, fits the box the layout gives it
    // with the designed font (the scale's font at 2); captions size themselves and wrap nothing.
    void fixedTextsFit_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<Lang>("lang");
        for (const ProgramEntry& p : Programs)
            for (int l = 0; l < LanguageCount; ++l)
                QTest::addRow("%s %s", p.name, LanguageCodes[l]) << QString::fromLatin1(p.name) << static_cast<Lang>(l);
    }
    void fixedTextsFit()
    {
        QFETCH(QString, program);
        QFETCH(Lang, lang);
        const auto form = MakeForm(program, lang);
        for (auto* label : form->findChildren<OutlinedLabel*>()) {
            const int need = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(need <= label->width(), qPrintable(QStringLiteral("%1 \"%2\": %3 px in %4")
                                                            .arg(label->objectName(), label->text())
                                                            .arg(need)
                                                            .arg(label->width())));
        }
        for (auto* group : form->findChildren<QGroupBox*>()) {
            // The title stands between the frame's corners, a few pixels in from each.
            const int need = group->fontMetrics().horizontalAdvance(group->title()) + 8;
            QVERIFY2(need <= group->width(), qPrintable(QStringLiteral("%1 \"%2\": %3 px in %4")
                                                            .arg(group->objectName(), group->title())
                                                            .arg(need)
                                                            .arg(group->width())));
        }
    }
};

QTEST_MAIN(LanguageWindowTest)
#include "language_window_test.moc"
