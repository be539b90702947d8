// Prints what the native C++ gives for one program's browser page, as one JSON object: the
// browser test holds the compiled page to it. States are embedded as the very texts
// Page::StateJson writes, so that the test can compare the page's own texts byte for byte.
// usage: page-reference PROGRAM DECIMAL_SEPARATOR
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "programs/layouts.h"
#include "run/circuits.h"
#include "run/compare.h"
#include "run/params.h"
#include "run/run.h"
#include "web/json.h"
#include "web/page.h"

namespace {

constexpr int SeriesCount = 3;

// A lettering the test can give the compiled page too: every character 7 pixels wide, lines
// 14 high. The browser's own fonts cannot be had here, and the frame, so the curves' pixels
// and the cursor's columns, follow the lettering.
constexpr int FixedCharWidth = 7;
constexpr int FixedTextHeight = 14;
constexpr Size FixedSize{505, 250};

TextMetrics FixedMetrics()
{
    return {FixedTextHeight, [](const std::string& text) {
                int characters = 0;
                for (const unsigned char c : text)
                    characters += (c & 0xc0) != 0x80;  // UTF-8 continuation bytes start no character
                return characters * FixedCharWidth;
            }};
}

// The keys the cursor test presses, with Shift or not: every move, B put and taken away.
constexpr std::pair<const char*, bool> CursorSequence[] = {
    {"ArrowRight", false}, {"ArrowRight", false}, {"ArrowRight", true}, {"ArrowLeft", false}, {"End", false},
    {"ArrowLeft", false},  {"ArrowLeft", true},   {"Enter", true},      {"Home", false},      {"ArrowLeft", false},
    {"ArrowRight", false}, {"Escape", false},
};

// Keys whose cursor positions hold whatever the lettering: B at the end, A 3 ms from the start.
constexpr std::pair<const char*, bool> TimeSequence[] = {
    {"End", false}, {"Enter", true}, {"Home", false}, {"ArrowRight", true}, {"ArrowRight", true}, {"ArrowRight", true},
};

void WriteKeys(JsonWriter& j, std::span<const std::pair<const char*, bool>> keys)
{
    j.BeginArray();
    for (const auto& [key, shift] : keys)
        j.BeginArray().String(key).Bool(shift).EndArray();
    j.EndArray();
}

void WriteCurves(JsonWriter& j, const Page& page)
{
    j.BeginArray();
    for (int s = 0; s < 2 * SeriesCount; ++s) {
        j.BeginArray();
        for (const PixelPoint& p : page.Curve(s))
            j.Int(p.x).Int(p.y);
        j.EndArray();
    }
    j.EndArray();
}

// Every sample's readout text of each series of a run.
void WriteReadouts(JsonWriter& j, const Run& run)
{
    const SampleSeries* series[SeriesCount] = {&run.Series1(), &run.Series2(), &run.Series3()};
    j.BeginArray();
    for (const SampleSeries* hit : series) {
        j.BeginArray();
        for (std::size_t i = 0; i < hit->Count(); ++i)
            j.String(ReadoutText(run, *hit, i));
        j.EndArray();
    }
    j.EndArray();
}

void WriteSeries(JsonWriter& j, const Page& page)
{
    j.BeginArray();
    for (int s = 0; s < SeriesCount; ++s) {
        j.BeginArray();
        for (const double y : page.Samples(s))
            j.Number(y);  // "%.17g": the test compares to 1e-12, so the digits must round-trip
        j.EndArray();
    }
    j.EndArray();
}

std::string Reference(const ProgramEntry& program, const ProgramLayout& layout, const NumberSymbols& symbols)
{
    JsonWriter j;
    j.BeginObject();
    j.Key("program").String(layout.programName);
    // The program's switch-on peak beyond the scale, and its mark's text in this language.
    const OffScaleSetting& peak = program.offScale;
    j.Key("offScale").BeginObject().Key("sliders").BeginObject();
    for (const auto& [name, position] : peak.sliders)
        j.Key(name).Int(position);
    j.EndObject().Key("cf").Int(peak.cfItem).Key("series").Int(peak.series);
    j.Key("text").String(OffScaleText(peak, layout.lang)).EndObject();

    const Page fresh(layout, symbols);
    j.Key("default").String(fresh.StateJson());

    // Where each key the page's sliders take moves one from the start-up position, every
    // one from a fresh page; the page snaps a position below the lower limit up to it.
    j.Key("afterKey").BeginObject();
    for (const SliderPlace& place : layout.sliders) {
        const SliderParam& p = SliderOf(place.input);
        const std::pair<const char*, int> keys[] = {
            {"ArrowRight", p.designed + 1}, {"ArrowLeft", p.designed - 1}, {"PageUp", p.designed + 2},
            {"PageDown", p.designed - 2},   {"Home", p.minimum},           {"End", p.maximum},
        };
        j.Key(p.name).BeginObject();
        for (const auto& [key, position] : keys) {
            Page page(layout, symbols);
            page.SetControl(p.name, position);
            j.Key(key).String(page.StateJson());
        }
        j.EndObject();
    }
    j.EndObject();

    j.Key("cfItems").BeginArray();
    for (int item = 0; item < static_cast<int>(CValues.size()); ++item) {
        Page page(layout, symbols);
        page.SetControl("CFGroup", item);
        j.String(page.StateJson());
    }
    j.EndArray();

    j.Key("sampleSpacing").Number(fresh.SampleSpacingMs());
    j.Key("samples");
    WriteSeries(j, fresh);

    // Every sample's readout: the test presses wherever a curve is the top hit, which
    // depends on the browser's lettering, so no few indices can be chosen here.
    const Run& run = fresh.run();
    j.Key("readouts");
    WriteReadouts(j, run);
    // And what the cursor says at each sample.
    j.Key("cursorTexts").BeginArray();
    for (std::size_t i = 0; i < run.Series1().Count(); ++i)
        j.String(CursorText(run, i));
    j.EndArray();

    j.Key("measurements").String(fresh.MeasurementsJson());

    Page longest(layout, symbols);
    while (longest.run().GrowEnabled())
        longest.Sweep(1);
    j.Key("halfPeriodsMax").Int(longest.run().halfPeriods());
    j.Key("samples20");
    WriteSeries(j, longest);

    // The trace tool's options for the page's setting: the circuit, each slider's option on
    // its grid, the capacitances.
    j.Key("trace").BeginObject();
    j.Key("circuit").String(CircuitOf(layout.circuit).name);
    j.Key("options").BeginObject();
    for (const SliderPlace& place : layout.sliders) {
        const SliderParam& p = SliderOf(place.input);
        j.Key(p.name).BeginArray().String(p.option).Int(p.optionDecimals).EndArray();
    }
    j.EndObject().Key("c1").BeginArray();
    for (int item = 0; item < static_cast<int>(CValues.size()); ++item)
        j.String(CFItemText(item));
    j.EndArray().EndObject();

    // The start-up setting pinned, then the first slider to its end.
    const SliderParam& changed = SliderOf(layout.sliders.front().input);
    Page compared(layout, symbols);
    compared.Pin();
    compared.SetControl(changed.name, changed.maximum);
    j.Key("compare").BeginObject();
    j.Key("slider").String(changed.name).Key("state").String(compared.StateJson());
    j.Key("measurements").String(compared.MeasurementsJson());
    j.Key("csv").String(compared.Csv()).Key("netlist").String(compared.NetlistText());
    j.Key("readouts");
    WriteReadouts(j, compared.run());
    j.Key("pinnedReadouts").BeginArray();
    for (std::size_t i = 0; i < run.Series1().Count(); ++i)
        j.String(PinnedReadoutText(run, i));
    j.EndArray();
    j.Key("keys");
    WriteKeys(j, TimeSequence);
    for (const auto& [key, shift] : TimeSequence)
        compared.CursorKey(key, shift);
    j.Key("measurementsCursors").String(compared.MeasurementsJson());
    compared.CursorKey("Escape", false);
    compared.Unpin();
    j.Key("measurementsUnpinned").String(compared.MeasurementsJson());
    j.EndObject();

    // The chart at a fixed lettering: the pinned and live curves after the change and after
    // one more half-period, at ratios 1 and 2, and the cursor after each key of a sequence.
    j.Key("fixed").BeginObject();
    j.Key("size").BeginArray().Int(FixedSize.width).Int(FixedSize.height).EndArray();
    j.Key("textHeight").Int(FixedTextHeight).Key("charWidth").Int(FixedCharWidth);
    j.Key("curves").BeginArray();
    for (const double ratio : {1.0, 2.0}) {
        Page page(layout, symbols);
        page.SetChart(FixedSize, ratio, FixedMetrics());
        page.Pin();
        page.SetControl(changed.name, changed.maximum);
        j.BeginObject().Key("ratio").Number(ratio).Key("changed");
        WriteCurves(j, page);
        page.Sweep(1);
        j.Key("swept");
        WriteCurves(j, page);
        j.EndObject();
    }
    j.EndArray();
    Page keyed(layout, symbols);
    keyed.SetChart(FixedSize, 1.0, FixedMetrics());
    j.Key("keys");
    WriteKeys(j, CursorSequence);
    j.Key("cursors").BeginArray();
    for (const auto& [key, shift] : CursorSequence) {
        keyed.CursorKey(key, shift);
        j.String(keyed.CursorJson());
    }
    j.EndArray().EndObject();

    j.EndObject();
    return j.Text();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Lang> lang = argc == 4 ? LangOf(argv[3]) : Lang::Ru;
    if ((argc != 3 && argc != 4) || !lang) {
        std::fprintf(stderr, "usage: page-reference PROGRAM DECIMAL_SEPARATOR [LANGUAGE]\n");
        return 2;
    }
    const ProgramLayout* layout = LayoutOf(argv[1], *lang);
    if (!layout) {
        std::string names;
        for (const ProgramEntry& p : Programs)
            names.append(names.empty() ? "" : ", ").append(p.name);
        std::fprintf(stderr, "page-reference: no program named \"%s\"; there are %s\n", argv[1], names.c_str());
        return 2;
    }
    const std::string_view decimal = argv[2];
    if (decimal.empty()) {
        std::fprintf(stderr, "page-reference: the decimal separator is empty\n");
        return 2;
    }
    NumberSymbols symbols;
    symbols.decimal = decimal;
    const std::string text = Reference(*ProgramNamed(argv[1]), *layout, symbols);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return std::ferror(stdout) ? 1 : 0;
}
