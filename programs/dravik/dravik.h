#pragma once

#include "view/layout.h"

// What the Dravik program sets apart from the shared window: its circuit and its layout.
const ProgramLayout& DravikLayout(Lang lang);
Schematic DravikSchematic(Lang lang);
