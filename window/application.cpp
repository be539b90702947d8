#include "window/application.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "programs/program.h"
#include "window/chart_accessible.h"
#include "window/slider_accessible.h"
#include "window/tform1.h"
#include "window/track_bar_style.h"

namespace {

// Roles Qt cannot tell for plain widgets, so that a screen reader announces the windows as
// windows and the chart and the circuit picture for what they are; and the element sliders'
// values as the captions write them.
QAccessibleInterface* PlainWidgetRole(const QString& className, QObject* object)
{
    if (className == QLatin1String("QSlider"))
        return ElementSliderAccessible(object);
    if ((className == QLatin1String("Chart") || className == QLatin1String("DependenceChart")) && object->isWidgetType())
        return new CursorChartAccessible(static_cast<QWidget*>(object), QAccessible::Chart);
    static const std::map<QString, QAccessible::Role> roles{
        {QStringLiteral("TForm1"), QAccessible::Window},
        {QStringLiteral("ToolWindow"), QAccessible::Window},  // every panel beside the window
        {QStringLiteral("SchematicView"), QAccessible::Graphic},
    };
    const auto role = roles.find(className);
    if (role == roles.end() || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), role->second);
}

}  // namespace

QStyle* NewWindowStyle(double zoom)
{
    return new TrackBarStyle(QStyleFactory::create(QStringLiteral("Windows")), zoom);
}

void SetUpApplication()
{
    QApplication::setStyle(NewWindowStyle());
    QAccessible::installFactory(PlainWidgetRole);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    QApplication::setFont(font);
}

void UseQtTranslations(Lang lang)
{
    static QTranslator* translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    auto next = std::make_unique<QTranslator>();
    if (next->load(QLocale(QString::fromLatin1(CodeOf(lang))), QStringLiteral("qt"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        translator = next.release();
        QCoreApplication::installTranslator(translator);
    }
}

int RunProgram(int argc, char** argv, const ProgramEntry& program)
{
    Lang lang = LangFromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        help = help || arg == "--help" || arg == "-h";
        version = version || arg == "--version";
        const LangChoice choice = ChooseLang(arg, lang);
        if (!choice.message.empty())
            std::fprintf(stderr, "%s\n", choice.message.c_str());
        lang = choice.lang;
    }
    // Answered as any command answers them, before Qt starts, so that they need no display.
    if (help || version) {
        const std::string command(program.name);
        const std::string out = help ? Text(lang, Msg::ProgramUsage, {command}) : command + " " + RECTIFIER_VERSION + "\n";
        return std::fputs(out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    }

    QApplication app(argc, argv);
    SetUpApplication();
    UseQtTranslations(lang);
    TForm1 form(program.layout(lang));
    form.show();
    // A teacher's link as the argument: its setting once the window stands, or its refusal.
    for (int i = 1; i < argc; ++i)
        QTimer::singleShot(0, &form, [&form, link = std::string(argv[i])] { form.OpenLink(link); });
    return app.exec();
}
