#pragma once

#include <string>
#include <vector>

#include "run/texts.h"

#include "view/geometry.h"

// One element of a circuit picture, in the picture's own pixels (line centres).
struct SchematicShape {
    enum Kind {
        Line,     // a polyline through the points
        Box,      // an outlined rectangle between two corners
        Dot,      // a filled node dot: centre, then a point on its rim
        Filled,   // a filled polygon (arrowheads, arrows)
        Outline,  // a closed outlined polygon (diode triangles, the bridge)
        Arc,      // an upper half-ellipse within the box between two corners
        Text,     // text centred in the box between two corners
    };
    Kind kind;
    std::vector<Point> points;
    std::string text = {};
};

// A circuit picture: lines LineWidth pixels wide on a transparent ground, drawn in the
// window-text colour, with lettering TextPixels high.
struct Schematic {
    static constexpr int LineWidth = 3;
    static constexpr int TextPixels = 26;
    Size size;
    std::vector<SchematicShape> shapes;
};

// The box between the two corners of a Box, Arc or Text shape.
Rect Between(const SchematicShape& s);

// Pieces both circuit pictures share.
namespace schematic {

// The bridge VD1 with its diode, the mains leads with their arrowheads and texts, the
// series resistance right of the bridge, and the return path from the bridge's left
// corner down to the bottom rail at railY, which runs right to railEnd.
void AddBridgeAndMains(std::vector<SchematicShape>& shapes, Lang lang, int railY, int railEnd);

// A filled current arrow pointing right between x0 and x1, just above the top rail.
SchematicShape CurrentArrow(int x0, int x1);

// A node dot of radius 7.
SchematicShape Dot(int x, int y);

// A capacitor hanging at x: plates at y 220-222 and 236-238, 66 pixels wide.
void AddCapacitorPlates(std::vector<SchematicShape>& shapes, int x);

}  // namespace schematic
