/*
 * Fills the report's texts and table from the measurement panel's content, gathers the diagram's
 * labels around its picture, and fits chart and diagram into the page's free height. ReportOf
 * copies the panel's cells, rewriting only the predictions; LayOutReportPage shrinks both pictures
 * by one factor where they would crowd out the table.
 */
#include "view/report.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "run/format.h"
#include "run/predict.h"

namespace {

// "120,5" in an English report is 120.5: the number the prediction was checked as.
std::string PredictionText(const std::string& typed, std::string_view decimalSeparator)
{
    // "120,5" and "120.5" both read as 120.5, which is then written again with the report's
    // decimal sign.
    const std::optional<double> number = TypedNumber(typed);
    if (!number)
        return typed;
    // The fewest decimals that read back as the same number.
    for (int decimals = 0; decimals <= std::numeric_limits<double>::max_digits10; ++decimals)
        if (TypedNumber(FormatFixed(*number, decimals, ".")) == number)
            return FormatFixed(*number, decimals, decimalSeparator);
    return typed;
}

}  // namespace

Report ReportOf(Lang lang, const std::string& programName, const std::string& task, const std::string& date,
                const PanelContent& content, std::string_view decimalSeparator)
{
    Report report{.title = Text(lang, Msg::ReportTitle, {programName}),
                  .date = Text(lang, Msg::ReportDate, {date}),
                  .student = std::string(Text(lang, Msg::ReportStudent)),
                  .task = task.empty() ? "" : Text(lang, Msg::TaskLine, {task}),
                  .setting = content.heading,
                  .predictions = content.predictions};
    for (const PanelColumn& c : content.columns) {
        report.columns.emplace_back(Text(lang, c.title));
        report.rightAligned.push_back(c.rightAligned);
    }
    for (const PanelRow& r : content.rows) {
        std::vector<std::string>& cells = report.rows.emplace_back();
        for (const PanelColumn& c : content.columns)
            cells.push_back(c.text == &PanelRow::prediction ? PredictionText(r.*c.text, decimalSeparator) : r.*c.text);
    }
    return report;
}

ReportDiagram DiagramOf(const ProgramLayout& layout, const Captions& captions, const TextMetrics& metrics)
{
    ReportDiagram d{.box = layout.image1, .picture = layout.image1};
    const auto add = [&](Point at, const std::string& text, int curve) {
        d.labels.push_back({at, text, curve});
        // Right and bottom are inclusive pixel edges, hence the -1: a label 40 pixels wide at x
        // 100 ends at 139.
        const int right = std::max(d.box.right(), at.x + metrics.width(text) - 1);
        const int bottom = std::max(d.box.bottom(), at.y + metrics.height - 1);
        const int left = std::min(d.box.x, at.x), top = std::min(d.box.y, at.y);
        d.box = {left, top, right - left + 1, bottom - top + 1};
    };
    for (const CaptionPlace& c : layout.captions)
        if (layout.image1.contains(c.at.x, c.at.y))
            add(c.at, captions.*c.text, -1);
    for (const Annotation& a : layout.annotations)
        add({a.text.box.x, a.text.box.y}, a.text.text, static_cast<int>(a.curve));
    return d;
}

ReportPage LayOutReportPage(const ReportSpace& s)
{
    const double room = std::max(0.0, s.height - s.top - s.table - 2 * ReportPage::Gap);
    double chartHeight = s.width * s.chartShape.height / s.chartShape.width;
    double scale = std::min(ReportPage::DiagramMost, s.width / s.diagram.width);
    const double wanted = chartHeight + scale * s.diagram.height;
    // Example: 180 mm across and a 600 x 300 chart give 90 mm; a diagram 500 x 200 takes min(0.3,
    // 0.36) = 0.3, so 60 mm; 150 mm wanted against 120 mm of room scales both by 0.8.
    if (wanted > room) {
        chartHeight *= room / wanted;
        scale *= room / wanted;
    }
    ReportPage page{.chartTop = s.top, .chartHeight = chartHeight};
    // Floored at 0.25 mm a pixel: 180 mm across gives 720 logical pixels.
    page.chart = {static_cast<int>(std::floor(s.width / ReportPage::ChartPixel)),
                  static_cast<int>(std::floor(chartHeight / ReportPage::ChartPixel))};
    page.diagramScale = scale;
    page.diagramLeft = (s.width - scale * s.diagram.width) / 2;
    page.diagramTop = s.top + chartHeight + ReportPage::Gap;
    page.tableTop = page.diagramTop + scale * s.diagram.height + ReportPage::Gap;
    return page;
}
