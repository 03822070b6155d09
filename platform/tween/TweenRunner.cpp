/*
 * Owns the tweens in two lists and steps them once per Advance. New ones join the main list, or
 * the pending list while Advance is walking the main one, and are merged when the walk is over.
 * Kill, Rewind and their target versions go through ForEach, which covers both lists. An ended
 * tween stays in its list, inactive, until an Advance sweeps it out, so every walk here checks
 * active() and skips nested tweens.
 */
#include "platform/tween/TweenRunner.h"

#include <cmath>

TweenRunner::~TweenRunner() = default;

void TweenRunner::Add(std::shared_ptr<Tween> tween) {
    tween->_bornFrame = _clock.frameCount;
    (_advancing ? _pending : _tweens).push_back(std::move(tween));
}

template <class Match, class Action>
void TweenRunner::ForEach(Match&& match, Action&& action) {
    // callbacks may add tweens to either list; those added now are not visited
    for (auto* list : {&_tweens, &_pending}) {
        // The count is taken before any action runs, and indexing survives a reallocation caused
        // by a callback's Add.
        std::size_t count = list->size();
        for (std::size_t i = 0; i < count; ++i) {
            // A copy of the pointer, so the tween stays valid while its action runs even if the
            // list's storage moves.
            std::shared_ptr<Tween> tween = (*list)[i];
            if (tween->active() && !tween->nested() && match(*tween))
                action(*tween);
        }
    }
}

ValueTweenHandle<float> TweenRunner::Fade(std::function<Color()> getter, std::function<void(Color)> setter,
                                          float alpha, float duration) {
    return To<float>([getter] { return getter().a; },
                     [getter, setter](float a) {
                         Color c = getter();
                         c.a = a;
                         setter(c);
                     },
                     alpha, duration);
}

TweenHandle TweenRunner::Count(int from, int to, float duration, std::function<void(int)> onValue) {
    // Rounds to the nearest, halves away from zero, so 2.5 gives 3. Steps at 1.2 and 1.4 both hand
    // over 1: the listener can get the same number repeatedly.
    return To<float>([from] { return static_cast<float>(from); },
                     [onValue = std::move(onValue)](float v) { onValue(static_cast<int>(std::lround(v))); },
                     static_cast<float>(to), duration);
}

SequenceHandle TweenRunner::Sequence() {
    // The leading :: is needed because the plain name finds this method first.
    auto sequence = std::make_shared<::Sequence>();
    Add(sequence);
    return SequenceHandle(sequence);
}

void TweenRunner::Kill(std::string_view id, bool complete) {
    ForEach([id](const Tween& t) { return t.id() == id; },
            [complete](Tween& t) { complete ? t.Complete() : t.Kill(); });
}

void TweenRunner::Rewind(std::string_view id) {
    ForEach([id](const Tween& t) { return t.id() == id; }, [](Tween& t) { t.Rewind(); });
}

void TweenRunner::KillTweensOf(const Referent& target, bool complete) {
    ForEach([&target](const Tween& t) { return t.hasTarget() && t.target() == &target; },
            [complete](Tween& t) { complete ? t.Complete() : t.Kill(); });
}

void TweenRunner::RewindTweensOf(const Referent& target) {
    ForEach([&target](const Tween& t) { return t.hasTarget() && t.target() == &target; },
            [](Tween& t) { t.Rewind(); });
}

void TweenRunner::KillAll() {
    ForEach([](const Tween&) { return true; }, [](Tween& t) { t.Kill(); });
}

void TweenRunner::Advance(float seconds) {
    // Clears the flag when the block is left, also by an exception, so later additions go to the
    // main list again.
    struct Pass {
        bool& flag;
        explicit Pass(bool& f) : flag(f) { flag = true; }
        ~Pass() { flag = false; }
    };
    {
        Pass pass(_advancing);
        for (std::size_t i = 0; i < _tweens.size(); ++i) {
            Tween& tween = *_tweens[i];
            if (!tween.active() || tween.nested())
                continue;
            if (tween.targetLost()) {
                // Set directly, so the getter and setter are not called for the lost target.
                tween._ended = true;
                continue;
            }
            // a tween made in this frame starts at its start; from the next frame on it moves with the clock
            double step = tween._bornFrame == _clock.frameCount ? 0.0 : seconds;
            // A zero step still calls Goto, which lets a tween made in this frame show its start.
            tween.Goto(tween.position() + step);
        }
    }
    // Nested tweens are dropped here too, which ends the runner's share in owning them.
    std::erase_if(_tweens, [](const auto& t) { return !t->active() || t->nested(); });
    for (auto& tween : _pending) {
        // A pending tween that was ended or nested during the walk is not carried over.
        if (tween->active() && !tween->nested())
            _tweens.push_back(std::move(tween));
    }
    _pending.clear();
}

std::size_t TweenRunner::activeCount() const {
    std::size_t count = 0;
    for (const auto* list : {&_tweens, &_pending}) {
        for (const auto& tween : *list) {
            if (tween->active() && !tween->nested())
                ++count;
        }
    }
    return count;
}
