#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "math/SimRotation.h"
#include "platform/tween/Tween.h"
#include "platform/util/Color.h"

// Interpolation between two values of a tweenable type; `t` may leave 0..1 (overshooting eases).
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
template <int N>
glm::vec<N, float> TweenLerp(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float t) {
    return a + (b - a) * t;
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float t) {
    return SimMath::Slerp(a, b, t);
}

// A tween of one value, read through a getter and written through a setter. The getter is called once,
// when the tween starts (after its delay), to read the start value, unless a start was given with From;
// the setter is called on every step with the eased value between start and end.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {
        _duration = duration > 0.0f ? duration : 0.0;
    }

    // Starts from `start` instead of the value found when the tween begins, and shows it at once.
    void From(T start) {
        _start = start;
        _hasStart = true;
        if (!targetLost())
            _setter(start);
    }

protected:
    void Begin() override {
        if (!_hasStart) {
            _start = _getter();
            _hasStart = true;
        }
    }
    void Render(std::int64_t loop, double fraction) override {
        if (_loopType == LoopType::Yoyo && loop % 2 == 1)
            fraction = 1.0 - fraction;
        _setter(TweenLerp(_start, _end, EaseValue(_ease, static_cast<float>(fraction))));
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end;
    bool _hasStart = false;
};
