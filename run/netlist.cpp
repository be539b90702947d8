/*
 * Writes the circuit a run simulated as an ngspice netlist. It takes the element values from the
 * run's model and the mains amplitude, frequency and rms value from the run, and builds the text
 * in netlist order. p.circuit picks the parts: the capacitor circuit gets a bridge with a series
 * drop source in each arm, and the choke circuit gets a bridge of plain diodes, a freewheeling
 * diode, the choke and, when it is above 0, the series resistor. Number formats every value, and
 * the transient spans the run's step count times its step.
 */
#include "run/netlist.h"

#include <cstdio>

#include "models/crect.h"
#include "models/lcrect.h"
#include "run/circuits.h"

namespace {

// v in the given unit with SPICE's scale letter. Twelve significant digits give every
// setting exactly and drop the binary noise of the unit conversions.
std::string Number(double v, double unit = 1, const char* scale = "")
{
    char text[32];
    // %.12g keeps twelve significant digits, so a step of 1e-5 s with unit 1e-6 and scale "u"
    // prints as "10u" even when the quotient comes out as 9.999999999999998. The scale letter
    // follows with no space, as SPICE reads it.
    std::snprintf(text, sizeof text, "%.12g%s", v / unit, scale);
    return text;
}

}  // namespace

std::string Netlist(const Run& run, const Positions& p)
{
    const tModel& m = run.model();
    const bool choke = p.circuit == Circuit::Choke;
    // The phase goes to the SIN source as whole degrees, its sixth argument; the delay and damping
    // before it are 0.
    const int phaseDegrees = p.Fi0;
    const Captions& c = run.settingCaptions();
    const std::string rp(Text(run.lang(), Msg::SymbolRp)), rload(Text(run.lang(), Msg::SymbolRload));
    // In seconds: for example 20000 steps of 1e-5 s give 0.2 s, which the header writes as 200 ms
    // and .tran writes as 200m.
    const double length = run.stepCount() * m.dt;

    // The first line names the setting as the window's captions show it.
    std::string n = std::string("* ") + CircuitOf(p.circuit).netlistName + ": " + SettingText(c) + ", t 0-" +
                    Number(length, 1e-3) + " " + std::string(Text(run.lang(), Msg::UnitMs)) + "\n";

    n += "* Written by rectifier-trace --netlist. Uin is v(l,n), Iin is i(Viin), Uout is v(out).\n"
         "* The mains, " + Number(run.urms()) + " V rms, from the initial phase\n"
         "Vmains l n SIN(0 " + Number(run.umax()) + " " + Number(run.freq()) + " 0 0 " +
         std::to_string(phaseDegrees) + ")\n"
         "* While all four bridge diodes block, nothing ties the mains to the return rail 0; these\n"
         "* references keep the circuit solvable, and their current never passes Viin.\n"
         "Rrefl l 0 1Meg\n"
         "Rrefn n 0 1Meg\n";
    if (choke) {
        n += "* Bridge VD1, without a forward drop as the program computes it\n"
             "D1 l p Dideal\n"
             "D2 n p Dideal\n"
             "D3 0 l Dideal\n"
             "D4 0 n Dideal\n";
    } else {
        // Two arms conduct at once, D1 with D4 or D2 with D3, so each arm carries half the drop
        // and the pair drops the whole BridgeDrop.
        const std::string arm = Number(tCRect::BridgeDrop / 2);
        n += "* Bridge: each arm a near-ideal diode with " + arm + " V in series, so that a\n"
             "* conducting pair drops " + Number(tCRect::BridgeDrop) + " V as the program computes it\n"
             "D1 l d1 Dideal\n"
             "Vdrop1 d1 p " + arm + "\n"
             "D2 n d2 Dideal\n"
             "Vdrop2 d2 p " + arm + "\n"
             "D3 0 d3 Dideal\n"
             "Vdrop3 d3 l " + arm + "\n"
             "D4 0 d4 Dideal\n"
             "Vdrop4 d4 n " + arm + "\n";
    }
    // Viin is a 0 V source, so it changes nothing in the circuit. It reports the current from R1
    // into the filter: into the choke node a, or straight onto out in the capacitor circuit.
    n += "* " + SymbolOf(run.lang(), SliderOf(Input::R1), p.circuit) +
         " from the bridge, with Viin in series to measure Iin\n"
         "R1 p x " + Number(m.GetR(1)) + "\n"
         "Viin x " + (choke ? "a" : "out") + " 0\n";

    // C1 sits on out unless the series resistor below moves it to node c.
    std::string capacitorNode = "out";
    if (choke) {
        n += "* VD2, the freewheeling diode\n"
             "D5 0 a Dideal\n"
             "* L1 with the " + Number(tLCRect::ExtraInductance, 1e-6) +
             " uH that the program always adds to it, so that SPICE sees the program's choke\n"
             "L1 a out " + Number(m.GetL(1) + tLCRect::ExtraInductance, 1e-6, "u") + " ic=0\n"
             "* C1 in series with " + rp + ", and the load " + rload + "\n";
        // ngspice makes a resistor of 0 ohm 1 mohm: at Rп 0 the capacitor sits on out itself.
        if (m.GetR(3) > 0) {
            n += "Rp out c " + Number(m.GetR(3)) + "\n";
            capacitorNode = "c";
        }
    } else {
        n += "* C1 and the load " + rload + "\n";
    }
    n += "C1 " + capacitorNode + " 0 " + Number(m.GetC(1), 1e-6, "u") + " ic=0\n"
         "Rload out 0 " + Number(m.GetR(2)) + "\n"
         "* Near-ideal diodes: a sharp knee (small N) of 10 to 20 mV at the currents here,\n"
         "* next to no series resistance\n"
         ".model Dideal D(IS=1e-12 N=0.02 RS=1e-4)\n"
         "* From rest (uic with the ic=0 above) over the run's length, no step longer than the program's\n"
         ".tran " + Number(m.dt, 1e-6, "u") + " " + Number(length, 1e-3, "m") + " 0 " +
         Number(m.dt, 1e-6, "u") + " uic\n"
         "* What ngspice -b prints: Uin, Iin and Uout at every time point it computes\n"
         ".print tran v(l,n) i(Viin) v(out)\n"
         ".end\n";
    return n;
}
