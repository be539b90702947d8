#pragma once

// The one-page lab report, as both editions lay it out: the program, the date and a space
// for the student's name, the task, the setting, the chart and the measurement table with
// the predictions. Standard library only; the chart itself each edition draws.

#include <string>
#include <string_view>
#include <vector>

#include "run/compare.h"

struct Report {
    std::string title;
    std::string date;     // "Дата: 2026-12-13"
    std::string student;  // the words before the line a student writes a name on
    std::string task;     // "Задание: …", or empty
    std::string setting;  // the panel's heading: the setting, the pinned one's, the cursors'
    std::vector<std::string> columns{};
    std::vector<bool> rightAligned{};  // by column: the numbers
    std::vector<std::vector<std::string>> rows{};  // as the panel shows them, figures held back included
};

// `date` as the front end's calendar writes it (ISO 8601, "2026-12-13"). A prediction that
// is a number is written as it was read, with `decimalSeparator`; any other stands as typed.
Report ReportOf(Lang lang, const std::string& programName, const std::string& task, const std::string& date,
                const PanelContent& content, std::string_view decimalSeparator);
