#pragma once

#include "platform/scene/Ref.h"
#include "platform/tween/TweenRunner.h"
#include "platform/util/Color.h"

// Colour and alpha tweens of anything that shows a colour through a public `color` field (text labels,
// images, sprites), bound to it so that they end quietly when it is destroyed.
template <class Widget>
ValueTweenHandle<Color> TweenColor(TweenRunner& tweens, Widget& widget, Color color, float duration) {
    Ref<Widget> target = widget;
    auto handle = tweens.To<Color>([target] { return target->color; },
                                   [target](Color c) { target->color = c; }, color, duration);
    handle.SetTarget(widget);
    return handle;
}

// The colour of a renderer's own material ("_Color"), bound to the renderer.
template <class Renderer>
ValueTweenHandle<Color> TweenMaterialColor(TweenRunner& tweens, Renderer& renderer, Color color,
                                           float duration) {
    Ref<Renderer> target = renderer;
    auto handle =
        tweens.To<Color>([target] { return target->material().color(); },
                         [target](Color c) { target->material().SetColor("_Color", c); }, color, duration);
    handle.SetTarget(renderer);
    return handle;
}

template <class Widget>
ValueTweenHandle<float> TweenAlpha(TweenRunner& tweens, Widget& widget, float alpha, float duration) {
    Ref<Widget> target = widget;
    auto handle = tweens.Fade([target] { return target->color; }, [target](Color c) { target->color = c; },
                              alpha, duration);
    handle.SetTarget(widget);
    return handle;
}
