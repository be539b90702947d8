#pragma once

#include <QProxyStyle>

class QColor;
class QFont;
class QPalette;
class QStyleOption;

// The font a control shown `zoom` times its designed size was designed with.
QFont DesignedFont(QFont font, double zoom);

// How far a focus frame must stand out from its ground, as WCAG asks of what a control shows.
inline constexpr double MinFocusContrast = 3.0;

// The colour of a slider's focus frame: the palette's highlight where it stands out from the
// window's ground at least MinFocusContrast, else its lettering where that does better.
QColor FocusFrameColour(const QPalette& palette);

// The windows' style with the sliders drawn as track bars whose channel is inset from
// both ends: the thumb never reaches a slider's ends, where the slider texts lie.
// Ranges, steps and ticks stay the slider's; ticks follow the inset channel. A slider with the
// keyboard is framed by a solid line in FocusFrameColour, not the style's faint dotted one.
//
// With a zoom other than 1 it draws every control that many times larger, for a window whose
// controls are laid out that many times larger (a projector's zoom): sizes and places are
// worked out at the designed size and scaled, and the painter is scaled for the drawing, so
// that each control looks as it would on a screen of that scale. Texts are drawn in the
// widget's own, already larger, font.
class TrackBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Room left empty at each end of a slider's channel, wider than the part of a slider
    // that its text covers.
    static constexpr int ChannelInset = 8;
    // A slider's focus frame, in pixels of the designed size.
    static constexpr int FocusFrameWidth = 2;

    explicit TrackBarStyle(QStyle* base, double zoom = 1.0);
    double zoom() const { return zoom_; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& pos,
                                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override;

private:
    // True while the call comes from outside at a zoom: the place to scale.
    bool Scaling() const { return zoom_ != 1.0 && depth_ == 0; }
    QRect Unzoomed(const QRect& r) const;
    QRect Zoomed(const QRect& r) const;
    // A box worked out within the option's box at the designed size, zoomed back into it.
    QRect Zoomed(const QRect& r, const QStyleOption* option) const;
    QRect ChannelRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                      const QWidget* widget) const;
    // Draws through `draw` with the option as given, or, at a zoom, with it at the designed
    // size on a painter scaled by the zoom.
    template <class Option, class DrawAt>
    void Draw(const Option* option, QPainter* painter, const QWidget* widget, const DrawAt& draw) const;
    void DrawSlider(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                    const QWidget* widget) const;
    void DrawSliderFocus(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;

    double zoom_;
    mutable int depth_ = 0;  // calls under way at the designed size
    friend class DesignedSize;
};
