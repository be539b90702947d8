#pragma once

#include "programs/program.h"

// What the Pontel program sets apart from the shared window: its circuit and its layout.
inline constexpr Circuit PontelCircuit = Circuit::Capacitor;
const ProgramLayout& PontelLayout(Lang lang);
Schematic PontelSchematic(Lang lang);

// R1 0.2 ohm, Rн 10 ohm, 4700 uF, 90 degrees: the current at the first instant.
inline constexpr std::pair<const char*, int> PontelOffScaleSliders[] = {{"R1track", 2}, {"R2track", 10}, {"Fi0track", 90}};
inline constexpr OffScaleSetting PontelOffScale{PontelOffScaleSliders, 1, 0, 1549};
