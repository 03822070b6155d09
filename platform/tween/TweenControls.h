#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Referent.h"
#include "platform/tween/Tween.h"

// What every tween handle offers: chained settings and control of the tween it names. A handle is weak:
// once its tween has ended (finished, killed, or its target destroyed) every setting and control is
// ignored and the queries read as ended, so a handle may be kept as long as one likes.
template <class Self>
class TweenControls {
public:
    TweenControls() = default;
    explicit TweenControls(std::weak_ptr<Tween> tween) : _tween(std::move(tween)) {}

    // The easing curve; tweens start with the game's default one, sequences with Linear.
    Self& SetEase(Ease ease) {
        return Apply([&](Tween& t) { t.SetEase(ease); });
    }
    // Seconds to wait before the first play; a sequence counts its members' delays as part of its time.
    Self& SetDelay(float seconds) {
        return Apply([&](Tween& t) { t.SetDelay(seconds); });
    }
    // `count` plays, -1 for endless, each restarting or reversing the previous one.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Apply([&](Tween& t) { t.SetLoops(count, type); });
    }
    // The string id that the runner's Kill, Complete and Rewind by id find.
    Self& SetId(std::string id) {
        return Apply([&](Tween& t) { t.SetId(std::move(id)); });
    }
    // Binds the tween to an object or component: it ends quietly once that target is destroyed.
    Self& SetTarget(Referent& target) {
        return Apply([&](Tween& t) { t.SetTarget(target); });
    }
    // Called after every step that shows a new state.
    Self& OnUpdate(std::function<void()> callback) {
        return Apply([&](Tween& t) { t.OnUpdate(std::move(callback)); });
    }
    // Called once the tween reaches its end (each time, for a member of a looping sequence).
    Self& OnComplete(std::function<void()> callback) {
        return Apply([&](Tween& t) { t.OnComplete(std::move(callback)); });
    }

    // The tween is still running.
    bool IsActive() const {
        auto t = _tween.lock();
        return t && t->active();
    }
    // The part played so far, 0 to 1, of all loops or of the current one; 1 once the tween has ended.
    float ElapsedPercentage(bool includeLoops = true) const {
        auto t = _tween.lock();
        return t && t->active() ? t->ElapsedPercentage(includeLoops) : 1.0f;
    }
    // Ends the tween where it is, or at its end with its callbacks when `complete` is set.
    void Kill(bool complete = false) const {
        if (auto t = _tween.lock()) {
            if (complete) {
                t->Complete();
            } else {
                t->Kill();
            }
        }
    }
    // Jumps to the end, shows it and calls back.
    void Complete() const { Kill(true); }
    // Back to the start (delay included), showing the start state; the tween then plays on from there.
    void Rewind() const {
        if (auto t = _tween.lock())
            t->Rewind();
    }

    const std::weak_ptr<Tween>& tween() const { return _tween; }

private:
    template <class F>
    Self& Apply(F&& change) {
        if (auto t = _tween.lock(); t && t->active())
            change(*t);
        return static_cast<Self&>(*this);
    }

    std::weak_ptr<Tween> _tween;
};
