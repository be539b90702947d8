#pragma once

#include <QWidget>

#include "view/schematic.h"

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
