#pragma once

#include <QFont>
#include <QPalette>

#include "view/report.h"

class Chart;
class QIODevice;

// What the report draws besides its texts: the chart, laid out again for the page, and the
// circuit diagram with the run's captions, in the window's font and on paper's colours.
struct ReportDrawing {
    const Chart& chart;
    const ProgramLayout& layout;
    const Captions& captions;
    QFont font;
    QPalette paper;
};

// The report as one A4 page of PDF, its texts as text and the chart and the diagram as
// drawing, so that it prints sharp and its figures can be searched and copied. False where
// the device could not take it.
bool WriteReportPdf(QIODevice& out, const Report& report, const ReportDrawing& drawing);
