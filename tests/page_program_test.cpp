// The page's program without a browser: the JSON it hands the script, its controls and its
// time base, and a press on its chart.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "programs/layouts.h"
#include "run/params.h"
#include "run/run.h"
#include "tests/fixed_metrics.h"
#include "web/json.h"
#include "web/page.h"

namespace {

TEST(JsonWriter, NestingSeparatorsAndEscapes)
{
    JsonWriter j;
    j.BeginObject().Key("a").BeginArray().Int(1).Number(0.5).Null().EndArray();
    j.Key("b").String("say \"hi\"\\\n\t\x01 Ом").Key("c").Bool(false).Key("d").Number(1.0 / 0.0);
    j.Key("e").BeginObject().EndObject().Key("f").BeginArray().EndArray().EndObject();
    EXPECT_EQ(j.Text(), R"({"a":[1,0.5,null],"b":"say \"hi\"\\\n\t\u0001 Ом","c":false,"d":null,"e":{},"f":[]})");
}

TEST(Page, ControlsKeepTheirLimitsAndRefuseWhatTheyAreNot)
{
    Page page(ProgramOf(Circuit::Choke)->layout(Lang::Ru), Russian);
    const struct {
        const char* control;
        int position;
        bool accepted;
        const char* stateHas;
    } cases[] = {
        {"R1track", 0, true, R"("R1track":2)"},        // below its lower limit: kept at it
        {"R1track", 9999, true, R"("R1track":500)"},   // past the end: the end
        {"L1track", 0, true, R"("L1track":1)"},
        {"R3track", 0, true, R"("R3track":0)"},
        {"CFGroup", 8, true, R"("CFGroup":8)"},
        {"CFGroup", 9, false, R"("CFGroup":8)"},
        {"Chart1", 1, false, R"("R1track":500)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page.SetControl(c.control, c.position), c.accepted) << c.control << " " << c.position;
        EXPECT_NE(page.StateJson().find(c.stateHas), std::string::npos) << c.control << " " << c.position;
    }
    Page capacitor(ProgramOf(Circuit::Capacitor)->layout(Lang::Ru), Russian);
    EXPECT_FALSE(capacitor.SetControl("L1track", 5));  // only the choke filter has a choke
    EXPECT_NE(capacitor.StateJson().find(R"("Label1":"R1 0,5")"), std::string::npos);
}

TEST(Page, SweepStopsAtItsBoundsAndAPressOpensTheDesktopsReadout)
{
    const ProgramEntry& program = *ProgramOf(Circuit::Capacitor);
    Page page(program.layout(Lang::Ru), Russian);
    for (int i = 0; i < 30; ++i)
        page.Sweep(+1);
    EXPECT_NE(page.StateJson().find(R"("halfPeriods":20,"shrinkEnabled":true,"growEnabled":false)"), std::string::npos);
    for (int i = 0; i < 30; ++i)
        page.Sweep(-1);
    EXPECT_NE(page.StateJson().find(R"("halfPeriods":1,"shrinkEnabled":false,"growEnabled":true)"), std::string::npos);

    page.SetChart({505, 250}, 2.0, FixedMetrics());
    EXPECT_EQ(page.PressJson(1, 1), "");  // on the bevel, off the plot
    // The load voltage at the end of a one-half-period run lies on top of the others.
    const std::size_t last = page.Samples(2).size() - 1;
    const auto [x, y] = page.SamplePoint(2, last);
    const std::string reply = page.PressJson(x, y);
    const auto model = MakeModel(Circuit::Capacitor);
    ::Run run(*model, Lang::Ru, ",");
    const Positions designed = DesignedPositions(Circuit::Capacitor);
    run.StartUp(designed);
    run.SweepTo(1, designed);
    JsonWriter expected;
    expected.String(ReadoutText(run, run.Series3(), last));
    EXPECT_NE(reply.find(R"("series":2,"index":)" + std::to_string(last)), std::string::npos) << reply;
    EXPECT_NE(reply.find(R"("title":")" + std::string(program.title) + R"(","text":)" + expected.Text()), std::string::npos) << reply;
    EXPECT_FALSE(page.Curve(0).empty());
    EXPECT_FALSE(page.Curve(2).empty());
}

}  // namespace
