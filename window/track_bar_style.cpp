#include "window/track_bar_style.h"

#include <QStyleOptionSlider>

namespace {

// The slider's option with its box shrunk to the channel.
QStyleOptionSlider Channel(const QStyleOptionSlider& slider)
{
    QStyleOptionSlider channel = slider;
    const int inset = TrackBarStyle::ChannelInset;
    if (slider.orientation == Qt::Horizontal)
        channel.rect.adjust(inset, 0, -inset, 0);
    else
        channel.rect.adjust(0, inset, 0, -inset);
    return channel;
}

}  // namespace

QRect TrackBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                    const QWidget* widget) const
{
    if (control == CC_Slider) {
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const QStyleOptionSlider channel = Channel(*slider);
            return QProxyStyle::subControlRect(control, &channel, part, widget);
        }
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

void TrackBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const auto* slider = control == CC_Slider ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
    if (!slider || !(slider->subControls & SC_SliderTickmarks)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Groove and thumb find the channel through subControlRect; the ticks are laid out
    // over the box they are given, so they get the channel's.
    QStyleOptionSlider rest = *slider;
    rest.subControls &= ~SC_SliderTickmarks;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    QStyleOptionSlider ticks = Channel(*slider);
    ticks.subControls = SC_SliderTickmarks;
    ticks.state &= ~State_HasFocus;  // the focus frame is drawn once, above
    QProxyStyle::drawComplexControl(control, &ticks, painter, widget);
}
