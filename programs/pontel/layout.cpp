/*
 * Builds the Pontel window's layout for one language, in the same shape as the Dravik layout. It
 * sets fixed rectangles for the chart, groups and buttons, three sliders for R1, the load and the
 * phase, and captions and curve labels over the schematic that PontelSchematic draws. PontelLayout
 * passes this builder to LayoutIn.
 */
#include "programs/layouts.h"

namespace {

ProgramLayout Layout(Lang lang)
{
    const auto text = [lang](Msg key) { return std::string(Text(lang, key)); };
    // The Imax group is wider here than in the choke program and is titled as a limit rather than
    // a scale. Only R1 and the load have symbol texts, and the labels tie Iin, Uin and Uload to
    // Series1, Series2 and Series3.
    return {
        .lang = lang,
        .inLanguage = PontelLayout,
        .programName = PontelProgram.title,
        .programFile = PontelProgram.name,
        .circuit = PontelCircuit,
        .chart = {4, 0, 505, 250},
        .imaxGroup = {4, 256, 401, 41},
        .imaxTitle = text(Msg::ImaxTitleLimit),
        .groupBox1 = {400, 256, 73, 41},
        .shrinkButton = {8, 16, 23, 22},
        .growButton = {40, 16, 23, 22},
        .cfGroup = {510, 183, 163, 66},
        .sliders =
            {
                {Input::R1, {510, 0, 163, 27}, text(Msg::NameR1)},
                {Input::R2, {510, 56, 163, 27}, text(Msg::NameRload)},
                {Input::Fi0, {510, 112, 163, 27}, text(Msg::NamePhase)},
            },
        .sliderTexts =
            {
                {"StaticText4", {584, 32, 18, 17}, text(Msg::SymbolR1)},
                {"StaticText5", {584, 88, 18, 17}, text(Msg::SymbolRload)},
            },
        .captions =
            {
                {"Label4", {520, 144}, &Captions::Label4, true},
                {"Label1", {296, 344}, &Captions::Label1, true},
                {"Label2", {390, 390}, &Captions::Label2, false},
                {"Label3", {512, 390}, &Captions::Label3, false},
            },
        .image1 = {160, 320, 401, 120},
        .schematic = PontelSchematic(lang),
        .annotations =
            {
                {{"StaticText1", {184, 344, 27, 17}, text(Msg::SymbolUin)}, Curve::Series2},
                {{"StaticText2", {344, 340, 22, 17}, text(Msg::SymbolIin)}, Curve::Series1},
                {{"StaticText3", {464, 392, 21, 17}, text(Msg::SymbolUload)}, Curve::Series3},
            },
    };
}

}  // namespace

const ProgramLayout& PontelLayout(Lang lang)
{
    return LayoutIn<Layout>(lang);
}
