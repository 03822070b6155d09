#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/RigPose.h"

// A clip computed rather than stored: a function from the phase of the clip (0 to 1) to a rig pose, with
// a length, a looping flag and the events placed along it.
class ProceduralClip {
public:
    using Sampler = void (*)(float phase, RigPose& pose);

    // A clip of `length` seconds (a length that is not positive counts as 1) posed by `sampler`, which moves
    // the rig root only when `movesRoot` says so.
    ProceduralClip(std::string name, float length, bool loop, Sampler sampler,
                   std::vector<AnimationEvent> events = {}, bool movesRoot = false);

    // The clip's name, as states and templates name it.
    const std::string& name() const { return _name; }
    // Seconds of one play.
    float length() const { return _length; }
    // Whether playback wraps round at the end rather than holding the last pose.
    bool loop() const { return _loop; }
    // Whether the clip turns or shifts the rig root itself (a coin's spin), not only parts below it.
    bool movesRoot() const { return _movesRoot; }
    // The events along the clip, in the order of their times.
    const std::vector<AnimationEvent>& events() const { return _events; }

    // The pose at `normalizedTime` plays into the clip: wrapped for a looping clip, held at the end for
    // one that plays once. Throws std::logic_error when the sampler moves the root of a clip that said it
    // does not.
    RigPose Sample(float normalizedTime) const;
    // Hands `handle` every event passed when playback moves from `fromNormalized` (not included) to
    // `toNormalized` (included), counting each loop of a looping clip.
    template <class F>
    void ForEachEventPassed(float fromNormalized, float toNormalized, F&& handle) const;

private:
    std::string _name;
    float _length;
    bool _loop;
    Sampler _sampler;
    std::vector<AnimationEvent> _events;
    bool _movesRoot;
};

template <class F>
void ProceduralClip::ForEachEventPassed(float fromNormalized, float toNormalized, F&& handle) const {
    if (_events.empty() || toNormalized <= fromNormalized)
        return;
    if (!_loop) {
        for (const AnimationEvent& e : _events) {
            if (e.normalizedTime > fromNormalized && e.normalizedTime <= toNormalized)
                handle(e);
        }
        return;
    }
    // a frame longer than several loops raises each loop's events; a bound keeps a stall from flooding
    constexpr int maxLoops = 4;
    int first = static_cast<int>(std::floor(fromNormalized));
    int last = std::min(static_cast<int>(std::floor(toNormalized)), first + maxLoops);
    for (int loop = first; loop <= last; ++loop) {
        for (const AnimationEvent& e : _events) {
            float at = static_cast<float>(loop) + e.normalizedTime;
            if (at > fromNormalized && at <= toNormalized)
                handle(e);
        }
    }
}
