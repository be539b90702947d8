#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/params.h"
#include "run/texts.h"
#include "run/table.h"
#include "view/geometry.h"
#include "view/schematic.h"

// What differs between the two programs, as data: texts, positions and sizes of every
// control in window pixels, and the circuit picture. Texts are UTF-8, in the layout's
// language; each language has a layout of its own with the same places.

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
    Lang lang;
    const ProgramLayout& (*inLanguage)(Lang);  // the same program's layout in another language
    std::string programName;  // titles the readout's message box
    std::string programFile;  // its command, and its page's file without ".html", which its links name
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

// A program's layout in a language, from the function that builds it in any: each built
// once, all languages at the first call.
template <ProgramLayout (*Build)(Lang)>
const ProgramLayout& LayoutIn(Lang lang)
{
    static const auto layouts = []<std::size_t... L>(std::index_sequence<L...>) {
        return std::array<ProgramLayout, LanguageCount>{Build(static_cast<Lang>(L))...};
    }(std::make_index_sequence<LanguageCount>());
    return layouts[static_cast<int>(lang)];
}

// What both programs' windows share.
namespace window_texts {
inline constexpr Point Origin{187, 168};  // the window's designed place on the screen
inline constexpr Size Client{677, 483};   // 685 x 510 outside, less the frame
inline constexpr const char* ShrinkText = "<---";
inline constexpr const char* GrowText = "--->";
// The sweep buttons' keys: they stay out of the Tab chain, so these reach them from anywhere.
inline constexpr const char* ShrinkKey = "Ctrl+Left";
inline constexpr const char* GrowKey = "Ctrl+Right";
inline constexpr int CFColumns = 3;
// The window's zoom for a projector, in percent.
inline constexpr std::array<int, 7> ZoomSteps{100, 125, 150, 175, 200, 225, 250};
// Its commands, in the chart's menu after the contrast lines, each on its keys: a step of
// ZoomSteps up or down, or back to the first (`step` 0). The desktop's alone: in a browser
// the browser's own zoom, on the very same keys, scales the page, so the page keeps out of it.
struct ZoomCommandRow {
    Msg text;
    int step;
    std::array<const char*, 2> keys;  // the second, where there is one, for keyboards whose plus takes Shift
};
inline constexpr ZoomCommandRow ZoomCommands[] = {
    {Msg::CommandZoomIn, 1, {"Ctrl++", "Ctrl+="}},
    {Msg::CommandZoomOut, -1, {"Ctrl+-", ""}},
    {Msg::CommandZoomActual, 0, {"Ctrl+0", ""}},
};
}  // namespace window_texts

// The chart's context menu, in order, with each entry's key ("F2", "Ctrl+Shift+C", as Qt's
// key sequences and the page's key handler both read them) and, for an export to a file, its
// file type. Every row needs a handler in both editions, which each checks as it starts
// (UnhandledCommands).
enum class ChartCommand {
    Measurements, Dependence, Pin, Unpin, CopyImage, CopyLink, PasteLink, DesignedValues, SavePng, SaveSvg, SaveCsv, SaveNetlist,
    Report, WideRanges, ContrastLines
};
struct ChartCommandRow {
    ChartCommand command;
    const char* name;  // the command's name in the page's script, which knows no enum
    Msg text;
    const char* key;     // empty where the entry has none
    const char* suffix;  // of the file it writes, or empty
    const char* mimeType;
    bool separatorBefore = false;
    bool checkable = false;  // an on and off state, which both menus tick
};
inline constexpr ChartCommandRow ChartCommands[] = {
    // Checkable: each panel shows whether it is open.
    {ChartCommand::Measurements, "Measurements", Msg::Measurements, "F2", "", "", false, true},
    // F8, which no browser takes for itself (F7 is caret browsing).
    {ChartCommand::Dependence, "Dependence", Msg::CommandDependence, "F8", "", "", false, true},
    {ChartCommand::Pin, "Pin", Msg::CommandPin, "F3", "", "", true},
    {ChartCommand::Unpin, "Unpin", Msg::CommandUnpin, "Shift+F3", "", ""},
    {ChartCommand::CopyImage, "CopyImage", Msg::CommandCopyImage, "Ctrl+Shift+C", "", "", true},
    // F4, which no browser takes for itself, as the page has these too.
    {ChartCommand::CopyLink, "CopyLink", Msg::CommandCopyLink, "F4", "", ""},
    {ChartCommand::PasteLink, "PasteLink", Msg::CommandPasteLink, "Ctrl+V", "", ""},
    {ChartCommand::DesignedValues, "DesignedValues", Msg::CommandDesignedValues, "Shift+F4", "", ""},
    {ChartCommand::SavePng, "SavePng", Msg::CommandSavePng, "", "png", "image/png"},
    {ChartCommand::SaveSvg, "SaveSvg", Msg::CommandSaveSvg, "", "svg", "image/svg+xml"},
    {ChartCommand::SaveCsv, "SaveCsv", Msg::CommandSaveCsv, "", "csv", "text/csv"},
    {ChartCommand::SaveNetlist, "SaveNetlist", Msg::CommandSaveNetlist, "", "cir", "text/plain"},
    // Printing's key: the page prints its report, the window writes it as a PDF.
    {ChartCommand::Report, "Report", Msg::CommandReport, "Ctrl+P", "pdf", "application/pdf", true},
    // L1 up to 100 mH and Rн down to 2 ohms, for the choke current's continuous regime.
    {ChartCommand::WideRanges, "WideRanges", Msg::CommandWideRanges, "", "", "", true, true},
    {ChartCommand::ContrastLines, "ContrastLines", Msg::CommandContrastLines, "", "", "", true, true},
};
constexpr const ChartCommandRow& ChartCommandOf(ChartCommand command)
{
    return ChartCommands[static_cast<int>(command)];
}
static_assert(RowsInOrder(ChartCommands, &ChartCommandRow::command), "ChartCommandOf looks a command up by its place");

// The names of the rows of ChartCommands that `handled` lacks, in the menu's order: a command
// that did nothing when chosen would pass unnoticed, so an edition with any stops at start-up.
std::vector<std::string_view> UnhandledCommands(std::span<const ChartCommand> handled);

// Left-axis maxima of the current-scale items, in amperes.
inline constexpr std::array<double, 6> ImaxValues{800, 400, 160, 80, 40, 16};

// Item texts of ImaxGroup.
std::string ImaxItemText(int item);

// The curves' colours, Series1 to Series3 as 0xRRGGBB: red, green, yellow. The diagram's
// annotations that name a curve take its colour from here too.
inline constexpr std::array<unsigned, 3> SeriesColours{0xff0000, 0x008000, 0xffff00};

// The curves' names, Series1 to Series3, as the readout and the diagram write them.
inline constexpr std::array<Msg, 3> SeriesNames{Msg::SymbolIin, Msg::SymbolUin, Msg::SymbolUload};

// The measurement panel's title: "Измерения — " and the program's name.
std::string PanelTitle(Lang lang, const std::string& programName);
