#include "window/application.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include "window/tform1.h"
#include "window/track_bar_style.h"

void SetUpApplication()
{
    QApplication::setStyle(new TrackBarStyle(QStyleFactory::create(QStringLiteral("Windows"))));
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
