#pragma once

// Both programs side by side, for the tools, tests and benchmarks that open either window.

#include <QSlider>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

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

// Switch-on peaks beyond the scale, as a teacher shows them, for the tools and tests that
// look at the marks: each program's sliders (by name) and capacitance item, the curve that
// leaves the chart and its mark's text.
struct OffScaleSetting {
    const char* program;
    std::vector<std::pair<const char*, int>> sliders;
    int cfItem;
    int series;
    const char* text;
};
inline const OffScaleSetting OffScaleSettings[] = {
    // R1 0.2 ohm, Rн 10 ohm, 4700 uF, 90 degrees: the current at the first instant.
    {"pontel", {{"R1track", 2}, {"R2track", 10}, {"Fi0track", 90}}, 1, 0, "1549 А"},
    // Rд 0.2 ohm, Rп 0, L1 1 mH, 22 uF, Rн 1000 ohm, -90 degrees: the load voltage.
    {"dravik", {{"R1track", 2}, {"R3track", 0}, {"L1track", 10}, {"R2track", 1000}, {"Fi0track", -90}}, 8, 2, "603 В"},
};

// The program's setting of that table, moved to as a user would: sliders, then the capacitance.
inline void ApplyOffScale(TForm1& form, const OffScaleSetting& s)
{
    for (const auto& [name, position] : s.sliders)
        form.findChild<QSlider*>(QLatin1String(name))->setValue(position);
    form.findChild<RadioGroup*>(QStringLiteral("CFGroup"))->item(s.cfItem)->click();
}
