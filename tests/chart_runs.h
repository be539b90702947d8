#pragma once

// Two runs on one chart, and the SVG of it, for the tests of the exported picture.
#include <memory>
#include <string>

#include "run/params.h"
#include "run/run.h"
#include "tests/fixed_metrics.h"
#include "view/chart_frame.h"
#include "view/chart_scene.h"
#include "view/chart_svg.h"
#include "view/layout.h"

// A capacitor run at the designed positions and, to compare with, one with the smallest
// capacitance, on a chart laid out at the current scale of 400 A, where all of both fit.
struct ChartRuns {
    explicit ChartRuns(int halfPeriods, const NumberSymbols& symbols = Russian)
    {
        Positions smallest = DesignedPositions(Circuit::Capacitor);
        smallest.CF = static_cast<int>(CValues.size()) - 1;
        live.StartUp(DesignedPositions(Circuit::Capacitor));
        live.SweepTo(halfPeriods, DesignedPositions(Circuit::Capacitor));
        reference.StartUp(smallest);
        reference.SweepTo(halfPeriods, smallest);
        LayOutVertical(frame, {505, 250}, FixedMetrics(), symbols, 400, ImaxValues);
        LayOutTime(frame, 0, live.Series1().XValue(live.Series1().Count() - 1), FixedMetrics(), symbols);
    }
    ChartSeries Series(const ::Run& run) const { return {&run.Series1(), &run.Series2(), &run.Series3()}; }
    std::string Svg(const NumberSymbols& symbols, bool withReference) const
    {
        const ChartSeries pinned = Series(reference);
        const ChartScene scene = SceneOf(frame, FixedMetrics(), symbols, {.pinned = withReference});
        return ChartSvg(frame, scene, 12, Palette, Series(live), withReference ? &pinned : nullptr);
    }

    static inline const InkTable Palette = InksOf(ChartPalette{0xefefef, 0x000000, 0xffffff, 0x767676, 0xb8b8b8});
    std::unique_ptr<tModel> liveModel = MakeModel(Circuit::Capacitor);
    std::unique_ptr<tModel> referenceModel = MakeModel(Circuit::Capacitor);
    ::Run live{*liveModel, Lang::Ru, ","};
    ::Run reference{*referenceModel, Lang::Ru, ","};
    ChartFrame frame;
};
