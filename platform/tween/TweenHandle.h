#pragma once

#include "platform/tween/TweenControls.h"

// A weak handle to any tween or sequence: settings, control and queries (see TweenControls). Every
// typed handle converts to it, so code can keep tweens of any kind in one field.
class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : TweenControls(std::move(tween)) {}
    template <class Other>
    TweenHandle(const TweenControls<Other>& other) : TweenControls(other.tween()) {}
};
