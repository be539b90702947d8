#include "view/report.h"

#include <limits>

#include "run/format.h"
#include "run/predict.h"

namespace {

// "120,5" in an English report is 120.5: the number the prediction was checked as.
std::string PredictionText(const std::string& typed, std::string_view decimalSeparator)
{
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
                  .setting = content.heading};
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
