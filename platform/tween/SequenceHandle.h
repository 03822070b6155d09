#pragma once

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenControls.h"
#include "platform/tween/TweenHandle.h"

// A weak handle to a sequence: everything a TweenHandle offers, and the building of its timeline. A
// tween given to a sequence leaves the runner and plays only as part of it; adding to a sequence that
// has started, or adding a tween that has started, ended or is endless, is a programmer's mistake and
// throws std::logic_error.
class SequenceHandle : public TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<Sequence> sequence) : TweenControls(sequence) {}

    // Places the tween at the current end of the sequence.
    SequenceHandle& Append(const TweenHandle& tween);
    // Places the tween beside the one appended or inserted last, starting with it.
    SequenceHandle& Join(const TweenHandle& tween);
    // Places the tween `seconds` after the sequence's start.
    SequenceHandle& Insert(float seconds, const TweenHandle& tween);
    // Adds `seconds` of nothing at the end.
    SequenceHandle& AppendInterval(float seconds);

private:
    std::shared_ptr<Sequence> sequence() const;
    static std::shared_ptr<Tween> Member(const TweenHandle& tween);
};
