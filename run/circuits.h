#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "models/crect.h"
#include "models/lcrect.h"
#include "models/model.h"
#include "run/params.h"

// The circuits, one row each: every fact about a circuit that is not an element value or a
// slider lives here, so that a new circuit is a new row and a new model.
struct CircuitRow {
    Circuit circuit;
    const char* name;                   // as rectifier-trace --circuit takes it
    std::unique_ptr<tModel> (*make)();  // its model, at rest with the designed element values
    int stateSize;                      // the model's integrator state that a period carries over
    const char* netlistName;            // the netlist's first line names the circuit by it
    std::optional<int> chokeState = std::nullopt;  // the state that is the choke current, where there is a choke
    // The list of programs adds here, or in a table beside this one, which program shows the
    // circuit and its page file.
};

inline constexpr CircuitRow CircuitRows[] = {
    {.circuit = Circuit::Capacitor, .name = "capacitor", .make = []() -> std::unique_ptr<tModel> { return std::make_unique<tCRect>(); },
     .stateSize = tCRect::States, .netlistName = "Pontel"},
    {.circuit = Circuit::Choke, .name = "choke", .make = []() -> std::unique_ptr<tModel> { return std::make_unique<tLCRect>(); },
     .stateSize = tLCRect::States, .netlistName = "Dravik",
     .chokeState = 1},
};

// The row of a circuit; every Circuit has one.
constexpr const CircuitRow& CircuitOf(Circuit circuit)
{
    for (const CircuitRow& row : CircuitRows)
        if (row.circuit == circuit)
            return row;
    return CircuitRows[0];
}

// The circuit of a name as rectifier-trace --circuit takes it; none for another name.
constexpr const CircuitRow* CircuitRowNamed(std::string_view name)
{
    for (const CircuitRow& row : CircuitRows)
        if (name == row.name)
            return &row;
    return nullptr;
}
