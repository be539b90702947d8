/*
 * Gives every control the base style's look with two changes: sliders are drawn as track bars
 * whose channel is inset from both ends, and a focused slider gets a solid focus frame. At a zoom
 * other than 1, each call from outside is worked out at the designed size and scaled back. A
 * DesignedSize object copies the option at the designed size and raises depth_ for as long as it
 * lives. While depth_ is above zero, Scaling() is false, so calls the base style makes back into
 * this style pass straight through instead of being scaled twice. Drawing scales the painter
 * instead, and drawItemText undoes that scale so text is drawn in the widget's own larger font.
 */
#include "window/track_bar_style.h"

#include <QPainter>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStyleOptionComplex>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QStyleOptionToolButton>
#include <QWidget>

#include <cmath>
#include <memory>

#include "view/chart_geometry.h"

namespace {

// The slider's option with its box shrunk to the channel.
QStyleOptionSlider Channel(const QStyleOptionSlider& slider)
{
    QStyleOptionSlider channel = slider;
    const int inset = TrackBarStyle::ChannelInset;
    // For example, a horizontal slider box 200 wide starting at x 0 becomes a channel starting at
    // x 8 and 184 wide; the height is untouched.
    if (slider.orientation == Qt::Horizontal)
        channel.rect.adjust(inset, 0, -inset, 0);
    else
        channel.rect.adjust(0, inset, 0, -inset);
    return channel;
}

}  // namespace

// A call worked out at the designed size: the option's boxes and lettering made that small,
// and the calls the base style makes back to this one left unscaled until it ends.
class DesignedSize {
public:
    DesignedSize(const TrackBarStyle& style, const QStyleOption* option, const QWidget* widget) : style_(style)
    {
        // depth_ is raised even when there is no option, so the destructor's decrement always
        // balances it.
        ++style_.depth_;
        if (!option)
            return;
        option_ = Copy(option);
        // The rect and font metrics are set to the designed size, so the base style measures text
        // as it would at zoom 1.
        option_->rect = style.Unzoomed(option->rect);
        option_->fontMetrics = QFontMetrics(DesignedFont(widget ? widget->font() : QFont(), style.zoom()));
    }
    ~DesignedSize() { --style_.depth_; }
    DesignedSize(const DesignedSize&) = delete;
    DesignedSize& operator=(const DesignedSize&) = delete;

    template <class T = QStyleOption>
    const T* option() const
    {
        // This is null when no option was given, and it is valid only when T matches the type Copy
        // made.
        return static_cast<const T*>(option_.get());
    }

private:
    // A copy of the option's own type, so that nothing of it is cut off; icons shrink too.
    // Shared, since only a shared pointer deletes it as its own type: QStyleOption's
    // destructor is not virtual.
    std::shared_ptr<QStyleOption> Copy(const QStyleOption* o) const
    {
        // Icon sizes are divided by the zoom and truncated: a width of 32 at zoom 1.5 becomes 21.
        const auto icon = [this](QSize s) { return QSize(int(s.width() / style_.zoom()), int(s.height() / style_.zoom())); };
        // The order of these checks matters. Slider, tool button and group box options also pass
        // the QStyleOptionComplex cast, so they must be matched first or their own fields would be
        // sliced off.
        if (const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(o))
            return std::make_shared<QStyleOptionSlider>(*s);
        if (const auto* t = qstyleoption_cast<const QStyleOptionToolButton*>(o)) {
            auto c = std::make_shared<QStyleOptionToolButton>(*t);
            c->iconSize = icon(c->iconSize);
            return c;
        }
        if (const auto* g = qstyleoption_cast<const QStyleOptionGroupBox*>(o))
            return std::make_shared<QStyleOptionGroupBox>(*g);
        if (const auto* c = qstyleoption_cast<const QStyleOptionComplex*>(o))
            return std::make_shared<QStyleOptionComplex>(*c);
        if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(o)) {
            auto c = std::make_shared<QStyleOptionButton>(*b);
            c->iconSize = icon(c->iconSize);
            return c;
        }
        if (const auto* f = qstyleoption_cast<const QStyleOptionFocusRect*>(o))
            return std::make_shared<QStyleOptionFocusRect>(*f);
        if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(o))
            return std::make_shared<QStyleOptionFrame>(*f);
        return std::make_shared<QStyleOption>(*o);
    }

    const TrackBarStyle& style_;
    std::shared_ptr<QStyleOption> option_;
};

