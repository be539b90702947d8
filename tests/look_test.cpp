// Both windows as they are drawn: pictures of the real widgets offscreen, at the screen's
// device pixel ratio (CTest runs the pictures of the curves and the diagram again at 1.5
// and 2).
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <vector>

#include "programs/windows.h"
#include "tests/pictures.h"
#include "tests/widget_helpers.h"
#include "window/chart.h"
#include "window/radio_group.h"
#include "window/tform1.h"

namespace {

constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Green = qRgb(0, 128, 0);
constexpr QRgb Yellow = qRgb(255, 255, 0);
constexpr QRgb Curves[] = {Red, Green, Yellow};  // Series1 to Series3, as the chart must draw them

// The curve a colour belongs to, or -1.
int CurveOf(QRgb colour)
{
    for (int s = 0; s < 3; ++s)
        if (qRgb(qRed(colour), qGreen(colour), qBlue(colour)) == Curves[s])
            return s;
    return -1;
}

// The contrast ratio of two colours, as for legible text: 1 (none) to 21.
double Contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The highest contrast against `ground` among the pixels of a box of the picture.
double BestContrast(const QImage& picture, const QRect& box, QRgb ground)
{
    double best = 1.0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (picture.valid(x, y))
                best = std::max(best, Contrast(picture.pixel(x, y), ground));
    return best;
}

// A box of the window, in a picture's device pixels.
QRect DeviceBox(const QRectF& box, double ratio)
{
    return QRect(QPoint(int(std::floor(box.left() * ratio)), int(std::floor(box.top() * ratio))),
                 QPoint(int(std::ceil(box.right() * ratio)) - 1, int(std::ceil(box.bottom() * ratio)) - 1));
}

// Sets the application's palette or font while a test runs.
struct AppPalette {
    explicit AppPalette(const QPalette& palette) { QApplication::setPalette(palette); }
    ~AppPalette() { QApplication::setPalette(saved); }
    QPalette saved = QApplication::palette();
};
struct AppFont {
    explicit AppFont(const QFont& font) { QApplication::setFont(font); }
    ~AppFont() { QApplication::setFont(saved); }
    QFont saved = QApplication::font();
};

// The slider's own style option, the one it paints and handles the mouse with.
struct SliderAccess : QSlider {
    static QStyleOptionSlider OptionOf(const QSlider& slider)
    {
        QStyleOptionSlider option;
        (slider.*&SliderAccess::initStyleOption)(&option);
        return option;
    }
};

// A press on the device pixel (x, y) of the widget, at that pixel's centre.
void PressDevicePixel(QWidget* widget, int x, int y)
{
    const double ratio = widget->devicePixelRatioF();
    const QPointF at((x + 0.5) / ratio, (y + 0.5) / ratio);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// A point of a circuit picture and what the window must show there. A line, one window
// pixel wide, may fall across two pixels at half strength; a node dot covers whole pixels
// in the lines' colour.
struct Anchor {
    enum Kind { Dot, Line, Ground };
    const char* name;
    QPointF at;  // in the picture's own pixels
    Kind kind;
};

// Places in the circuit picture, by its circuit.
const std::vector<Anchor>& AnchorsOf(const QString& program)
{
    static const std::vector<Anchor> choke{
        {"node A", {589, 149}, Anchor::Dot},
        {"dot below node A", {589, 429}, Anchor::Dot},
        {"node B", {889, 149}, Anchor::Dot},
        {"dot below node B", {889, 429}, Anchor::Dot},
        {"VD2 triangle, left side", {578.5, 289}, Anchor::Line},
        {"VD2 bar", {602, 272}, Anchor::Line},
        {"load box, left side", {1242, 289}, Anchor::Line},
        {"load box, right side", {1276, 289}, Anchor::Line},
        {"inside the load box", {1259, 289}, Anchor::Ground},
    };
    static const std::vector<Anchor> capacitor{
        {"node", {639, 149}, Anchor::Dot},
        {"dot below the node", {639, 309}, Anchor::Dot},
        {"capacitor plate", {615, 221}, Anchor::Line},
        {"load box, left side", {992, 229}, Anchor::Line},
        {"load box, right side", {1026, 229}, Anchor::Line},
        {"inside the load box", {1009, 229}, Anchor::Ground},
    };
    return ProgramNamed(program.toStdString())->circuit == Circuit::Choke ? choke : capacitor;
}

}  // namespace

class LookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }

    // Each curve in its colour, and the annotation that names it in the same one.
    void curveColours_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("annotation");
        QTest::addColumn<int>("series");
        for (const char* program : ProgramNames()) {
            QTest::addRow("%s source voltage", program) << program << "StaticText1" << 1;
            QTest::addRow("%s input current", program) << program << "StaticText2" << 0;
            QTest::addRow("%s load voltage", program) << program << "StaticText3" << 2;
        }
    }
    void curveColours()
    {
        QFETCH(QString, program);
        QFETCH(QString, annotation);
        QFETCH(int, series);
        const auto form = MakeForm(program);
        Chart* chart = Child<Chart>(*form, "Chart1");
        const QImage picture = chart->grab().toImage();
        const int reach = 4 * StrokeWidth(chart->devicePixelRatioF());

        // Where the curve's samples lie and no other curve comes near, its colour shows.
        int seen = 0;
        for (std::size_t i = 0; i < form->run().Series1().Count(); i += 5) {
            const PixelPoint p = chart->samplePixel(series, i);
            const QRect around(p.x - reach, p.y - reach, 2 * reach + 1, 2 * reach + 1);
            if (!chart->devicePlotRect().contains(around))
                continue;
            bool alone = true;
            for (int y = around.top(); y <= around.bottom() && alone; ++y)
                for (int x = around.left(); x <= around.right() && alone; ++x)
                    alone = CurveOf(picture.pixel(x, y)) < 0 || picture.pixel(x, y) == picture.pixel(p.x, p.y);
            if (!alone)
                continue;
            QCOMPARE(picture.pixel(p.x, p.y), Curves[series] | 0xff000000u);
            ++seen;
        }
        QVERIFY2(seen >= 10, qPrintable(QString::number(seen)));

        const QImage text = Child<QLabel>(*form, qPrintable(annotation))->grab().toImage();
        int own = 0, others = 0;
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x) {
                const int curve = CurveOf(text.pixel(x, y));
                own += curve == series;
                others += curve >= 0 && curve != series;
            }
        QVERIFY(own > 0);
        QCOMPARE(others, 0);
    }

    // The stroke is one solid band, round(2 x ratio) device pixels wide: the yellow curve,
    // on top of the others, shows no run thinner than that.
    void curvesSolid_data() { AddProgramRows(); }
    void curvesSolid()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        Chart* chart = Child<Chart>(*form, "Chart1");
        const QImage picture = chart->grab().toImage();
        QCOMPARE(chart->curveRatio(), chart->devicePixelRatioF());
        const auto yellow = [](QRgb c) { return CurveOf(c) == 2; };
        QCOMPARE(ShortestRun(picture, chart->devicePlotRect(), yellow), StrokeWidth(chart->devicePixelRatioF()));
    }

    // A press on any pixel a curve paints hits that curve, or one tried before it that
    // passes within a pixel.
    void paintedPixelsHit_data() { AddProgramRows(); }
    void paintedPixelsHit()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        form->setMessageSink([](QWidget*, const QString&, const QString&) {});
        Chart* chart = Child<Chart>(*form, "Chart1");
        int hit = -1;
        connect(chart, &Chart::clickSeries, chart, [&hit](int series, int) { hit = series; });
        const QImage picture = chart->grab().toImage();
        const QRect plot = chart->devicePlotRect();
        int painted = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y) {
            for (int x = plot.left(); x <= plot.right(); ++x) {
                const int curve = CurveOf(picture.pixel(x, y));
                if (curve < 0)
                    continue;
                ++painted;
                hit = -1;
                PressDevicePixel(chart, x, y);
                if (hit < curve)
                    QFAIL(qPrintable(QStringLiteral("a press on (%1, %2), painted by series %3, hit %4")
                                         .arg(x).arg(y).arg(curve).arg(hit)));
            }
        }
        QVERIFY(painted > 1000);
    }

    // At the 16 A scale the inrush current runs off the top; nothing of it is drawn
    // outside the plot area, and a press there hits nothing.
    void nothingOutsideThePlot_data() { AddProgramRows(); }
    void nothingOutsideThePlot()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        form->setMessageSink([](QWidget*, const QString&, const QString&) {});
        RadioGroup* scale = Child<RadioGroup>(*form, "ImaxGroup");
        QTest::mouseClick(scale->item(5), Qt::LeftButton, {}, QPoint(6, scale->item(5)->height() / 2));
        Chart* chart = Child<Chart>(*form, "Chart1");
        QCOMPARE(chart->leftAxis().max, 16.0);
        const QImage picture = chart->grab().toImage();
        const QRect plot = chart->devicePlotRect();
        int atTop = 0, outside = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (CurveOf(picture.pixel(x, y)) < 0)
                    continue;
                atTop += y == plot.top();
                outside += !plot.contains(x, y);
            }
        }
        QVERIFY(atTop > 0);  // the current reaches the top edge
        QCOMPARE(outside, 0);

        int hits = 0;
        connect(chart, &Chart::clickSeries, chart, [&hits] { ++hits; });
        int presses = 0;
        for (int x = plot.left(); x <= plot.right(); ++x) {
            if (CurveOf(picture.pixel(x, plot.top())) == 0) {
                PressDevicePixel(chart, x, plot.top() - 1);
                ++presses;
            }
        }
        QVERIFY(presses > 0);
        QCOMPARE(hits, 0);
    }

    // The plot area stays put at every current scale.
    void plotStaysPut_data() { AddProgramRows(); }
    void plotStaysPut()
    {
        QFETCH(QString, program);
        const auto form = MakeForm(program);
        const Chart* chart = Child<Chart>(*form, "Chart1");
        const QRect plot = chart->plotRect();
        RadioGroup* scale = Child<RadioGroup>(*form, "ImaxGroup");
        for (int item = 0; item < scale->count(); ++item) {
            QTest::mouseClick(scale->item(item), Qt::LeftButton, {}, QPoint(6, scale->item(item)->height() / 2));
            QCOMPARE(chart->plotRect(), plot);
        }
    }

    // Radio items run column by column, each as wide as it needs and clear of the next.
    void radioColumns_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("columns");
        for (const char* program : ProgramNames()) {
            QTest::addRow("%s ImaxGroup", program) << program << "ImaxGroup" << 6;
            QTest::addRow("%s CFGroup", program) << program << "CFGroup" << 3;
        }
    }
    void radioColumns()
    {
        QFETCH(QString, program);
        QFETCH(QString, group);
        QFETCH(int, columns);
        const auto form = MakeForm(program);
        const RadioGroup* g = Child<RadioGroup>(*form, qPrintable(group));
        const int rows = (g->count() + columns - 1) / columns;
        for (int i = 0; i < g->count(); ++i) {
            const QRect box = g->item(i)->geometry();
            QVERIFY2(box.width() >= g->item(i)->sizeHint().width(), qPrintable(g->item(i)->text()));
            QVERIFY(g->contentsRect().contains(box));
            if (i % rows > 0) {  // below the one before, in the same column
                QCOMPARE(box.left(), g->item(i - 1)->x());
                QVERIFY(box.top() > g->item(i - 1)->geometry().bottom());
            } else if (i > 0) {  // a new column, right of the one before
                QVERIFY(box.left() > g->item(i - 1)->geometry().right());
                QCOMPARE(box.top(), g->item(0)->y());
            }
        }
    }

    void columnWidths_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<std::vector<int>>("needs");
        QTest::addColumn<std::vector<int>>("widths");
        QTest::newRow("all fit: even shares") << 259 << std::vector{42, 42, 42, 36, 36, 36}
                                              << std::vector{43, 43, 43, 43, 43, 44};
        QTest::newRow("a wide first column") << 153 << std::vector{54, 48, 42} << std::vector{54, 49, 50};
        QTest::newRow("a wide column in the middle") << 90 << std::vector{0, 70, 0} << std::vector{10, 70, 10};
        QTest::newRow("too little room for all") << 100 << std::vector{80, 80, 0} << std::vector{80, 80, 0};
    }
    void columnWidths()
    {
        QFETCH(int, room);
        QFETCH(std::vector<int>, needs);
        QFETCH(std::vector<int>, widths);
        QCOMPARE(ColumnWidths(room, needs), widths);
    }

    // The picture's elements stand where its table puts them, and its lines, the slider
    // texts and the picture's texts stand out from the ground by at least 4.5:1, on the
    // default and on a dark palette.
    void diagram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("dark");
        for (const char* program : ProgramNames()) {
            QTest::addRow("%s", program) << program << false;
            QTest::addRow("%s dark", program) << program << true;
        }
    }
    void diagram()
    {
        QFETCH(QString, program);
        QFETCH(bool, dark);
        const AppPalette palette(dark ? DarkPalette() : QApplication::palette());
        const auto form = MakeForm(program);
        const QImage picture = form->grab().toImage();
        const double ratio = form->devicePixelRatioF();
        const QRgb ground = form->palette().color(QPalette::Window).rgb();
        const QWidget* image1 = Child<QWidget>(*form, "Image1");
        const Size size = LayoutOf(program.toStdString(), Lang::Ru)->schematic.size;
        const double sx = double(image1->width()) / size.width, sy = double(image1->height()) / size.height;

        for (const Anchor& a : AnchorsOf(program)) {
            const QPointF at(image1->x() + a.at.x() * sx, image1->y() + a.at.y() * sy);
            const QRect around = DeviceBox(QRectF(at - QPointF(1, 1), QSizeF(2, 2)), ratio);
            const double contrast = BestContrast(picture, around, ground);
            const double least = a.kind == Anchor::Dot ? 4.5 : a.kind == Anchor::Line ? 2.0 : 1.0;
            QVERIFY2(contrast >= least && (a.kind != Anchor::Ground || contrast == 1.0),
                     qPrintable(QStringLiteral("%1: %2").arg(a.name).arg(contrast)));
        }

        QList<QRectF> texts;
        for (const QLabel* label : form->findChildren<QLabel*>(QRegularExpression("^StaticText[4-7]$")))
            texts << label->geometry();
        for (const auto& [topLeft, bottomRight] : {std::pair{QPointF(304, 42), QPointF(368, 68)},  // VD1
                                                   std::pair{QPointF(38, 154), QPointF(155, 187)}}) {  // (220 В)
            texts << QRectF(image1->x() + topLeft.x() * sx, image1->y() + topLeft.y() * sy,
                            (bottomRight.x() - topLeft.x()) * sx, (bottomRight.y() - topLeft.y()) * sy);
        }
        for (const QRectF& box : texts)
            QVERIFY2(BestContrast(picture, DeviceBox(box, ratio), ground) >= 4.5,
                     qPrintable(QStringLiteral("text at %1, %2").arg(box.x()).arg(box.y())));
    }

    // Label1 lets the window show through; the other diagram captions paint their ground.
    void captionGrounds_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("transparent");
        for (const ProgramEntry& p : Programs) {
            QTest::addRow("%s Label1", p.name) << p.name << "Label1" << true;
            QTest::addRow("%s Label2", p.name) << p.name << "Label2" << false;
            QTest::addRow("%s Label3", p.name) << p.name << "Label3" << false;
            QTest::addRow("%s Label4", p.name) << p.name << "Label4" << true;
            // The choke filter's captions of Rп and L1.
            if (p.circuit == Circuit::Choke) {
                QTest::addRow("%s Label5", p.name) << p.name << "Label5" << false;
                QTest::addRow("%s Label6", p.name) << p.name << "Label6" << false;
            }
        }
    }
    void captionGrounds()
    {
        QFETCH(QString, program);
        QFETCH(QString, label);
        QFETCH(bool, transparent);
        const auto form = MakeForm(program);
        QLabel* caption = Child<QLabel>(*form, qPrintable(label));
        QImage picture(caption->size(), QImage::Format_ARGB32);
        picture.fill(Qt::magenta);
        caption->render(&picture, {}, {}, QWidget::DrawChildren);
        int showing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                showing += picture.pixel(x, y) == qRgb(255, 0, 255);
        QCOMPARE(showing > picture.width() * picture.height() / 4, transparent);
    }

    // Every thumb is in the clear at its lowest, designed and highest position: no slider
    // text, caption or other control lies over any of its pixels.
    void thumbsInTheClear_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("slider");
        for (const ProgramEntry& p : Programs) {
            for (const char* slider : {"R1track", "R2track", "Fi0track"})
                QTest::addRow("%s %s", p.name, slider) << p.name << slider;
            if (p.circuit == Circuit::Choke)
                for (const char* slider : {"R3track", "L1track"})
                    QTest::addRow("%s %s", p.name, slider) << p.name << slider;
        }
    }
    void thumbsInTheClear()
    {
        QFETCH(QString, program);
        QFETCH(QString, slider);
        const auto form = MakeForm(program);
        QSlider* s = Child<QSlider>(*form, qPrintable(slider));
        const QList<QLabel*> texts = form->findChildren<QLabel*>(QRegularExpression("^StaticText[4-7]$"));
        QVERIFY(!texts.isEmpty());
        s->blockSignals(true);  // no run: only the thumb moves
        for (const int position : {s->minimum(), s->value(), s->maximum()}) {
            s->setValue(position);
            const QStyleOptionSlider option = SliderAccess::OptionOf(*s);
            QRect thumb = s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
            thumb.moveTopLeft(s->mapTo(form.get(), thumb.topLeft()));
            for (const QLabel* text : texts)
                QVERIFY2(!thumb.intersects(text->geometry()), qPrintable(text->objectName()));
            for (int y = thumb.top(); y <= thumb.bottom(); ++y)
                for (int x = thumb.left(); x <= thumb.right(); ++x)
                    QVERIFY2(form->childAt(x, y) == s, qPrintable(QStringLiteral("%1 at %2 covered at (%3, %4)")
                                                                      .arg(slider).arg(position).arg(x).arg(y)));
        }
    }

    // The readout's box stands centred on the screen together with its frame.
    void messageBoxCentred()
    {
        const auto form = MakeForm(Circuit::Capacitor);
        const auto box = TForm1::MakeMessageBox(form.get(), QStringLiteral("Pontel"), QStringLiteral("t=0,0 мc"));
        box->show();
        const QPoint off = box->frameGeometry().center() - form->screen()->geometry().center();
        QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2 off").arg(off.x()).arg(off.y())));
    }

    void centredFrameOrigin_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("no frame") << QRect(0, 0, 1024, 768) << QSize(274, 72) << QMargins() << QPoint(375, 348);
        QTest::newRow("title bar") << QRect(0, 0, 1024, 768) << QSize(274, 72) << QMargins(1, 24, 1, 1)
                                   << QPoint(374, 335);
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QSize(300, 100) << QMargins(4, 30, 4, 4)
                                       << QPoint(2406, 445);
    }
    void centredFrameOrigin()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, size);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, origin);
        QCOMPARE(CentredFrameOrigin(screen, size, frame), origin);
    }

    // "<---" and "--->" keep a pixel clear of the button's bevel with the face standing in
    // for the window font, and with a wider one.
    void arrowsFit_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("window font") << "MS Sans Serif";
        QTest::newRow("DejaVu Sans") << "DejaVu Sans";
    }
    void arrowsFit()
    {
        QFETCH(QString, family);
        QFont font(family);
        font.setPixelSize(11);
        const AppFont appFont(font);
        const auto form = MakeForm(Circuit::Capacitor);
        for (const char* name : {"ShrinkButton", "GrowButton"}) {
            QToolButton* button = Child<QToolButton>(*form, name);
            const QImage picture = button->grab().toImage();
            const QRgb face = button->palette().color(QPalette::Button).rgb();
            const int bevel = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            for (const int x : {bevel, picture.width() - 1 - bevel})
                for (int y = bevel; y < picture.height() - bevel; ++y)
                    QVERIFY2(picture.pixel(x, y) == face, qPrintable(QStringLiteral("%1 at (%2, %3)").arg(name).arg(x).arg(y)));
        }
    }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
