#pragma once

// The command line's text forms. Kept apart from what the browser page compiles: they need
// floating-point to_chars, which emscripten's C++ library lacks.

#include <string>

#include "run/measure.h"

// Appends v in the fewest digits that read back to the same double ("0.1", "311.12698372208087"),
// as the trace tool's CSV writes numbers.
void AppendShortest(std::string& out, double v);

// quantity,value,unit, one row per figure, then the circuit's rules.
std::string MeasurementCsv(const Measurement& m);
