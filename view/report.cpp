#include "view/report.h"

Report ReportOf(Lang lang, const std::string& programName, const std::string& task, const std::string& date,
                const PanelContent& content)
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
            cells.push_back(r.*c.text);
    }
    return report;
}
