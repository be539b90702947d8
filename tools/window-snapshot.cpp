// Renders both windows offscreen to PNG files, at start-up and in a few other states.
// With --geometry PROGRAM NAME... it prints where the named controls sit in the window at
// start-up instead ("x y width height" a line), for the end-to-end tests.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <cstdio>
#include <functional>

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

// Saves a picture of the widget as DIR/PROGRAM-STATE.png and names the file.
bool Save(QWidget& widget, const QString& dir, const char* program, const char* state)
{
    const QString path = QStringLiteral("%1/%2-%3.png").arg(dir, QLatin1String(program), QLatin1String(state));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "window-snapshot: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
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
        const auto box = TForm1::MakeMessageBox(form.get(), program.layout().programName, QString::fromStdString(text));
        box->show();
        if (!Save(*box, dir, program.name, "readout"))
            return 1;

        // At start-up on a dark desktop.
        const QPalette normal = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        const auto dark = OpenProgram(program.name);
        QApplication::setPalette(normal);
        if (!Save(*dark, dir, program.name, "dark"))
            return 1;
    }
    return 0;
}