QFont DesignedFont(QFont font, double zoom)
{
    // Pixel-sized fonts are rounded and kept at least 1: 18 px at zoom 1.5 becomes 12. Point sizes
    // are divided exactly.
    if (zoom == 1.0)
        return font;
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() / zoom))));
    else
        font.setPointSizeF(font.pointSizeF() / zoom);
    return font;
}

TrackBarStyle::TrackBarStyle(QStyle* base, double zoom) : QProxyStyle(base), zoom_(zoom) {}

QRect TrackBarStyle::Unzoomed(const QRect& r) const
{
    // The left edge is floored and the exclusive right edge is rounded. For example, x 15, width
    // 30 at zoom 1.5 gives x 10, width 20, and Zoomed maps that back to x 15, width 30.
    const int left = int(std::floor(r.left() / zoom_)), top = int(std::floor(r.top() / zoom_));
    return QRect(left, top, int(std::lround((r.right() + 1) / zoom_)) - left, int(std::lround((r.bottom() + 1) / zoom_)) - top);
}

QRect TrackBarStyle::Zoomed(const QRect& r) const
{
    const int left = int(std::lround(r.left() * zoom_)), top = int(std::lround(r.top() * zoom_));
    return QRect(left, top, int(std::lround((r.right() + 1) * zoom_)) - left, int(std::lround((r.bottom() + 1) * zoom_)) - top);
}

int TrackBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int designed = QProxyStyle::pixelMetric(metric, option, widget);
    // Only calls from outside are scaled. A metric the base style asks for while working at the
    // designed size stays designed.
    return Scaling() ? int(std::lround(designed * zoom_)) : designed;
}

QSize TrackBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const
{
    if (!Scaling())
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const DesignedSize designed(*this, option, widget);
    // The given contents size is brought to the designed size, and the result is scaled back with
    // rounding.
    const QSize s = QProxyStyle::sizeFromContents(type, designed.option(), size / zoom_, widget);
    return (QSizeF(s) * zoom_).toSize();
}

QRect TrackBarStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    if (!Scaling())
        return QProxyStyle::subElementRect(element, option, widget);
    const DesignedSize designed(*this, option, widget);
    return Zoomed(QProxyStyle::subElementRect(element, designed.option(), widget), option);
}

QRect TrackBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                    const QWidget* widget) const
{
    // Even at zoom 1, a slider's parts are placed within the inset channel.
    if (!Scaling())
        return ChannelRect(control, option, part, widget);
    const DesignedSize designed(*this, option, widget);
    return Zoomed(ChannelRect(control, designed.option<QStyleOptionComplex>(), part, widget), option);
}

QRect TrackBarStyle::Zoomed(const QRect& r, const QStyleOption* option) const
{
    if (!option)
        return Zoomed(r);
    // An edge the style left where the option's box had it stays exactly there: a frame with
    // no width keeps no margin that rounding would make up.
    const QRect box = option->rect, designed = Unzoomed(box), zoomed = Zoomed(r);
    // An edge the base style left where the designed box had it maps to the real box's edge, not a
    // rounded one. For a box starting at x 15 at zoom 1.5, a returned left of 10 comes back as
    // exactly 15.
    const auto edge = [](int at, int designedAt, int boxAt, int zoomedAt) { return at == designedAt ? boxAt : zoomedAt; };
    return QRect(QPoint(edge(r.left(), designed.left(), box.left(), zoomed.left()),
                        edge(r.top(), designed.top(), box.top(), zoomed.top())),
                 QPoint(edge(r.right(), designed.right(), box.right(), zoomed.right()),
                        edge(r.bottom(), designed.bottom(), box.bottom(), zoomed.bottom())));
}

QStyle::SubControl TrackBarStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                        const QPoint& pos, const QWidget* widget) const
{
    if (!Scaling())
        return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
    const DesignedSize designed(*this, option, widget);
    // The point is floored into designed coordinates: x 44 at zoom 1.5 is tested as 29.
    const QPoint at(int(std::floor(pos.x() / zoom_)), int(std::floor(pos.y() / zoom_)));
    return QProxyStyle::hitTestComplexControl(control, designed.option<QStyleOptionComplex>(), at, widget);
}

template <class Option, class DrawAt>
void TrackBarStyle::Draw(const Option* option, QPainter* painter, const QWidget* widget, const DrawAt& draw) const
{
    if (!Scaling()) {
        draw(option);
        return;
    }
    // designed outlives the draw call, so everything the base style calls back meanwhile runs at
    // depth 1 and draws in designed units on the scaled painter.
    const DesignedSize designed(*this, option, widget);
    // save and restore keep the scale from leaking into the caller's later painting.
    painter->save();
    painter->scale(zoom_, zoom_);
    draw(designed.option<Option>());
    painter->restore();
}

void TrackBarStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    // Only a slider's focus frame is replaced; other focus frames keep the base style's drawing.
    if (element == PE_FrameFocusRect && qobject_cast<const QSlider*>(widget)) {
        Draw(option, painter, widget, [&](const QStyleOption* o) { DrawSliderFocus(o, painter, widget); });
        return;
    }
    Draw(option, painter, widget,
         [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); });
}

QColor FocusFrameColour(const QPalette& palette)
{
    // The alpha bits are masked off, so only the colour itself is compared.
    const auto contrast = [ground = palette.color(QPalette::Window).rgb() & 0xffffff](const QColor& c) {
        return ContrastRatio(c.rgb() & 0xffffff, ground);
    };
    const QColor highlight = palette.color(QPalette::Highlight), lettering = palette.color(QPalette::WindowText);
    // The highlight is kept when it reaches MinFocusContrast, or when it contrasts at least as
    // much as the lettering even if neither reaches it.
    return contrast(highlight) >= MinFocusContrast || contrast(highlight) >= contrast(lettering) ? highlight : lettering;
}

void TrackBarStyle::DrawSliderFocus(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // Where the style draws its own: once the keyboard has moved the focus.
    if (!(option->state & State_KeyboardFocusChange) && !proxy()->styleHint(SH_UnderlineShortcut, option, widget))
        return;
    const QRect r = option->rect;
    const QColor colour = FocusFrameColour(option->palette);
    const int w = FocusFrameWidth;
    // The four sides are strips w thick inside the rect, overlapping at the corners. At a zoom, w
    // is in designed pixels and widens with the painter's scale.
    for (const QRect& side : {QRect(r.left(), r.top(), r.width(), w), QRect(r.left(), r.bottom() + 1 - w, r.width(), w),
                              QRect(r.left(), r.top(), w, r.height()), QRect(r.right() + 1 - w, r.top(), w, r.height())})
        painter->fillRect(side, colour);
}

void TrackBarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    Draw(option, painter, widget, [&](const QStyleOption* o) { QProxyStyle::drawControl(element, o, painter, widget); });
}

void TrackBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    Draw(option, painter, widget, [&](const QStyleOptionComplex* o) { DrawSlider(control, o, painter, widget); });
}

void TrackBarStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                                 const QString& text, QPalette::ColorRole textRole) const
{
    // depth_ 0 means this call is not inside a scaled drawing, so the painter is at the widget's
    // own scale.
    if (zoom_ == 1.0 || depth_ == 0) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    // Within a scaled drawing: the text in the widget's own larger font, unscaled, so that it
    // is lettered as crisply as any label.
    painter->save();
    // The painter's zoom is undone and the rect is zoomed to match, so the text lands where it
    // would have gone, in the larger font.
    painter->scale(1 / zoom_, 1 / zoom_);
    QProxyStyle::drawItemText(painter, Zoomed(rect), flags, palette, enabled, text, textRole);
    painter->restore();
}

QRect TrackBarStyle::ChannelRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                 const QWidget* widget) const
{
    if (control == CC_Slider) {
        // Only CC_Slider with a slider option gets the channel; any other control keeps the base
        // placement.
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const QStyleOptionSlider channel = Channel(*slider);
            return QProxyStyle::subControlRect(control, &channel, part, widget);
        }
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

void TrackBarStyle::DrawSlider(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto* slider = control == CC_Slider ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
    if (!slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Groove and thumb find the channel through subControlRect; the ticks are laid out
    // over the box they are given, so they get the channel's.
    QStyleOptionSlider rest = *slider;
    // The base draws groove and thumb without ticks or focus. The ticks follow with the channel
    // box, and focus comes last.
    rest.subControls &= ~SC_SliderTickmarks;
    rest.state &= ~State_HasFocus;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    if (slider->subControls & SC_SliderTickmarks) {
        QStyleOptionSlider ticks = Channel(*slider);
        ticks.subControls = SC_SliderTickmarks;
        ticks.state &= ~State_HasFocus;
        QProxyStyle::drawComplexControl(control, &ticks, painter, widget);
    }
    // The focus frame last, over the thumb, so that nothing breaks it.
    if (slider->state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Only the shared QStyleOption part is copied; the rect is set below.
        focus.QStyleOption::operator=(*slider);
        // During a zoomed drawing depth_ is above zero, so this returns designed coordinates,
        // matching the scaled painter.
        focus.rect = subElementRect(SE_SliderFocusRect, slider, widget);
        // Going through proxy() reaches this style's drawPrimitive, so the frame is drawn by
        // DrawSliderFocus.
        proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}
