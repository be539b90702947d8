// Writes the chart of a capacitor run at the designed positions as SVG to stdout, with
// "--reference" under it the run with the smallest capacitance, for an XML parser to read.
#include <cstdio>
#include <cstring>
#include <string>

#include "run/run.h"
#include "view/chart_svg.h"
#include "view/layout.h"

int main(int argc, char** argv)
{
    const bool withReference = argc > 1 && std::strcmp(argv[1], "--reference") == 0;
    const NumberSymbols symbols{",", "\u00a0", "-"};
    const TextMetrics metrics{14, [](const std::string& text) { return static_cast<int>(text.size()) * 7; }};
    Positions smallest = DesignedPositions(Circuit::Capacitor);
    smallest.CF = static_cast<int>(CValues.size()) - 1;
    const auto liveModel = MakeModel(Circuit::Capacitor), referenceModel = MakeModel(Circuit::Capacitor);
    Run live(*liveModel, Lang::Ru, ","), reference(*referenceModel, Lang::Ru, ",");
    live.StartUp(DesignedPositions(Circuit::Capacitor));
    reference.StartUp(smallest);

    ChartFrame frame;
    LayOutVertical(frame, {505, 250}, metrics, symbols, 400, ImaxValues);
    LayOutTime(frame, 0, live.Series1().XValue(live.Series1().Count() - 1), metrics, symbols);
    const ChartSeries liveSeries{&live.Series1(), &live.Series2(), &live.Series3()};
    const ChartSeries referenceSeries{&reference.Series1(), &reference.Series2(), &reference.Series3()};
    const InkTable palette = InksOf(ChartPalette{0xefefef, 0x000000, 0xffffff, 0x767676, 0xb8b8b8});
    const ChartScene scene = SceneOf(frame, metrics, symbols, {.pinned = withReference});
    const std::string svg = ChartSvg(frame, scene, 12, palette, liveSeries, withReference ? &referenceSeries : nullptr);
    std::fwrite(svg.data(), 1, svg.size(), stdout);
    return 0;
}
