#pragma once

#include <string>

#include "run/run.h"

// A SPICE netlist of the circuit behind `run`, which ran with the inputs p: its model's
// element values, the mains from p's initial phase, and a transient from rest over the run's length.
// Uin is v(l,n), Iin is i(Viin) and Uout is v(out).
std::string Netlist(const Run& run, const Positions& p);
