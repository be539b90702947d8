#pragma once

#include <QColor>
#include <QPainter>
#include <QWidget>

#include <array>
#include <functional>
#include <span>

#include "view/chart_scene.h"
#include "view/chart_svg.h"

// The colours a painter resolves the scene's inks to, indexed by Ink.
using SceneInks = std::array<QColor, std::size(InkNames)>;
// The chart's inks from a widget's palette; the grid is gray in every palette.
SceneInks InksOf(const QPalette& palette);
// The same colours as the SVG writer takes them.
ChartPalette ChartPaletteOf(const SceneInks& inks);

// Replays scene items on a painter in logical pixels, in the painter's font. `curves` draws a
// CurvesItem (the chart keeps its curves drawn in an image), `focus` the style's focus frame.
struct ScenePlayer {
    QPainter& painter;
    const SceneInks& inks;
    std::function<void(const CurvesItem&)> curves;
    const QWidget* focusOf = nullptr;  // whose style draws the focus frame

    void Play(std::span<const SceneItem> items) const;
};
