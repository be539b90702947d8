#pragma once

#include "view/layout.h"

// What the Pontel program sets apart from the shared window: its circuit and its layout.
const ProgramLayout& PontelLayout(Lang lang);
Schematic PontelSchematic(Lang lang);
