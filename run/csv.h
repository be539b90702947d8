#pragma once

// The CSV texts of a run and of its measurement, as the trace tool prints them. Standard
// library only, without floating-point to_chars (which emscripten's C++ library lacks), so
// that the browser edition writes the same bytes as the command line; numbers always with
// a point, whatever the process's locale.

#include <string>

#include "run/measure.h"
#include "run/run.h"

// Appends v in the fewest digits that read back to the same double ("0.1", "311.12698372208087"),
// byte for byte as std::to_chars(first, last, v) writes it: fixed or scientific, whichever
// is shorter (fixed on a tie), "-0", "inf", "-inf", "nan", "-nan".
void AppendShortest(std::string& out, double v);

// Appends a time in milliseconds as a person writes it (0.7, not 0.7000000000000001): fixed,
// with the fewest decimals (at most 12) that read back within 1e-12 ms.
void AppendTime(std::string& out, double ms);

// The run's samples, one row per step: t_ms,Iin_A,Uin_V,Uout_V. With a reference (another
// run of the same program, pinned for comparison) three more columns ref_Iin_A,ref_Uin_V,
// ref_Uout_V hold its samples at the same steps; they stay empty where the reference has
// fewer samples than the run, and the rows end with the run's own.
std::string TraceCsv(const Run& run, const Run* reference = nullptr);

// quantity,value,unit, one row per figure (a figure with a cap followed by whether it came in
// under it), then the circuit's rules.
std::string MeasurementCsv(const Measurement& m);

// A figure as MeasurementCsv writes it: always a number, so a settling beyond the run as the
// cap, 2000, which the figure's withinCapKey column marks 0.
void AppendFigure(std::string& out, double value);
