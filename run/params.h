#pragma once

#include <array>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/texts.h"

// The circuits: the capacitor filter and the choke filter (run/circuits.h holds a row of each).
enum class Circuit { Capacitor, Choke };

// A set of circuits, such as those a slider belongs to.
struct CircuitSet {
    unsigned bits = 0;
    constexpr bool Has(Circuit c) const { return (bits >> static_cast<unsigned>(c) & 1u) != 0; }
};
constexpr CircuitSet OnlyIn(Circuit c) { return {1u << static_cast<unsigned>(c)}; }
inline constexpr CircuitSet EveryCircuit{~0u};

// Texts of the element captions and the phase caption, written by every run.
// Only the choke-filter circuit has the last two; they stay empty otherwise.
struct Captions {
    std::string Label1;  // series resistance
    std::string Label2;  // capacitor
    std::string Label3;  // load
    std::string Label4;  // initial phase
    std::string Label5;  // capacitor series resistance
    std::string Label6;  // choke
};

// Positions of the parameter controls and the circuit they belong to, which is all a run
// reads from the window. R3 and L1 count only in the choke-filter circuit.
struct Positions {
    Circuit circuit = Circuit::Capacitor;
    int R1 = 0;   // R1track: series resistance in tenths of an ohm
    int R3 = 0;   // R3track: capacitor series resistance in hundredths of an ohm
    int L1 = 0;   // L1track: choke in tenths of a millihenry
    int Fi0 = 0;  // Fi0track: initial phase in degrees
    int R2 = 0;   // R2track: load in ohms
    int CF = 0;   // CFGroup: item of CValues
    bool wide = false;  // the wider ranges: L1 up to 100 mH, Rн down to 2 ohms
};

// The sliders, in the order a run applies them; each names its row of Sliders.
enum class Input { R1, R3, L1, Fi0, R2 };

// Where a run puts a slider's value: a resistance, an inductance, or the start phase.
enum class Target { R, L, Phase };

// One slider: its control, its range and designed position, what its position means to
// the run and the caption, and its option in the trace tool.
struct SliderParam {
    Input input;
    const char* name;          // the control
    int Positions::*position;  // where a run reads it
    CircuitSet circuits;  // where the slider stands
    int minimum;
    int maximum;
    int designed;
    int tickInterval;
    int lowerLimit;  // equals minimum where the slider has no limit of its own
    double (*value)(int position);  // in SI units, as the model takes it
    Target target;
    int index;                    // element number, for a resistance or an inductance
    std::string Captions::*caption;
    Msg prefix;                   // caption text before the value
    double captionScale;          // from the SI value to the caption's unit
    int decimals;                 // of the caption's value only; the option has its own grid
    std::optional<Msg> suffix;    // caption text after the value, where there is one
    const char* option;           // the trace tool's
    const char* optionUnit;
    const char* keyUnit;          // in a CSV column's name, as the figures' keys write units
    int optionDecimals;           // the option's grid: its value times 10^optionDecimals is the position
    const char* meaning;          // what the option sets, in the trace tool's help
    // With the wider ranges, where they differ: the top position, and the least one kept.
    std::optional<int> wideMaximum = std::nullopt;
    std::optional<int> wideLowerLimit = std::nullopt;
    // Positions above coarseFrom count coarseStep steps of the option's grid each (the wider
    // choke's 1 mH steps above 10 mH); 0 for none.
    int coarseFrom = 0;
    int coarseStep = 1;
    // The choke circuit's own symbol for the slider, where its diagram's caption keeps another:
    // the choke filter's slider, panel, formulas and netlist say Rд, its diagram R1.
    std::optional<Msg> chokeSymbol = std::nullopt;

