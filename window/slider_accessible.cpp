/*
 * Gives screen readers a slider's value as the element's value instead of the raw position.
 * ElementSliderAccessible matches a QSlider to a row of Sliders by object name and wraps it in
 * SliderAccessible, which answers through QAccessibleValueInterface. Every value is a position
 * clamped and converted by the row's SliderParam, and the limits follow the slider's wideRanges
 * property, which the window sets when it changes ranges.
 */
#include "window/slider_accessible.h"

#include <QSlider>

#include <algorithm>
#include <cmath>
#include <iterator>

SliderAccessible::SliderAccessible(QSlider* slider, const SliderParam& param)
    : QAccessibleWidget(slider, QAccessible::Slider), param_(param)
{
}

QSlider* SliderAccessible::slider() const
{
    return static_cast<QSlider*>(object());
}

void* SliderAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Qt reaches the value getters and setter below only through this cast.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

bool SliderAccessible::wide() const
{
    return slider()->property(WideRangesProperty).toBool();
}

QVariant SliderAccessible::currentValue() const
{
    return param_.OptionValue(param_.Clamp(slider()->value(), wide()));
}

void SliderAccessible::setCurrentValue(const QVariant& value)
{
    // The value becomes whole steps of one unit: with a step of 0.5, a value of 2.3 gives 4.6,
    // rounded to 5 steps.
    const double steps = value.toDouble() / param_.OptionValue(1);
    const std::optional<int> position = param_.PositionOfSteps(std::llround(steps));
    // A step count with no position leaves the slider as it was.
    if (position)
        slider()->setValue(param_.Clamp(*position, wide()));
}

QVariant SliderAccessible::maximumValue() const
{
    return param_.OptionValue(param_.Maximum(wide()));
}

QVariant SliderAccessible::minimumValue() const
{
    return param_.OptionValue(param_.LowerLimit(wide()));
}

QVariant SliderAccessible::minimumStepSize() const
{
    return param_.OptionValue(1);
}

QAccessibleInterface* ElementSliderAccessible(QObject* object)
{
    auto* slider = qobject_cast<QSlider*>(object);
    if (!slider)
        return nullptr;
    const auto param = std::find_if(std::begin(Sliders), std::end(Sliders),
                                    [&](const SliderParam& s) { return slider->objectName() == QLatin1String(s.name); });
    // A slider whose name is in no row of Sliders gets no interface from here.
    return param == std::end(Sliders) ? nullptr : new SliderAccessible(slider, *param);
}
