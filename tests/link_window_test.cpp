// A teacher's link in the desktop window: opened whole, copied as the page writes it, pasted
// back, and refused whole with the reason and the present setting kept; a value typed in
// place of a slider; Home and End on the groups.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include "widget_helpers.h"
#include "window/radio_group.h"

class LinkWindowTest : public QObject {
    Q_OBJECT

private slots:
    void openCopyPaste_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("link");
        QTest::newRow("pontel") << "pontel" << "pontel.html#r1=2.5&c1=1000&rload=150&phase=30&half-periods=7&imax=40";
        QTest::newRow("dravik") << "dravik" << "https://example.org/lab/dravik.html#rp=0.05&l1=2.5&rload=50&task=Why%3F";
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
        const Circuit circuit = program == "pontel" ? Circuit::Capacitor : Circuit::Choke;
        const auto parsed = std::get<Link>(ParseLink(link.toStdString(), circuit));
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
        QCOMPARE(copied.toStdString(), LinkText(parsed));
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
        QTest::newRow("the other program's") << "dravik.html#rload=150" << "Dravik";
        QTest::newRow("a broken escape") << "#rload=150&task=%zz" << "task=%zz";
    }
    void refusedWhole()
    {
        QFETCH(QString, link);
        QFETCH(QString, named);
        const auto form = MakeForm("pontel", Lang::En);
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
    void typedValue()
    {
        QFETCH(QString, typed);
        QFETCH(int, position);
        QFETCH(bool, refused);
        const auto form = MakeForm("pontel");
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
            QVERIFY2(errors[0].contains(QStringLiteral("0.2 до 50 с шагом 0.1")), qPrintable(errors[0]));
        else
            QVERIFY(slider->hasFocus());
    }

    void escapeAndTheCaption()
    {
        const auto form = MakeForm("dravik");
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
        const auto form = MakeForm("pontel");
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
};

QTEST_MAIN(LinkWindowTest)
#include "link_window_test.moc"
