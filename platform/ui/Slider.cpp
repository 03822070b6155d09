/*
 * Holds a value within a range and shows it through the anchors of a fill rectangle. SetValue
 * clamps, rounds if asked, stores and then calls UpdateFill, which turns the value into a
 * fraction. The range and direction are plain fields, so a change to them reaches the fill only at
 * the next SetValue.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiRect.h"

void Slider::Describe(FieldTable<Slider>& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("value", &Slider::_value);
}

void Slider::OnCreate() {
    SetValue(_value);
}

void Slider::SetValue(float value) {
    // The range may run backwards, but std::clamp needs its bounds in order.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers)
        value = std::round(value);
    _value = value;
    UpdateFill();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue)
        return 0.0f;
    // A backwards range works too: from 10 down to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * fraction);
}

void Slider::UpdateFill() {
    UiRect* fill = fillRect.get();
    if (!fill)
        return;
    float n = normalizedValue();
    switch (direction) {
        case SliderDirection::LeftToRight:
            fill->SetAnchors({0.0f, 0.0f}, {n, 1.0f});
            break;
        case SliderDirection::RightToLeft:
            // With n at 0.25 the fill spans 0.75 to 1 of its parent's width.
            fill->SetAnchors({1.0f - n, 0.0f}, {1.0f, 1.0f});
            break;
        case SliderDirection::BottomToTop:
            fill->SetAnchors({0.0f, 0.0f}, {1.0f, n});
            break;
        case SliderDirection::TopToBottom:
            fill->SetAnchors({0.0f, 1.0f - n}, {1.0f, 1.0f});
            break;
    }
}