    constexpr int Maximum(bool wide) const { return wide && wideMaximum ? *wideMaximum : maximum; }
    constexpr int LowerLimit(bool wide) const { return wide && wideLowerLimit ? *wideLowerLimit : lowerLimit; }
    // Whether the wider ranges take this slider further at either end.
    constexpr bool Widens() const { return wideMaximum || wideLowerLimit; }
    // A position in steps of the option's grid, and back (none between coarse steps).
    constexpr long long GridSteps(int position) const
    {
        return coarseFrom && position > coarseFrom ? coarseFrom + static_cast<long long>(position - coarseFrom) * coarseStep
                                                   : position;
    }
    constexpr std::optional<int> PositionOfSteps(long long steps) const
    {
        if (!coarseFrom || steps <= coarseFrom)
            return static_cast<int>(steps);
        if ((steps - coarseFrom) % coarseStep != 0)
            return std::nullopt;
        return static_cast<int>(coarseFrom + (steps - coarseFrom) / coarseStep);
    }

    // A position in the option's unit (0.5 ohm, 0.1 mH): what the slider sets, as a user reads it.
    constexpr double OptionValue(int position) const
    {
        double scale = 1;
        for (int d = 0; d < optionDecimals; ++d)
            scale *= 10;
        return static_cast<double>(GridSteps(position)) / scale;
    }
    // The position a handler keeps: below the lower limit it snaps up to it, above the top down.
    constexpr int Clamp(int position, bool wide = false) const
    {
        return position < LowerLimit(wide) ? LowerLimit(wide) : position > Maximum(wide) ? Maximum(wide) : position;
    }
    constexpr bool In(Circuit c) const { return circuits.Has(c); }
};

// Position-to-model mappings, written as the circuit quantities are defined.
inline double R1Ohm(int position) { return position / 10.0; }
inline double R2Ohm(int position) { return position; }
inline double R3Ohm(int position) { return position / 100.0; }
// The wider choke: 0.1 mH steps up to 10 mH, 1 mH steps above.
inline constexpr int L1CoarseFrom = 100;
inline constexpr int L1CoarseStep = 10;
inline double L1Henry(int position)
{
    return (position > L1CoarseFrom ? L1CoarseFrom + (position - L1CoarseFrom) * L1CoarseStep : position) * 1e-4;
}
inline double Fi0Rad(int position) { return position * std::numbers::pi / 180; }

// Every slider of both programs, in the order a run applies them.
inline constexpr SliderParam Sliders[] = {
    {.input = Input::R1, .name = "R1track", .position = &Positions::R1, .circuits = EveryCircuit,
     .minimum = 0, .maximum = 500, .designed = 5, .tickInterval = 50, .lowerLimit = 2,
     .value = R1Ohm, .target = Target::R, .index = 1,
     .caption = &Captions::Label1, .prefix = Msg::CaptionR1, .captionScale = 1, .decimals = 1, .suffix = {},
     .option = "--r1", .optionUnit = "ohm", .keyUnit = "ohm", .optionDecimals = 1, .meaning = "series resistance",
     .chokeSymbol = Msg::SymbolRd},
    {.input = Input::R3, .name = "R3track", .position = &Positions::R3, .circuits = OnlyIn(Circuit::Choke),
     .minimum = 0, .maximum = 100, .designed = 1, .tickInterval = 10, .lowerLimit = 0,
     .value = R3Ohm, .target = Target::R, .index = 3,
     .caption = &Captions::Label5, .prefix = Msg::CaptionRp, .captionScale = 1, .decimals = 2, .suffix = {},
     .option = "--rp", .optionUnit = "ohm", .keyUnit = "ohm", .optionDecimals = 2, .meaning = "capacitor series resistance"},
    {.input = Input::L1, .name = "L1track", .position = &Positions::L1, .circuits = OnlyIn(Circuit::Choke),
     .minimum = 0, .maximum = 100, .designed = 1, .tickInterval = 10, .lowerLimit = 1,
     .value = L1Henry, .target = Target::L, .index = 1,
     .caption = &Captions::Label6, .prefix = Msg::CaptionL1, .captionScale = 1000, .decimals = 1, .suffix = Msg::CaptionMilliHenry,
     .option = "--l1", .optionUnit = "mH", .keyUnit = "mH", .optionDecimals = 1, .meaning = "choke",
     .wideMaximum = L1CoarseFrom + 90, .coarseFrom = L1CoarseFrom, .coarseStep = L1CoarseStep},
    {.input = Input::Fi0, .name = "Fi0track", .position = &Positions::Fi0, .circuits = EveryCircuit,
     .minimum = -180, .maximum = 180, .designed = 0, .tickInterval = 30, .lowerLimit = -180,
     .value = Fi0Rad, .target = Target::Phase, .index = 0,
     .caption = &Captions::Label4, .prefix = Msg::CaptionPhase, .captionScale = 180 / std::numbers::pi,
     .decimals = 0, .suffix = Msg::CaptionDegrees,
     .option = "--phase", .optionUnit = "degrees", .keyUnit = "deg", .optionDecimals = 0, .meaning = "initial mains phase"},
    {.input = Input::R2, .name = "R2track", .position = &Positions::R2, .circuits = EveryCircuit,
     .minimum = 0, .maximum = 1000, .designed = 300, .tickInterval = 50, .lowerLimit = 10,
     .value = R2Ohm, .target = Target::R, .index = 2,
     .caption = &Captions::Label3, .prefix = Msg::CaptionRload, .captionScale = 1, .decimals = 0, .suffix = {},
     .option = "--rload", .optionUnit = "ohm", .keyUnit = "ohm", .optionDecimals = 0, .meaning = "load",
     .wideLowerLimit = 2},
};

