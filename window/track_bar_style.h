#pragma once

#include <QProxyStyle>

// The windows' style with the sliders drawn as track bars whose channel is inset from
// both ends: the thumb never reaches a slider's ends, where the slider texts lie.
// Ranges, steps and ticks stay the slider's; ticks follow the inset channel.
class TrackBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Room left empty at each end of a slider's channel, wider than the part of a slider
    // that its text covers.
    static constexpr int ChannelInset = 8;

    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};
