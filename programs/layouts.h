#pragma once

// Both programs' descriptions side by side, for every front end, tool and test that opens
// either program by name. Standard library only.

#include <string_view>

#include "programs/dravik/dravik.h"
#include "programs/pontel/pontel.h"

struct ProgramEntry {
    const char* name;
    const ProgramLayout& (*layout)(Lang);
};

inline constexpr ProgramEntry Programs[] = {
    {"pontel", PontelLayout},
    {"dravik", DravikLayout},
};

// The layout of the named program in a language, or null where there is none of that name.
inline const ProgramLayout* LayoutOf(std::string_view name, Lang lang)
{
    for (const ProgramEntry& p : Programs)
        if (name == p.name)
            return &p.layout(lang);
    return nullptr;
}
