#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include "view/schematic.h"

class QPainter;

// The picture stretched into `box`, its lines and lettering in `ink`.
void PaintSchematic(QPainter& p, const Schematic& schematic, const QRectF& box, const QColor& ink);

// Image1: the picture stretched into the widget's box; the window shows through around
// the lines.
class SchematicView : public QWidget {
    Q_OBJECT

public:
    SchematicView(const Schematic& schematic, QWidget* parent = nullptr);
    void setSchematic(const Schematic& schematic);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Schematic* schematic_;
};
