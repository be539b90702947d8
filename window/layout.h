#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

#include "run/params.h"
#include "run/run.h"
#include "window/schematic.h"

// What differs between the two programs, as data: texts, positions and sizes of every
// control in window pixels, and the circuit picture.

struct SliderPlace {
    Input input;
    QRect box;
    QString accessibleName;  // what a screen reader says for it: the element and its unit
};

// A fixed text: never changes, keeps its size, opaque button-face ground.
struct FixedText {
    const char* name;
    QRect box;
    QString text;
};

// The chart's curves, in the order of the run's series.
enum class Curve { Series1, Series2, Series3 };

// A fixed text on the diagram naming a curve, in bold and in that curve's colour.
struct Annotation {
    FixedText text;
    Curve curve;
};

// A caption that sizes itself to the text every run writes.
struct CaptionPlace {
    const char* name;
    QPoint at;
    std::string Captions::*text;
    bool transparent;
};

struct ProgramLayout {
    QString programName;  // titles the readout's message box
    Circuit circuit;
    QRect chart;
    QRect imaxGroup;
    QString imaxTitle;
    QRect groupBox1;
    QRect shrinkButton;   // within GroupBox1
    QRect growButton;     // within GroupBox1
    QRect cfGroup;
    std::vector<SliderPlace> sliders;
    std::vector<FixedText> sliderTexts;
    std::vector<CaptionPlace> captions;
    QRect image1;
    Schematic schematic;
    std::vector<Annotation> annotations;
};
