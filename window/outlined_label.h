#pragma once

#include <QColor>
#include <QLabel>

// A label whose letters can be edged in a colour, so that a light text stays legible on a
// light ground (a projector's contrast lines); without an edge it is a plain label.
class OutlinedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // An invalid colour takes the edge away.
    void setEdge(const QColor& edge);
    QColor edge() const { return edge_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor edge_;
};
