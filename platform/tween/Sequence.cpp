/*
 * Lays tweens out on one inner timeline and plays them by moving along it. Append, Join and Insert
 * differ only in the start time they hand to Place, which checks the tween, claims it and
 * stretches the duration. When played, Goto of the base class calls Render, which turns a play and
 * fraction into an inner time, and Move carries the members there.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <stdexcept>

void Sequence::Append(std::shared_ptr<Tween> tween) {
    Place(_duration, std::move(tween));
}

void Sequence::Join(std::shared_ptr<Tween> tween) {
    // An interval does not change the last start, so a tween joined after one still starts beside
    // the last placed tween.
    Place(_lastStart, std::move(tween));
}

void Sequence::Insert(double seconds, std::shared_ptr<Tween> tween) {
    Place(std::max(0.0, seconds), std::move(tween));
}

void Sequence::AppendInterval(double seconds) {
    if (position() > 0.0 || _begun)
        throw std::logic_error("Sequence: cannot add to a sequence that has started");
    _duration += std::max(0.0, seconds);
}

void Sequence::Place(double start, std::shared_ptr<Tween> tween) {
    if (!tween || tween.get() == this)
        throw std::logic_error("Sequence: nothing to add");
    if (position() > 0.0 || _begun)
        throw std::logic_error("Sequence: cannot add to a sequence that has started");
    if (tween->_ended || tween->nested())
        throw std::logic_error("Sequence: the tween has ended or belongs to another sequence");
    // A tween still waiting in its delay has not begun but has a position, so both are checked.
    if (tween->_begun || tween->position() > 0.0)
        throw std::logic_error("Sequence: the tween has already started playing");
    if (tween->_loops < 0 && tween->_duration > 0.0)
        throw std::logic_error("Sequence: an endless tween cannot be part of a sequence");
    // From here on the tween's own Kill, Complete and Rewind do nothing, and reaching its end does
    // not end it.
    tween->_parent = this;
    // A tween of 1 s inserted at 0.5 into a 2 s sequence leaves it at 2 s.
    _duration = std::max(_duration, start + tween->fullDuration());
    _lastStart = start;
    _entries.push_back({std::move(tween), start});
}

void Sequence::Render(std::int64_t loop, double fraction) {
    auto inner = [this](std::int64_t l, double f) {
        // Odd plays run backwards: in a linear 2 s sequence, a quarter into play 1 is inner time
        // 1.5.
        if (_loopType == LoopType::Yoyo && l % 2 == 1)
            f = 1.0 - f;
        return _duration * std::clamp(static_cast<double>(EaseValue(_ease, static_cast<float>(f))), 0.0, 1.0);
    };
    double to = inner(loop, fraction);
    if (loop > _loop) {
        // finish the play we were in, then jump to the start of the new one; plays skipped over in
        // between would leave nothing that the jump does not replace
        double playEnd = inner(_loop, 1.0);
        Move(_inner, playEnd);
        Move(playEnd, inner(loop, 0.0));
        _inner = inner(loop, 0.0);
    }
    Move(_inner, to);
    _inner = to;
    _loop = loop;
}

void Sequence::Move(double from, double to) {
    if (to >= from) {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            Tween& tween = *_entries[i].tween;
            double start = _entries[i].start;
            // a hair before a member's start counts as reaching it, as on any tween's own timeline
            if (to + timeTolerance < start + tween.delay() || tween.targetLost())
                continue;
            double local = std::min(to - start, tween.fullDuration());
            // Members already at their place are not rendered again; one at position 0 that has
            // not begun still needs its first step.
            if (local != tween.position() || !tween._begun)
                tween.Goto(local);
        }
    } else {
        for (std::size_t i = _entries.size(); i-- > 0;) {
            Tween& tween = *_entries[i].tween;
            // A member that has not begun has shown nothing, so there is nothing to take back.
            if (!tween._begun || tween.targetLost())
                continue;
            double local = std::clamp(to - _entries[i].start, 0.0, tween.fullDuration());
            if (local != tween.position())
                tween.Goto(local);
        }
    }
}
