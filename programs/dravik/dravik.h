#pragma once

#include "programs/program.h"

// What the Dravik program sets apart from the shared window: its circuit and its layout.
inline constexpr Circuit DravikCircuit = Circuit::Choke;
const ProgramLayout& DravikLayout(Lang lang);
Schematic DravikSchematic(Lang lang);

// Rд 0.2 ohm, Rп 0, L1 1 mH, 22 uF, Rн 1000 ohm, -90 degrees: the load voltage.
inline constexpr std::pair<const char*, int> DravikOffScaleSliders[] = {
    {"R1track", 2}, {"R3track", 0}, {"L1track", 10}, {"R2track", 1000}, {"Fi0track", -90}};
inline constexpr OffScaleSetting DravikOffScale{DravikOffScaleSliders, 8, 2, 603};
