#pragma once

// The one-page lab report, as both editions lay it out: the program, the date and a space
// for the student's name, the task, the setting, the chart and the measurement table with
// the predictions. Standard library only; the chart itself each edition draws.

#include <string>
#include <string_view>
#include <vector>

#include "run/compare.h"
#include "view/chart_frame.h"
#include "view/layout.h"

struct Report {
    std::string title;
    std::string date;     // "Дата: 2026-12-13"
    std::string student;  // the words before the line a student writes a name on
    std::string task;     // "Задание: …", or empty
    std::string setting;  // the panel's heading: the setting, the pinned one's, the cursors'
    std::string predictions;  // their tolerance and how many are within it, or empty
    std::vector<std::string> columns{};
    std::vector<bool> rightAligned{};  // by column: the numbers
    std::vector<std::vector<std::string>> rows{};  // as the panel shows them, figures held back included
};

// `date` as the front end's calendar writes it (ISO 8601, "2026-12-13"). A prediction that
// is a number is written as it was read, with `decimalSeparator`; any other stands as typed.
Report ReportOf(Lang lang, const std::string& programName, const std::string& task, const std::string& date,
                const PanelContent& content, std::string_view decimalSeparator);

// The circuit diagram as the window shows it: the picture, the live captions standing on it
// and the curves' symbols, in window pixels.
struct DiagramLabel {
    Point at;      // the text's top-left corner
    std::string text;
    int curve = -1;  // the symbol's series, drawn bold in its colour; -1 for a caption
};
struct ReportDiagram {
    Rect box;      // the picture and every label on it
    Rect picture;  // where the picture is stretched into
    std::vector<DiagramLabel> labels{};
};
// The captions whose corner lies on the picture belong to it (the phase's stands by its slider).
ReportDiagram DiagramOf(const ProgramLayout& layout, const Captions& captions, const TextMetrics& metrics);

// The page below the report's texts, in millimetres from the printable area's top-left
// corner: the chart across the page, laid out afresh at the page's scale, the diagram under
// it and the table under that.
struct ReportSpace {
    double width = 0, height = 0;  // the printable area
    double top = 0;                // where the texts above the chart end
    double table = 0;              // the table's height
    Size chartShape;               // the chart on screen, whose proportions the page keeps
    Size diagram;                  // ReportDiagram::box
};
struct ReportPage {
    static constexpr double ChartPixel = 0.25;   // mm per logical pixel of the page's chart
    static constexpr double DiagramMost = 0.3;   // mm per window pixel at most, so that its lettering stays small
    static constexpr double Gap = 4;             // mm between the pieces
    double chartTop = 0, chartHeight = 0;
    Size chart{};  // the chart's logical size, which its frame is laid out for
    double diagramLeft = 0, diagramTop = 0, diagramScale = 0;  // mm per window pixel
    double tableTop = 0;
};
// The chart and the diagram at their own proportions, shrunk alike where the page lacks room.
ReportPage LayOutReportPage(const ReportSpace& space);