constexpr const SliderParam& SliderOf(Input input)
{
    return Sliders[static_cast<int>(input)];
}

// Capacitances of the CFGroup items in farads, in item order (10000 uF down to 22 uF).
inline constexpr std::array<double, 9> CValues{0.01,     0.0047,   0.0022,  0.001,   0.00047,
                                               0.00022,  0.0001,   0.000047, 0.000022};
inline constexpr int CFDesignedItem = 4;

// Item texts of CFGroup, in microfarads as the capacitor caption shows them.
std::string CFItemText(int item);

// A slider's symbol in a circuit, as a formula or a netlist's comment writes it.
std::string SymbolOf(Lang lang, const SliderParam& s, Circuit circuit);

// What comes before a slider's value where the setting is named (the panel, the report, the
// netlist): its caption's prefix, or its own symbol where the circuit has one.
std::string SettingPrefix(Lang lang, const SliderParam& s, Circuit circuit);

// The setting as the captions show it, joined by ", ": the series resistance, the choke
// circuit's Rп and L1, the capacitor, the load and the initial phase.
std::string SettingText(const Captions& captions);

// The designed positions of a circuit's controls: its start-up values.
Positions DesignedPositions(Circuit circuit);

// A trace option's value as its slider's position: the value times 10^optionDecimals,
// where that is a whole position from the lower limit to the maximum; nothing otherwise.
// With `wide`, over the wider ranges.
std::optional<int> OptionPosition(const SliderParam& s, std::string_view value, bool wide = false);

// A value a user types for a slider, in its option's unit and with either decimal sign
// ("2,53"): the nearest position on the slider's grid, where that lies from the lower limit
// to the maximum; nothing for text that is no number or lies outside.
std::optional<int> TypedPosition(const SliderParam& s, std::string_view text, bool wide = false);

// Why a typed value was refused: the text typed, the slider by the name a user knows it by,
// and its range and step in the option's unit, written with the window's decimal sign.
std::string ValueRefusedText(Lang lang, const SliderParam& s, std::string_view typed, std::string_view sliderName,
                             std::string_view decimalSeparator, bool wide = false);

// What a slider takes, in the option's unit: "0.1 to 100 in steps of 0.1, of 1 above 10", as
// the catalogue's text and its values, and written in a language.
struct RangeParts {
    Msg takes;
    std::vector<std::string> values;
};
RangeParts RangeOf(const SliderParam& s, bool wide);
// Its values are numbers written with a point, or names without one: each point becomes the
// decimal sign of the window that shows the text.
std::string RangeText(Lang lang, const RangeParts& range, std::string_view decimalSeparator);

// A slider's position as its trace option takes it ("0.2", "50"), in the option's unit.
std::string OptionText(const SliderParam& s, long long position);
