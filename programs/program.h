#pragma once

// What the registry of programs (program_list.h, made from RECTIFIER_PROGRAMS in the top
// CMakeLists.txt) holds of each program. Standard library only.

#include <span>
#include <string>
#include <utility>

#include "view/layout.h"

// A switch-on peak beyond the scale, as a teacher shows it, for the tools and tests that look
// at the marks: sliders by name and position, the capacitance item, the curve that leaves the
// chart and the extreme its mark gives, in amperes or volts as the curve's unit.
struct OffScaleSetting {
    std::span<const std::pair<const char*, int>> sliders;
    int cfItem;
    int series;
    int extreme;
};

// The mark's text for that setting in a language, as the chart writes it ("1549 А").
inline std::string OffScaleText(const OffScaleSetting& s, Lang lang)
{
    return std::to_string(s.extreme) + " " + std::string(Text(lang, s.series == 0 ? Msg::UnitA : Msg::UnitV));
}

struct ProgramEntry {
    const char* name;   // its executable and its page's file without ".html"
    const char* title;  // its name as its window and its page show it
    const ProgramLayout& (*layout)(Lang);
    Circuit circuit;
    OffScaleSetting offScale;
};
