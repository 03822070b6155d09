/*
 * Builds a clip around a plain sampler function, keeping its events sorted by time, and turns a
 * playback position into a pose by reducing it to a phase and running the sampler on a fresh pose.
 */
#include "platform/anim/ProceduralClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

ProceduralClip::ProceduralClip(std::string name, float length, bool loop, Sampler sampler,
                               std::vector<AnimationEvent> events, bool movesRoot)
    : _name(std::move(name)),
      _length(length > 0.0f ? length : 1.0f),
      _loop(loop),
      _sampler(sampler),
      _events(std::move(events)),
      _movesRoot(movesRoot) {
    // stable: events at one time are raised in the order given, on every standard library
    std::stable_sort(_events.begin(), _events.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
        return a.normalizedTime < b.normalizedTime;
    });
}

RigPose ProceduralClip::Sample(float normalizedTime) const {
    // At 2.25 plays a looping clip gives 0.25 and a single-play one holds 1; at exactly 1 the loop
    // is back at 0.
    float phase =
        _loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    RigPose pose;
    _sampler(phase, pose);
    // Tested on the sampled pose, so a wrong flag shows up only once the clip is sampled.
    if (pose.Moves(RigPart::Root) && !_movesRoot)
        throw std::logic_error("ProceduralClip: \"" + _name + "\" moves the rig root but does not say so");
    return pose;
}
