// Renders both windows offscreen to PNG files, at start-up and in a few other states, each
// window with its measurement panel beside it, and both windows side by side.
// With --geometry PROGRAM NAME... it prints where the named controls sit in the window at
// start-up instead ("x y width height" a line), for the end-to-end tests; --help says so.
#include <QApplication>
#include <QKeyEvent>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "programs/windows.h"
#include "window/radio_group.h"
#include "window/dependence_panel.h"
#include "window/tform1.h"

namespace {

// A state a window is put in, knowing which program it is.
struct State {
    const char* name;
    std::function<void(TForm1&, const ProgramEntry& program)> apply;
};

void Click(QAbstractButton* b, int times = 1)
{
    for (int i = 0; i < times; ++i)
        b->click();
}

// The program's peak beyond the scale.
void OffScale(TForm1& f, const ProgramEntry& program)
{
    ApplyOffScale(f, program.offScale);
}

void ContrastLines(TForm1& f)
{
    f.commandAction(ChartCommand::ContrastLines)->trigger();
}

const State States[] = {
    {"startup", [](TForm1&, const ProgramEntry&) {}},
    {"20-half-periods", [](TForm1& f, const ProgramEntry&) { Click(f.findChild<QToolButton*>("GrowButton"), 17); }},
    {"16A-scale", [](TForm1& f, const ProgramEntry&) { Click(f.findChild<RadioGroup*>("ImaxGroup")->item(5)); }},
    {"phase-90", [](TForm1& f, const ProgramEntry&) { f.findChild<QSlider*>("Fi0track")->setValue(90); }},
    {"22uF", [](TForm1& f, const ProgramEntry&) { Click(f.findChild<RadioGroup*>("CFGroup")->item(8)); }},
    {"off-scale", OffScale},
    {"contrast-lines", [](TForm1& f, const ProgramEntry& p) { OffScale(f, p), ContrastLines(f); }},
    {"zoom-150", [](TForm1& f, const ProgramEntry&) { f.SetZoom(150); }},
    {"off-scale-zoom-200", [](TForm1& f, const ProgramEntry& p) { OffScale(f, p), f.SetZoom(200); }},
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

// A tool window at the size it wants, as a screen with room beside the window shows it:
// the offscreen screen has none, and the window's placement narrows it. Twice, since a
// narrowed table asks for room for its scroll bar too.
void ShowWhole(QWidget& panel)
{
    panel.resize(panel.sizeHint());
    panel.resize(panel.sizeHint());
}

// The program's window at start-up with its measurement panel open beside it.
bool SaveWithPanel(const ProgramEntry& program, Lang lang, const QString& dir, const char* state)
{
    const auto form = OpenProgram(program.name, lang);
    form->MeasurementsToggle(true);
    auto* panel = form->findChild<QWidget*>(QStringLiteral("MeasurePanel"));
    ShowWhole(*panel);
    return Save(SideBySide({form.get(), panel}), dir, QStringLiteral("%1-%2").arg(program.name, state));
}

// A comparison as a lab makes it: the designed setting pinned, 2200 uF live, cursor B at
// 5 ms and A on the keyboard at 15 ms, and the panel with both runs and the cursors.
bool SaveCompare(const ProgramEntry& program, Lang lang, const QString& dir, const char* state)
{
    const auto form = OpenProgram(program.name, lang);
    form->show();
    form->activateWindow();
    // The cursor shows only while the chart has the keyboard, which takes an active window.
    for (int tries = 0; tries < 100 && !form->isActiveWindow(); ++tries)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    form->PinRun();
    Click(form->findChild<RadioGroup*>("CFGroup")->item(2));
    auto* chart = form->findChild<QWidget*>("Chart1");
    chart->setFocus(Qt::TabFocusReason);
    const auto key = [chart](Qt::Key k, Qt::KeyboardModifiers modifiers = {}, int times = 1) {
        for (int i = 0; i < times; ++i) {
            QKeyEvent press(QEvent::KeyPress, k, modifiers);
            QApplication::sendEvent(chart, &press);
        }
    };
    key(Qt::Key_Right, Qt::ShiftModifier, 5);
    key(Qt::Key_Return, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier, 10);
    // Offscreen, the panel's showing takes the activation a desktop would leave with the window.
    form->activateWindow();
    for (int tries = 0; tries < 100 && !chart->hasFocus(); ++tries) {
        chart->setFocus(Qt::TabFocusReason);
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    auto* panel = form->findChild<QWidget*>(QStringLiteral("MeasurePanel"));
    if (panel)
        ShowWhole(*panel);
    return panel && Save(SideBySide({form.get(), panel}), dir, QStringLiteral("%1-%2").arg(program.name, state));
}

// The window with the chart of a figure against a parameter beside it, as a lab asks for it:
// the ripple against C1 at a light load for the capacitor filter, the ripple factor against
// L1 at a low load for the choke filter; its cursor on the keyboard.
bool SaveDependence(const ProgramEntry& program, Lang lang, const QString& dir, const char* state)
{
    const bool capacitor = program.circuit == Circuit::Capacitor;
    const auto form = OpenProgram(program.name, lang);
    if (!form->OpenLink(capacitor ? "#rload=1000&sweep=c1,uout_ripple_pp_V" : "#rload=50&sweep=l1,ripple_factor"))
        return false;
    DependencePanel* panel = form->dependencePanel();
    // The points come from a worker: at most a few seconds on a slow machine.
    QElapsedTimer waited;
    waited.start();
    while (panel->busy() && waited.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    panel->resize(520, 360);
    panel->show();
    panel->activateWindow();
    for (int tries = 0; tries < 100 && !panel->chart()->hasFocus(); ++tries) {
        panel->chart()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return !panel->busy() && Save(SideBySide({form.get(), panel}), dir, QStringLiteral("%1-%2").arg(program.name, state));
}

// The program names, as the usage lists them, between bars.
std::string ProgramNames()
{
    std::string names;
    for (const ProgramEntry& program : Programs)
        names.append(names.empty() ? "" : "|").append(program.name);
    return names;
}

// The catalogue's languages, as the usage lists them: "ru|en".
std::string LanguageList()
{
    std::string codes;
    for (const char* code : LanguageCodes)
        codes.append(codes.empty() ? "" : "|").append(code);
    return codes;
}

std::string Usage()
{
    return "usage: window-snapshot [--lang CODE] [DIR]\n"
           "       window-snapshot --geometry " + ProgramNames() + " CONTROL...\n"
           "\n"
           "Renders both windows offscreen as PNG files into DIR (default: snapshots/ beside the\n"
           "build's bin/): at start-up, at 20 half-periods, at the 16 A scale, at phase 90 degrees,\n"
           "with the smallest capacitance, with peaks beyond the scale (also\n"
           "with contrast lines and zoomed to 200 %), zoomed to 150 %, the readout's message box, with the measurement panel,\n"
           "comparing with a pinned run (cursors and panel beside), with the chart of a figure against a parameter,\n"
           "on a dark palette, and both windows side by side; prints each file's path.\n"
           "\n"
           "  --lang CODE  in that language (" + LanguageList() + "; default ru)\n"
           "  --geometry   print instead where each named control (an object name such as R1track\n"
           "               or Label1) sits in the program's window at start-up, \"x y width height\"\n"
           "               a line\n"
           "  -h, --help   print this and exit\n";
}

// A line on stderr and exit status 2, for arguments the tool cannot take.
int Refuse(const std::string& message)
{
    std::fprintf(stderr, "window-snapshot: %s\n", message.c_str());
    return 2;
}

// Prints each named control's box in window coordinates, or, where the program or a control
// is unknown, says which and prints nothing.
int PrintGeometry(const QStringList& args)
{
    if (args.size() < 2)
        return Refuse("--geometry needs a program (" + ProgramNames() + ") and at least one control name; see --help");
    const std::string program = args[0].toStdString();
    const auto form = OpenProgram(program);
    if (!form)
        return Refuse("no program named '" + program + "'; --geometry takes " + ProgramNames());
    std::string lines;
    for (const QString& name : args.mid(1)) {
        const auto* w = form->findChild<QWidget*>(name);
        if (!w)
            return Refuse(program + " has no control named '" + name.toStdString() + "'");
        const QPoint at = w->mapTo(form.get(), QPoint(0, 0));
        lines += std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(w->width()) + " " +
                 std::to_string(w->height()) + "\n";
    }
    std::fputs(lines.c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the application, which a display it cannot open would end.
    for (int k = 1; k < argc; ++k) {
        if (!std::strcmp(argv[k], "--help") || !std::strcmp(argv[k], "-h")) {
            std::fputs(Usage().c_str(), stdout);
            return 0;
        }
    }
    PreferOffscreen();
    QApplication app(argc, argv);
    SetUpApplication();
    // Without the options Qt takes for itself (-platform, -style …).
    QStringList args = QApplication::arguments().mid(1);
    Lang lang = Lang::Ru;
    if (args.size() >= 2 && args[0] == "--lang") {
        const auto chosen = LangOf(args[1].toStdString());
        if (!chosen || args[1].toStdString() != CodeOf(*chosen))
            return Refuse("no language '" + args[1].toStdString() + "'; --lang takes " + LanguageList());
        lang = *chosen;
        args = args.mid(2);
    }
    if (!args.isEmpty() && args[0] == "--geometry")
        return PrintGeometry(args.mid(1));
    if (args.size() > 1)
        return Refuse("takes one folder at most; got '" + args.join("' '").toStdString() + "'; see --help");
    if (!args.isEmpty() && args[0].startsWith('-'))
        return Refuse("unknown option '" + args[0].toStdString() + "'; see --help (a folder so named: ./" +
                      args[0].toStdString() + ")");
    // By default beside the build's bin/, so that nothing lands in the source tree.
    const QString dir = !args.isEmpty() ? args[0]
                                        : QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../snapshots");
    if (!QDir().mkpath(dir))
        return Refuse("cannot make the folder " + dir.toStdString());

    for (const ProgramEntry& program : Programs) {
        for (const State& state : States) {
            const auto form = OpenProgram(program.name, lang);
            state.apply(*form, program);
            if (!Save(*form, dir, program.name, state.name))
                return 1;
        }

        // The readout of the sample at 1 ms, as its message box shows it.
        const auto form = OpenProgram(program.name, lang);
        const Run& run = form->run();
        const std::string text = ReadoutText(run, run.Series2(), run.Series2().Count() / 30);
        const auto box = TForm1::MakeMessageBox(form.get(), QString::fromUtf8(program.title), QString::fromStdString(text));
        box->show();
        if (!Save(*box, dir, program.name, "readout"))
            return 1;

        if (!SaveWithPanel(program, lang, dir, "measurements") || !SaveCompare(program, lang, dir, "compare") ||
            !SaveDependence(program, lang, dir, "dependence"))
            return 1;

        // At start-up on a dark desktop, alone and with the measurement panel.
        const QPalette normal = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        const auto dark = OpenProgram(program.name, lang);
        const bool saved = Save(*dark, dir, program.name, "dark") && SaveWithPanel(program, lang, dir, "measurements-dark") &&
                           SaveCompare(program, lang, dir, "compare-dark") &&
                           SaveDependence(program, lang, dir, "dependence-dark");
        QApplication::setPalette(normal);
        if (!saved)
            return 1;
    }

    std::vector<std::unique_ptr<TForm1>> forms;
    std::vector<QWidget*> windows;
    for (const ProgramEntry& program : Programs)
        windows.push_back(forms.emplace_back(OpenProgram(program.name, lang)).get());
    return Save(SideBySide(windows), dir, QStringLiteral("windows")) ? 0 : 1;
}
