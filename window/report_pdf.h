#pragma once

#include <QByteArray>

#include "view/report.h"

class QIODevice;

// The report as one A4 page of PDF, its texts as text and the chart (an SVG) as drawing, so
// that it prints sharp and its figures can be searched and copied. False where the device
// could not take it.
bool WriteReportPdf(QIODevice& out, const Report& report, const QByteArray& chartSvg);
