#pragma once

#include "platform/scene/Ref.h"
#include "platform/tween/TweenRunner.h"
#include "platform/util/Color.h"

// Colour and alpha tweens of anything that shows a colour through a public `color` field (text labels,
// images, sprites), bound to it so that they end quietly when it is destroyed.
template <class Widget>
ValueTweenHandle<Color> TweenColor(TweenRunner& tweens, Widget& widget, Color color, float duration) {
    Ref<Widget> target = widget;
    auto handle = tweens.To<Color>([target] { return target->color; }, [target](Color c) { target->color = c; },
                                   color, duration);
    handle.SetTarget(widget);
    return handle;
}

template <class Widget>
ValueTweenHandle<float> TweenAlpha(TweenRunner& tweens, Widget& widget, float alpha, float duration) {
    Ref<Widget> target = widget;
    auto handle = tweens.Fade([target] { return target->color; }, [target](Color c) { target->color = c; }, alpha,
                              duration);
    handle.SetTarget(widget);
    return handle;
}
