#pragma once

#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

// Tweens laid out on one timeline and played as one: appended one after another, joined to run beside
// the last appended one, or inserted at a given time, with empty intervals between them. The sequence
// loops, eases (linear unless told otherwise), completes and rewinds as a whole. Its tweens are fixed
// once it has started; each must be fully set up (delay, loops, ease) before it is added, since its
// length decides the layout.
class Sequence : public Tween {
public:
    Sequence() { _ease = Ease::Linear; }

    // Places `tween` at the current end of the sequence.
    void Append(std::shared_ptr<Tween> tween);
    // Places `tween` at the start time of the tween appended or inserted last.
    void Join(std::shared_ptr<Tween> tween);
    // Places `tween` at `seconds` from the sequence's start.
    void Insert(double seconds, std::shared_ptr<Tween> tween);
    // Adds `seconds` of nothing at the end.
    void AppendInterval(double seconds);

protected:
    void Render(std::int64_t loop, double fraction) override;

private:
    struct Entry {
        std::shared_ptr<Tween> tween;
        double start;
    };

    void Place(double start, std::shared_ptr<Tween> tween);
    // Moves the inner timeline from `from` to `to`, updating every tween whose span the move touches:
    // in timeline order going forward, in reverse order going back, so the earliest tween of a property
    // has the last word at the start and the latest at the end.
    void Move(double from, double to);

    std::vector<Entry> _entries;
    double _lastStart = 0.0;
    double _inner = 0.0;  // position on the inner timeline of one play
    std::int64_t _loop = 0;
};
