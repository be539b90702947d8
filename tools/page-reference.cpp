// Prints what the native C++ gives for one program's browser page, as one JSON object: the
// browser test holds the compiled page to it. States are embedded as the very texts
// Page::StateJson writes, so that the test can compare the page's own texts byte for byte.
// usage: page-reference PROGRAM DECIMAL_SEPARATOR
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "programs/layouts.h"
#include "run/params.h"
#include "run/run.h"
#include "web/json.h"
#include "web/page.h"

namespace {

constexpr int SeriesCount = 3;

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

std::string Reference(const ProgramLayout& layout, const NumberSymbols& symbols)
{
    JsonWriter j;
    j.BeginObject();
    j.Key("program").String(layout.programName);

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
    const SampleSeries* series[SeriesCount] = {&run.Series1(), &run.Series2(), &run.Series3()};
    j.Key("readouts").BeginArray();
    for (const SampleSeries* hit : series) {
        j.BeginArray();
        for (std::size_t i = 0; i < hit->Count(); ++i)
            j.String(ReadoutText(run, *hit, i));
        j.EndArray();
    }
    j.EndArray();

    j.Key("measurements").String(fresh.MeasurementsJson());

    Page longest(layout, symbols);
    while (longest.run().GrowEnabled())
        longest.Sweep(1);
    j.Key("halfPeriodsMax").Int(longest.run().halfPeriods());
    j.Key("samples20");
    WriteSeries(j, longest);

    j.EndObject();
    return j.Text();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: page-reference PROGRAM DECIMAL_SEPARATOR\n");
        return 2;
    }
    const ProgramLayout* layout = LayoutOf(argv[1]);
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
    const std::string text = Reference(*layout, symbols);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return std::ferror(stdout) ? 1 : 0;
}
