// One lab's state behind both editions: each operation's state and which of its counts it
// moves, and the page's dependence following the wider ranges.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "programs/layouts.h"
#include "run/dependence.h"
#include "view/lab_state.h"
#include "web/page.h"

namespace {

const NumberSymbols Russian{",", "\u00a0", "-"};

const ProgramLayout& Pontel()
{
    return *LayoutOf("pontel", Lang::Ru);
}

std::string SpokenName(Input input)
{
    for (const SliderPlace& place : Pontel().sliders)
        if (place.input == input)
            return place.accessibleName;
    return {};
}

}  // namespace

// Each operation from the designed setting: what it leaves, and whether it counts a change of
// what a panel shows (generation) and of the setting figures are measured from.
TEST(LabState, EachOperationCountsWhatItChanges)
{
    struct Case {
        const char* name;
        std::function<void(LabState&)> operation;
        bool shown, setting;
        std::function<bool(const LabState&)> leaves;
    };
    const Case cases[] = {
        {"a slider", [](LabState& l) { l.SetPosition(Input::R2, 50); }, true, true,
         [](const LabState& l) { return l.positions().R2 == 50; }},
        {"a slider below its lower limit", [](LabState& l) { l.SetPosition(Input::R1, 0); }, true, true,
         [](const LabState& l) { return l.positions().R1 == SliderOf(Input::R1).lowerLimit; }},
        {"a capacitance", [](LabState& l) { l.SetCapacitor(2); }, true, true,
         [](const LabState& l) { return l.positions().CF == 2; }},
        {"no capacitance", [](LabState& l) { EXPECT_FALSE(l.SetCapacitor(99)); }, false, false,
         [](const LabState& l) { return l.positions().CF == CFDesignedItem; }},
        {"the sweep", [](LabState& l) { l.Sweep(+1); }, true, false,
         [](const LabState& l) { return l.run().halfPeriods() == DesignedLink(Circuit::Capacitor).halfPeriods + 1; }},
        {"the current scale", [](LabState& l) { EXPECT_TRUE(l.SetImax(3)); }, false, false,
         [](const LabState& l) { return l.imax() == 3; }},
        {"the wider ranges", [](LabState& l) { l.SetWideRanges(true); }, true, true,
         [](const LabState& l) { return l.wide() && l.positions().wide; }},
        {"a pin", [](LabState& l) { l.Pin(); }, true, false,
         [](const LabState& l) { return l.pinned() && l.pinned()->positions().R2 == l.positions().R2; }},
        {"the cursors", [](LabState& l) { l.SetCursors({.a = 5, .b = 2}); }, true, false,
         [](const LabState& l) { return l.cursors().a == 5 && l.cursors().b == 2u; }},
        {"the same cursors", [](LabState& l) { l.SetCursors({}); }, false, false,
         [](const LabState& l) { return l.cursors().a == 0 && !l.cursors().b; }},
        {"the language", [](LabState& l) { l.SetLanguage(Lang::En, "."); }, true, false,
         [](const LabState& l) { return l.lang() == Lang::En && l.link().lang == Lang::En && l.decimal() == "."; }},
        {"a link", [](LabState& l) { EXPECT_FALSE(l.OpenLink("#c1=1000&half-periods=4&imax=160&hide=thd_percent")); }, true,
         true,
         [](const LabState& l) {
             return CValues[l.positions().CF] == 1000e-6 && l.run().halfPeriods() == 4 && l.imax() == 2 &&
                    l.held().Hides("thd_percent");
         }},
        {"a refused link", [](LabState& l) { EXPECT_TRUE(l.OpenLink("#bogus=1")); }, false, false,
         [](const LabState& l) { return l.link().hide.empty() && l.positions().CF == CFDesignedItem; }},
        {"a reveal", [](LabState& l) { l.Reveal(); }, true, false, [](const LabState& l) { return l.held().revealed; }},
        {"the view shown", [](LabState& l) { l.SetDependenceShown(LinkDependence{"c1", "thd_percent"}); }, false, false,
         [](const LabState& l) { return l.LinkText().find("sweep=c1,thd_percent") != std::string::npos; }},
    };
    for (const Case& c : cases) {
        LabState lab(Pontel(), ",");
        const int shown = lab.generation(), setting = lab.settingGeneration();
        c.operation(lab);
        EXPECT_EQ(lab.generation() != shown, c.shown) << c.name;
        EXPECT_EQ(lab.settingGeneration() != setting, c.setting) << c.name;
        EXPECT_TRUE(c.leaves(lab)) << c.name;
    }
}

// The wider ranges give way whole: a load set below the designed range comes back within it,
// a change of setting holds the revealed figures back again, and a typed value is refused
// with the range that stands.
TEST(LabState, WiderRangesAndATypedValue)
{
    LabState lab(Pontel(), ",");
    const SliderParam& load = SliderOf(Input::R2);
    lab.SetWideRanges(true);
    EXPECT_EQ(lab.SetPosition(Input::R2, 0), load.LowerLimit(true));
    EXPECT_LT(lab.positions().R2, load.LowerLimit(false));
    lab.Reveal();
    lab.SetWideRanges(false);
    EXPECT_EQ(lab.positions().R2, load.LowerLimit(false));
    EXPECT_FALSE(lab.held().revealed);

    EXPECT_EQ(std::get<int>(lab.TypedValue(Input::R2, "150")), 150);
    const auto refused = lab.TypedValue(Input::R2, "2");
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_EQ(std::get<std::string>(refused),
              ValueRefusedText(Lang::Ru, load, "2", SpokenName(Input::R2), ",", false))
        << "named as the slider is spoken";
    lab.SetWideRanges(true);
    EXPECT_EQ(std::get<int>(lab.TypedValue(Input::R2, "2")), 2);
}

// With the dependence view open on Rн, the wider ranges turned on and off change the setting
// the page's panel compares, and its points measured again reach over the new range.
TEST(Page, DependenceFollowsTheWiderRanges)
{
    Page page(Pontel(), Russian);
    ASSERT_EQ(page.OpenLink("#sweep=rload,uout_avg_V"), "");
    const auto leastLoad = [&] {
        EXPECT_GT(page.StartViewDependence("rload"), 0);
        while (page.ViewDependenceStep()) {
        }
        const std::string csv = page.ViewCsv();
        const std::size_t row = csv.find('\n') + 1;  // past the header
        return std::stod(csv.substr(row, csv.find(',', row) - row));
    };
    const double designed = leastLoad();
    for (const bool on : {true, false}) {
        const int setting = page.SettingGeneration();
        page.SetWideRanges(on);
        EXPECT_NE(page.SettingGeneration(), setting) << on;
        EXPECT_EQ(leastLoad() < designed, on);
    }
}
