#pragma once

// Every program's entry, for every front end, tool and test that opens a program by name.
// Standard library only.

#include <string_view>

#include "program_list.h"

// The entry of the named program, or null where there is none of that name.
inline const ProgramEntry* ProgramNamed(std::string_view name)
{
    for (const ProgramEntry& p : Programs)
        if (name == p.name)
            return &p;
    return nullptr;
}

// The first program of a circuit, for what is the circuit's rather than one program's; null
// where no program has it.
inline const ProgramEntry* ProgramOf(Circuit circuit)
{
    for (const ProgramEntry& p : Programs)
        if (p.circuit == circuit)
            return &p;
    return nullptr;
}

// The layout of the named program in a language, or null where there is none of that name.
inline const ProgramLayout* LayoutOf(std::string_view name, Lang lang)
{
    const ProgramEntry* p = ProgramNamed(name);
    return p ? &p->layout(lang) : nullptr;
}
