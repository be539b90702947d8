#pragma once

// The programs' windows, for the tools, tests and benchmarks that open them.

#include <QSlider>

#include <memory>
#include <string_view>

#include "programs/layouts.h"
#include "window/application.h"
#include "window/radio_group.h"
#include "window/tform1.h"

// The window of the named program, shown (offscreen where the platform is offscreen), in
// its designed language unless told otherwise.
inline std::unique_ptr<TForm1> OpenProgram(std::string_view name, Lang lang = Lang::Ru)
{
    const ProgramLayout* layout = LayoutOf(name, lang);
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

// A program's setting beyond the scale, moved to as a user would: sliders, then the capacitance.
inline void ApplyOffScale(TForm1& form, const OffScaleSetting& s)
{
    for (const auto& [name, position] : s.sliders)
        form.findChild<QSlider*>(QLatin1String(name))->setValue(position);
    form.findChild<RadioGroup*>(QStringLiteral("CFGroup"))->item(s.cfItem)->click();
}
