// The report without a printer: the circuit diagram on it, its page's layout, and the table's
// predictions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "programs/layouts.h"
#include "run/measure.h"
#include "run/params.h"
#include "tests/fixed_metrics.h"
#include "view/report.h"

namespace {

// Captions as a run writes them.
const Captions SampleCaptions{"R1 0.5", "C1 470 \u00b5", "RL 300", "Initial phase 0\u00b0", "Rc 0.01", "L1 0.1 mH"};

// The circuit diagram on the report: the picture with the captions standing on it, as the run
// writes them, and the curves' symbols; the phase's caption, which stands by its slider, left out.
TEST(ReportDiagram, ThePictureWithItsOwnCaptionsAndSymbols)
{
    const Captions& captions = SampleCaptions;
    for (const ProgramEntry& program : Programs) {
        const ProgramLayout& layout = program.layout(Lang::En);
        const ReportDiagram d = DiagramOf(layout, captions, FixedMetrics());
        SCOPED_TRACE(program.name);
        EXPECT_EQ(d.picture, layout.image1);
        std::vector<std::string> texts;
        for (const DiagramLabel& label : d.labels) {
            texts.push_back(label.text);
            EXPECT_TRUE(d.box.contains(label.at.x, label.at.y) &&
                        d.box.contains(label.at.x + FixedMetrics().width(label.text) - 1, label.at.y + 13))
                << label.text;
        }
        EXPECT_TRUE(d.box.contains(layout.image1.x, layout.image1.y) &&
                    d.box.contains(layout.image1.right(), layout.image1.bottom()));
        const bool choke = layout.circuit == Circuit::Choke;
        for (const std::string Captions::*c : {&Captions::Label1, &Captions::Label2, &Captions::Label3})
            EXPECT_NE(std::ranges::find(texts, captions.*c), texts.end()) << captions.*c;
        for (const std::string Captions::*c : {&Captions::Label5, &Captions::Label6})
            EXPECT_EQ(std::ranges::find(texts, captions.*c) != texts.end(), choke) << captions.*c;
        EXPECT_EQ(std::ranges::find(texts, captions.Label4), texts.end());
        EXPECT_EQ(std::ranges::count_if(d.labels, [](const DiagramLabel& l) { return l.curve >= 0; }),
                  static_cast<long>(layout.annotations.size()));
    }
}

// The report's page below its texts: the chart across the page at its screen proportions, the
// diagram and the table under it in turn, all on the page; where the page has room, nothing
// shrunk and little of it left empty, and where it has not, the chart and diagram shrunk alike.
TEST(ReportPage, ChartDiagramAndTableInTurnOnThePage)
{
    const Rect capacitor = DiagramOf(ProgramOf(Circuit::Capacitor)->layout(Lang::Ru), SampleCaptions, FixedMetrics()).box;
    const Rect choke = DiagramOf(ProgramOf(Circuit::Choke)->layout(Lang::Ru), SampleCaptions, FixedMetrics()).box;
    const struct {
        const char* what;
        double top, table;
        Rect diagram;
        bool roomy;
    } cases[] = {
        {"the capacitor filter", 30, 63, capacitor, true},
        {"the choke filter, a rule wrapped", 36, 76, choke, true},
        {"a long task", 90, 110, choke, false},
        {"hardly any room", 130, 120, capacitor, false},
    };
    constexpr double Width = 180, Height = 267, Eps = 1e-9;
    const Size shape{505, 250};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReportPage page = LayOutReportPage({.width = Width, .height = Height, .top = c.top, .table = c.table,
                                                  .chartShape = shape, .diagram = {c.diagram.width, c.diagram.height}});
        const double diagramWidth = page.diagramScale * c.diagram.width;
        EXPECT_DOUBLE_EQ(page.chartTop, c.top);
        EXPECT_LE(page.chart.width * ReportPage::ChartPixel, Width + Eps);
        EXPECT_LE(page.chart.height * ReportPage::ChartPixel, page.chartHeight + Eps);
        EXPECT_GE(page.diagramTop, page.chartTop + page.chartHeight + ReportPage::Gap - Eps);
        EXPECT_GE(page.diagramLeft, 0);
        EXPECT_NEAR(page.diagramLeft + diagramWidth / 2, Width / 2, Eps);
        EXPECT_GE(page.tableTop, page.diagramTop + page.diagramScale * c.diagram.height + ReportPage::Gap - Eps);
        EXPECT_LE(page.tableTop + c.table, Height + Eps);
        EXPECT_LE(page.diagramScale, ReportPage::DiagramMost);
        // The chart keeps its proportions, and the diagram its share beside it.
        const double shrunk = page.chartHeight / (Width * shape.height / shape.width);
        EXPECT_NEAR(page.diagramScale, shrunk * std::min(ReportPage::DiagramMost, Width / c.diagram.width), Eps);
        if (c.roomy) {
            EXPECT_DOUBLE_EQ(shrunk, 1.0);
            EXPECT_EQ(page.chart.width, static_cast<int>(Width / ReportPage::ChartPixel));
            EXPECT_GT(page.tableTop + c.table, 0.75 * Height);  // the page used, not its top half
        } else {
            EXPECT_LT(shrunk, 1.0);
            EXPECT_NEAR(page.tableTop + c.table, Height, Eps);
        }
    }
}

}  // namespace

// The report writes a prediction as the number it was checked as, in the report's decimal
// sign; a text that is no number stands as the student typed it.
TEST(Report, APredictionIsWrittenAsRead)
{
    const struct {
        const char* typed;
        Lang lang;
        const char* decimal;
        const char* written;
    } cases[] = {
        {"120,5", Lang::En, ".", "120.5"},  {"120.5", Lang::Ru, ",", "120,5"}, {" 1e2 ", Lang::En, ".", "100"},
        {"-0,25", Lang::En, ".", "-0.25"},  {"300", Lang::Ru, ",", "300"},     {"about 120", Lang::En, ".", "about 120"},
        {"", Lang::Ru, ",", ""},
    };
    for (const auto& c : cases) {
        PanelRow row{.name = "Ud", .prediction = c.typed};
        const PanelContent content{.heading = "R1 0,5", .columns = ShownColumns(false, true), .rows = {row}};
        const Report report = ReportOf(c.lang, "Pontel", "", "2026-12-13", content, c.decimal);
        ASSERT_EQ(report.columns.size(), content.columns.size());
        const auto prediction = std::ranges::find(content.columns, &PanelRow::prediction, &PanelColumn::text);
        ASSERT_NE(prediction, content.columns.end());
        EXPECT_EQ(report.rows.at(0).at(prediction - content.columns.begin()), c.written) << c.typed;
        EXPECT_EQ(report.rows.at(0).at(0), "Ud");
    }
}
