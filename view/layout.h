#pragma once

#include <array>
#include <string>
#include <vector>

#include "run/params.h"
#include "run/table.h"
#include "view/geometry.h"
#include "view/schematic.h"

// What differs between the two programs, as data: texts, positions and sizes of every
// control in window pixels, and the circuit picture. Texts are UTF-8.

struct SliderPlace {
    Input input;
    Rect box;
    std::string accessibleName;  // what a screen reader says for it: the element and its unit
};

// A fixed text: never changes, keeps its size, opaque button-face ground.
struct FixedText {
    const char* name;
    Rect box;
    std::string text;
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
    Point at;
    std::string Captions::*text;
    bool transparent;
};

struct ProgramLayout {
    std::string programName;  // titles the readout's message box
    Circuit circuit;
    Rect chart;
    Rect imaxGroup;
    std::string imaxTitle;
    Rect groupBox1;
    Rect shrinkButton;   // within GroupBox1
    Rect growButton;     // within GroupBox1
    Rect cfGroup;
    std::vector<SliderPlace> sliders;
    std::vector<FixedText> sliderTexts;
    std::vector<CaptionPlace> captions;
    Rect image1;
    Schematic schematic;
    std::vector<Annotation> annotations;
};

// What both programs' windows share.
namespace window_texts {
inline constexpr const char* Title = "Модель выпрямителя";
inline constexpr Point Origin{187, 168};  // the window's designed place on the screen
inline constexpr Size Client{677, 483};   // 685 x 510 outside, less the frame
inline constexpr const char* ChartName = "Графики входного тока, напряжения сети и напряжения на нагрузке";
inline constexpr const char* ChartTip =
    "Нажмите на кривую, чтобы увидеть значения. F2 или правая кнопка мыши — измерения";
inline constexpr const char* SweepTitle = "Развертка";
inline constexpr const char* ShrinkText = "<---";
inline constexpr const char* ShrinkName = "Короче развертка";  // the arrows themselves say nothing when read out
inline constexpr const char* GrowText = "--->";
inline constexpr const char* GrowName = "Длиннее развертка";
// The sweep buttons' keys: they stay out of the Tab chain, so these reach them from anywhere.
inline constexpr const char* ShrinkKey = "Ctrl+Left";
inline constexpr const char* GrowKey = "Ctrl+Right";
inline constexpr const char* CFTitle = "C1, мкФ";
inline constexpr int CFColumns = 3;
inline constexpr const char* DiagramName = "Схема выпрямителя";
// The window's zoom for a projector, in percent: the steps, and the keys that step it up and
// down and back to 100 (Ctrl+= as well, where plus takes Shift).
inline constexpr std::array<int, 7> ZoomSteps{100, 125, 150, 175, 200, 225, 250};
inline constexpr const char* ZoomInKeys[] = {"Ctrl++", "Ctrl+="};
inline constexpr const char* ZoomOutKey = "Ctrl+-";
inline constexpr const char* ZoomResetKey = "Ctrl+0";
inline constexpr const char* Measurements = "Измерения";
}  // namespace window_texts

// The chart's context menu, in order, with each entry's key ("F2", "Ctrl+Shift+C", as Qt's
// key sequences and the page's key handler both read them) and, for an export to a file, its
// file type.
enum class ChartCommand { Measurements, Pin, Unpin, CopyImage, SavePng, SaveSvg, SaveCsv, SaveNetlist, ContrastLines };
struct ChartCommandRow {
    ChartCommand command;
    const char* name;  // the command's name in the page's script, which knows no enum
    const char* text;
    const char* key;     // empty where the entry has none
    const char* suffix;  // of the file it writes, or empty
    const char* mimeType;
    bool separatorBefore = false;
};
inline constexpr ChartCommandRow ChartCommands[] = {
    {ChartCommand::Measurements, "Measurements", window_texts::Measurements, "F2", "", ""},
    {ChartCommand::Pin, "Pin", "Запомнить для сравнения", "F3", "", "", true},
    {ChartCommand::Unpin, "Unpin", "Убрать сравнение", "Shift+F3", "", ""},
    {ChartCommand::CopyImage, "CopyImage", "Копировать график", "Ctrl+Shift+C", "", "", true},
    {ChartCommand::SavePng, "SavePng", "Сохранить график (PNG)…", "", "png", "image/png"},
    {ChartCommand::SaveSvg, "SaveSvg", "Сохранить график (SVG)…", "", "svg", "image/svg+xml"},
    {ChartCommand::SaveCsv, "SaveCsv", "Сохранить данные (CSV)…", "", "csv", "text/csv"},
    {ChartCommand::SaveNetlist, "SaveNetlist", "Сохранить схему для SPICE…", "", "cir", "text/plain"},
    {ChartCommand::ContrastLines, "ContrastLines", "Контрастные линии", "", "", "", true},
};
constexpr const ChartCommandRow& ChartCommandOf(ChartCommand command)
{
    return ChartCommands[static_cast<int>(command)];
}
static_assert(RowsInOrder(ChartCommands, &ChartCommandRow::command), "ChartCommandOf looks a command up by its place");

// The chart's keys for its time cursor, as its tooltip and the page's help name them.
inline constexpr const char* CursorKeys =
    "Курсор: ←/→ — на столбец, Shift+←/→ — на 1 мс, Home/End — к краям, Enter или пробел — значения, "
    "Shift+Enter — поставить курсор B, Esc — убрать B";

// Left-axis maxima of the current-scale items, in amperes.
inline constexpr std::array<double, 6> ImaxValues{800, 400, 160, 80, 40, 16};

// Item texts of ImaxGroup.
std::string ImaxItemText(int item);

// The curves' colours, Series1 to Series3 as 0xRRGGBB: red, green, yellow. The diagram's
// annotations that name a curve take its colour from here too.
inline constexpr std::array<unsigned, 3> SeriesColours{0xff0000, 0x008000, 0xffff00};

// The curves' names, Series1 to Series3, as the readout and the diagram write them.
inline constexpr std::array<const char*, 3> SeriesNames{"Iвх", "Uвх", "Uн"};

// The measurement panel's title: "Измерения — " and the program's name.
std::string PanelTitle(const std::string& programName);
