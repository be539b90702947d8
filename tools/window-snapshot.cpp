// Renders both windows offscreen to PNG files, at start-up and in a few other states, each
// window with its measurement panel beside it, and both windows side by side.
// With --geometry PROGRAM NAME... it prints where the named controls sit in the window at
// start-up instead ("x y width height" a line), for the end-to-end tests.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "programs/catalogue.h"
#include "window/radio_group.h"
#include "window/tform1.h"

namespace {

struct State {
    const char* name;
    std::function<void(TForm1&)> apply;
};

void Click(QAbstractButton* b, int times = 1)
{
    for (int i = 0; i < times; ++i)
        b->click();
}

const State States[] = {
    {"startup", [](TForm1&) {}},
    {"20-half-periods", [](TForm1& f) { Click(f.findChild<QToolButton*>("GrowButton"), 17); }},
    {"16A-scale", [](TForm1& f) { Click(f.findChild<RadioGroup*>("ImaxGroup")->item(5)); }},
    {"phase-90", [](TForm1& f) { f.findChild<QSlider*>("Fi0track")->setValue(90); }},
    {"22uF", [](TForm1& f) { Click(f.findChild<RadioGroup*>("CFGroup")->item(8)); }},
};

// Saves the picture as DIR/NAME.png and names the file.
bool Save(const QPixmap& picture, const QString& dir, const QString& name)
{
    const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
    if (!picture.save(path)) {
        std::fprintf(stderr, "window-snapshot: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// A picture of the widget as DIR/PROGRAM-STATE.png.
bool Save(QWidget& widget, const QString& dir, const char* program, const char* state)
{
    return Save(widget.grab(), dir, QStringLiteral("%1-%2").arg(QLatin1String(program), QLatin1String(state)));
}

// Pictures of windows next to each other, top-aligned, on the window ground, each edged
// with a line as a frame would, so that the eye tells where one ends.
QPixmap SideBySide(const std::vector<QWidget*>& windows)
{
    constexpr int Gap = 12;
    constexpr int Edge = 1;
    std::vector<QPixmap> shots;
    QSizeF size(-Gap, 0);
    for (QWidget* w : windows) {
        shots.push_back(w->grab());
        const QSizeF shot = shots.back().deviceIndependentSize() + QSizeF(2 * Edge, 2 * Edge);
        size = QSizeF(size.width() + Gap + shot.width(), std::max(size.height(), shot.height()));
    }
    const qreal ratio = shots.front().devicePixelRatio();
    const QPalette& palette = windows.front()->palette();
    QPixmap both((size * ratio).toSize());
    both.setDevicePixelRatio(ratio);
    both.fill(palette.color(QPalette::Window));
    QPainter painter(&both);
    painter.setPen(QPen(palette.color(QPalette::Dark), 0));
    qreal x = 0;
    for (const QPixmap& shot : shots) {
        const QSizeF inside = shot.deviceIndependentSize();
        painter.drawPixmap(QPointF(x + Edge, Edge), shot);
        painter.drawRect(QRectF(x, 0, inside.width() + Edge, inside.height() + Edge));
        x += inside.width() + 2 * Edge + Gap;
    }
    return both;
}

// The program's window at start-up with its measurement panel open beside it.
bool SaveWithPanel(const ProgramEntry& program, const QString& dir, const char* state)
{
    const auto form = OpenProgram(program.name);
    form->MeasurementsToggle(true);
    auto* panel = form->findChild<QWidget*>(QStringLiteral("MeasurePanel"));
    return Save(SideBySide({form.get(), panel}), dir, QStringLiteral("%1-%2").arg(program.name, state));
}

// Prints each named control's box in window coordinates; false for an unknown name.
bool PrintGeometry(std::string_view program, const QStringList& names)
{
    const auto form = OpenProgram(program);
    if (!form)
        return false;
    for (const QString& name : names) {
        const auto* w = form->findChild<QWidget*>(name);
        if (!w)
            return false;
        const QPoint at = w->mapTo(form.get(), QPoint(0, 0));
        std::printf("%d %d %d %d\n", at.x(), at.y(), w->width(), w->height());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    PreferOffscreen();
    QApplication app(argc, argv);
    SetUpApplication();
    const QStringList args = QApplication::arguments();
    if (args.size() > 1 && args[1] == "--geometry") {
        if (args.size() > 3 && PrintGeometry(args[2].toStdString(), args.mid(3)))
            return 0;
        std::fprintf(stderr, "usage: window-snapshot --geometry pontel|dravik CONTROL...\n");
        return 2;
    }
    // By default beside the build's bin/, so that nothing lands in the source tree.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../snapshots");
    QDir().mkpath(dir);

    for (const ProgramEntry& program : Programs) {
        for (const State& state : States) {
            const auto form = OpenProgram(program.name);
            state.apply(*form);
            if (!Save(*form, dir, program.name, state.name))
                return 1;
        }

        // The readout of the sample at 1 ms, as its message box shows it.
        const auto form = OpenProgram(program.name);
        const Run& run = form->run();
        const std::string text = ReadoutText(run, run.Series2(), run.Series2().Count() / 30);
        const auto box = TForm1::MakeMessageBox(form.get(), QString::fromStdString(program.layout().programName), QString::fromStdString(text));
        box->show();
        if (!Save(*box, dir, program.name, "readout"))
            return 1;

        if (!SaveWithPanel(program, dir, "measurements"))
            return 1;

        // At start-up on a dark desktop, alone and with the measurement panel.
        const QPalette normal = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        const auto dark = OpenProgram(program.name);
        const bool saved = Save(*dark, dir, program.name, "dark") && SaveWithPanel(program, dir, "measurements-dark");
        QApplication::setPalette(normal);
        if (!saved)
            return 1;
    }

    std::vector<std::unique_ptr<TForm1>> forms;
    std::vector<QWidget*> windows;
    for (const ProgramEntry& program : Programs)
        windows.push_back(forms.emplace_back(OpenProgram(program.name)).get());
    return Save(SideBySide(windows), dir, QStringLiteral("windows")) ? 0 : 1;
}
