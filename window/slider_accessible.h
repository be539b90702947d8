#pragma once

#include <QAccessibleWidget>

#include "run/params.h"

class QSlider;

// A slider as a screen reader reads it: the element's value in its caption's unit (0.5 ohm,
// 0.1 mH), from the lower limit to the top, where Qt's own would give the positions (5, 0 to 500).
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    SliderAccessible(QSlider* slider, const SliderParam& param);

    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QSlider* slider() const;
    bool wide() const;
    const SliderParam& param_;
};

// The slider's property that says it stands over the wider ranges.
inline constexpr char WideRangesProperty[] = "wideRanges";

// The factory's part for sliders: the interface above for a window's element slider, else none.
QAccessibleInterface* ElementSliderAccessible(QObject* object);
