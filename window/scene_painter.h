#pragma once

#include <QColor>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <span>

#include "view/chart_scene.h"
#include "view/chart_svg.h"

// A widget's palette as the chart reads it.
ChartPalette ChartPaletteOf(const QPalette& palette);
// The chart's inks in a widget's palette (InksOf(ChartPalette) resolves them).
InkTable InksOf(const QPalette& palette);
QColor InkColour(const InkTable& inks, Ink ink);

// Replays scene items on a painter in logical pixels, in the painter's font. `curves` draws a
// CurvesItem (the chart keeps its curves drawn in an image), `focus` the style's focus frame.
struct ScenePlayer {
    QPainter& painter;
    const InkTable& inks;
    std::function<void(const CurvesItem&)> curves;
    const QWidget* focusOf = nullptr;  // whose style draws the focus frame

    void Play(std::span<const SceneItem> items) const;
};
