#pragma once

#include "platform/tween/TweenControls.h"
#include "platform/tween/ValueTween.h"

// A weak handle to a tween of one value of type T: everything a TweenHandle offers, and a start value.
template <class T>
class ValueTweenHandle : public TweenControls<ValueTweenHandle<T>> {
public:
    ValueTweenHandle() = default;
    explicit ValueTweenHandle(std::weak_ptr<ValueTween<T>> tween)
        : TweenControls<ValueTweenHandle<T>>(tween) {}

    // Starts from `start` (shown at once) instead of the value the tween finds when it begins.
    ValueTweenHandle& From(T start) {
        if (auto t = this->tween().lock(); t && t->active())
            static_cast<ValueTween<T>&>(*t).From(start);
        return *this;
    }
};
