/*
 * Builds the Dravik window's layout for one language. It sets fixed rectangles for the chart,
 * groups, buttons and sliders, the captions and curve labels placed over the schematic picture,
 * and the schematic itself. Each slider is bound to a model input and titled in the chosen
 * language, and each annotation ties a symbol text on the picture to the chart series it names.
 * DravikLayout is the public entry and passes this builder to LayoutIn.
 */
#include "programs/layouts.h"

namespace {

ProgramLayout Layout(Lang lang)
{
    // Copies each message into a std::string, so the layout holds its own texts.
    const auto text = [lang](Msg key) { return std::string(Text(lang, key)); };
    // There are five sliders but only four symbol texts: the phase slider has its name and no
    // symbol. The annotations follow the chart's series order, with current on Series1, input
    // voltage on Series2 and load voltage on Series3.
    return {
        .lang = lang,
        .inLanguage = DravikLayout,
        .programName = DravikProgram.title,
        .programFile = DravikProgram.name,
        .circuit = DravikCircuit,
        .chart = {4, 0, 505, 250},
        .imaxGroup = {4, 256, 269, 41},
        .imaxTitle = text(Msg::ImaxTitleScale),
        .groupBox1 = {416, 256, 73, 41},
        .shrinkButton = {8, 16, 23, 22},
        .growButton = {40, 16, 23, 22},
        .cfGroup = {510, 183, 163, 66},
        .sliders =
            {
                {Input::R1, {523, 3, 150, 27}, text(Msg::NameRd)},
                {Input::R3, {523, 35, 150, 27}, text(Msg::NameRp)},
                {Input::L1, {523, 72, 150, 27}, text(Msg::NameL1)},
                {Input::R2, {523, 99, 150, 27}, text(Msg::NameRload)},
                {Input::Fi0, {510, 131, 163, 27}, text(Msg::NamePhase)},
            },
        .sliderTexts =
            {
                {"StaticText4", {512, 8, 18, 17}, text(Msg::SymbolRd)},
                {"StaticText6", {512, 37, 18, 17}, text(Msg::SymbolRp)},
                {"StaticText7", {512, 77, 16, 17}, text(Msg::SymbolL1)},
                {"StaticText5", {512, 104, 18, 17}, text(Msg::SymbolRload)},
            },
        .captions =
            {
                {"Label4", {512, 160}, &Captions::Label4, true},
                {"Label1", {230, 340}, &Captions::Label1, true},
                {"Label6", {304, 340}, &Captions::Label6, false},
                {"Label2", {408, 382}, &Captions::Label2, false},
                {"Label5", {404, 422}, &Captions::Label5, false},
                {"Label3", {524, 402}, &Captions::Label3, false},
            },
        .image1 = {96, 312, 500, 160},
        .schematic = DravikSchematic(lang),
        .annotations =
            {
                {{"StaticText1", {112, 336, 27, 17}, text(Msg::SymbolUin)}, Curve::Series2},
                {{"StaticText2", {272, 332, 16, 17}, text(Msg::SymbolI1)}, Curve::Series1},
                {{"StaticText3", {480, 400, 21, 17}, text(Msg::SymbolUload)}, Curve::Series3},
            },
    };
}

}  // namespace

const ProgramLayout& DravikLayout(Lang lang)
{
    return LayoutIn<Layout>(lang);
}
