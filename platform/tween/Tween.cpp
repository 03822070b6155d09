/*
 * Keeps a tween's position and turns it into what is shown. Complete and Rewind are jumps made
 * through Goto, which clamps the position, calls Begin once after the delay, works out the play
 * and fraction for Render, and then runs the callbacks.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

void Tween::SetLoops(int count, LoopType type) {
    _loops = count < 0 ? -1 : std::max(count, 1);
    _loopType = type;
}

void Tween::SetTarget(Referent& target) {
    _target = Ref<Referent>(target);
    _hasTarget = true;
}

double Tween::fullDuration() const {
    // Tested before the loops, so an endless setting on a tween of no duration still gives a
    // finite length.
    if (_duration <= 0.0)
        return _delay;
    if (_loops < 0)
        return std::numeric_limits<double>::infinity();
    return _delay + _duration * _loops;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    double played = std::max(0.0, _position - _delay);
    // With no delay, position 0 is already the full length, so only having begun tells played from
    // unplayed.
    if (_duration <= 0.0)
        return _position >= fullDuration() && _begun ? 1.0f : 0.0f;
    if (includeLoops && _loops > 0)
        return static_cast<float>(std::min(1.0, played / (_duration * _loops)));
    if (_position >= fullDuration())
        return 1.0f;
    double loopTime = std::fmod(played, _duration);
    return static_cast<float>(loopTime / _duration);
}

bool Tween::active() const {
    // A member also stops being active when a sequence around it has ended.
    for (const Tween* t = this; t; t = t->_parent) {
        if (t->_ended)
            return false;
    }
    return true;
}

void Tween::Kill() {
    if (!nested())
        _ended = true;
}

void Tween::Complete() {
    // a callback of the completing step may ask again
    if (nested() || _ended || _completing)
        return;
    if (targetLost()) {
        _ended = true;
        return;
    }
    // Completing an endless tween means finishing the play it is in as if it were the only one.
    if (_loops < 0)
        _loops = 1;
    _completing = true;
    Goto(fullDuration());
    _completing = false;
}

void Tween::Rewind() {
    if (nested() || _ended)
        return;
    Goto(0.0);
    _completeCalled = false;
}

void Tween::Goto(double target) {
    if (targetLost())
        return;
    double full = fullDuration();
    // Landing just short of the end counts as the end, so rounding cannot cost an extra frame.
    if (target + timeTolerance >= full)
        target = full;
    target = std::clamp(target, 0.0, full);
    double previous = _position;
    _position = target;
    if (target < full)
        _completeCalled = false;

    // inside the delay: only a tween that has shown something goes back to its start state
    if (target + timeTolerance < _delay) {
        if (_begun && previous >= _delay)
            Render(0, 0.0);
        return;
    }
    if (!_begun) {
        _begun = true;
        Begin();
    }

    // which play, and how far into it
    std::int64_t loop = 0;
    double fraction = 1.0;
    if (_duration > 0.0) {
        if (target >= full) {
            // The end belongs to the last play at fraction 1: three loops finish as play 2, not as
            // the start of play 3.
            loop = _loops - 1;
        } else {
            double played = std::max(0.0, target - _delay) / _duration;
            // The tolerance can round up into the next play, which would make the fraction
            // slightly negative; the line below holds it at 0.
            loop = static_cast<std::int64_t>(std::floor(played + timeTolerance / _duration));
            fraction = std::max(0.0, played - static_cast<double>(loop));
        }
    }
    Render(loop, fraction);
    if (_onUpdate && active())
        _onUpdate();

    // The update callback may have killed the tween, so active is asked again.
    if (target >= full && !_completeCalled && active()) {
        // Set before the callback runs, so a Goto made from inside it cannot complete the tween
        // twice.
        _completeCalled = true;
        if (!nested())
            _ended = true;
        if (_onComplete)
            _onComplete();
    }
}
