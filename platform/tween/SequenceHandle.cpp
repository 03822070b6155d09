/*
 * Builds a sequence through a weak handle: each call locks the sequence and the tween to add,
 * throws if either has ended, forwards to Sequence and returns the handle for chaining.
 */
#include "platform/tween/SequenceHandle.h"

#include <stdexcept>

std::shared_ptr<Sequence> SequenceHandle::sequence() const {
    auto t = tween().lock();
    if (!t || !t->active())
        throw std::logic_error("SequenceHandle: the sequence has ended");
    // The cast holds because a handle can only be constructed from a Sequence; an empty one has
    // already thrown above.
    return std::static_pointer_cast<Sequence>(t);
}

std::shared_ptr<Tween> SequenceHandle::Member(const TweenHandle& tween) {
    auto t = tween.tween().lock();
    if (!t || !t->active())
        throw std::logic_error("SequenceHandle: the tween to add has ended");
    return t;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    sequence()->Append(Member(tween));
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    sequence()->Join(Member(tween));
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float seconds, const TweenHandle& tween) {
    sequence()->Insert(seconds, Member(tween));
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    sequence()->AppendInterval(seconds);
    return *this;
}
