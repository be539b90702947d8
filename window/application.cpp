#include "window/application.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include <map>

#include "window/tform1.h"
#include "window/track_bar_style.h"

namespace {

// Roles Qt cannot tell for plain widgets, so that a screen reader announces the windows as
// windows and the chart and the circuit picture for what they are.
QAccessibleInterface* PlainWidgetRole(const QString& className, QObject* object)
{
    static const std::map<QString, QAccessible::Role> roles{
        {QStringLiteral("TForm1"), QAccessible::Window},
        {QStringLiteral("MeasurePanel"), QAccessible::Window},
        {QStringLiteral("Chart"), QAccessible::Chart},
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

int RunProgram(int argc, char** argv, const ProgramLayout& layout)
{
    QApplication app(argc, argv);
    SetUpApplication();
    TForm1 form(layout);
    form.show();
    return app.exec();
}
