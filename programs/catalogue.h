#pragma once

// Both programs side by side, for the tools, tests and benchmarks that open either window.

#include <memory>
#include <string_view>

#include "programs/layouts.h"
#include "window/application.h"
#include "window/tform1.h"

// The window of the named program, shown (offscreen where the platform is offscreen).
inline std::unique_ptr<TForm1> OpenProgram(std::string_view name)
{
    const ProgramLayout* layout = LayoutOf(name);
    if (!layout)
        return nullptr;
    auto form = std::make_unique<TForm1>(*layout);
    form->show();
    return form;
}

// A dark desktop's palette (light text on dark grounds), for the tools and tests that
// look at the windows on one.
inline QPalette DarkPalette()
{
    const QColor text(239, 240, 241), ground(49, 54, 59);
    return QPalette(text, ground, ground.lighter(160), ground.darker(160), ground.lighter(120), text, Qt::white,
                    QColor(35, 38, 41), ground);
}

// For tools that draw without a display unless told otherwise.
inline void PreferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
