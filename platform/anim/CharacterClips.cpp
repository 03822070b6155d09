#include "platform/anim/CharacterClips.h"

#include <cmath>
#include <numbers>
#include <string>
#include "math/SimMath.h"

// Angles are degrees. A limb hanging down swings forward with a negative turn about x and outward with a
// turn about z towards its own side (negative for the left, positive for the right); the torso and the
// head lean forward with a positive turn about x.

namespace {
constexpr float tau = 2.0f * std::numbers::pi_v<float>;

// Rises from 0 to 1 over the first `peak` of the clip and falls back by the end.
float Jolt(float phase, float peak) {
    float rise = phase < peak ? phase / peak : 1.0f - (phase - peak) / (1.0f - peak);
    return SimMath::Sin(rise * std::numbers::pi_v<float> / 2.0f);
}

void Idle(float phase, RigPose& pose) {
    float s = SimMath::Sin(tau * phase);
    pose.Shift(RigPart::Hips, {0.0f, 0.015f * s, 0.0f});
    pose.Turn(RigPart::Body, {2.0f + 1.5f * s, 0.0f, 0.0f});
    pose.Turn(RigPart::Head, {-1.5f * s, 0.0f, 0.0f});
    pose.Turn(RigPart::ArmL, {2.0f * s, 0.0f, -6.0f - 2.0f * s});
    pose.Turn(RigPart::ArmR, {-2.0f * s, 0.0f, 6.0f + 2.0f * s});
    pose.Turn(RigPart::LegL, {0.0f, 0.0f, 0.0f});
    pose.Turn(RigPart::LegR, {0.0f, 0.0f, 0.0f});
}

// The legs, hips and torso of both runs: the left leg is furthest forward a quarter into the clip, the
// right three quarters in, and the body is lowest at those strikes.
void RunLegs(float phase, RigPose& pose, float lean) {
    float w = SimMath::Sin(tau * phase);
    pose.Turn(RigPart::LegL, {-40.0f * w, 0.0f, 0.0f});
    pose.Turn(RigPart::LegR, {40.0f * w, 0.0f, 0.0f});
    pose.Shift(RigPart::Hips, {0.0f, 0.02f - 0.06f * std::abs(w), 0.0f});
    pose.Turn(RigPart::Hips, {0.0f, 8.0f * w, 0.0f});
    pose.Turn(RigPart::Body, {lean, -10.0f * w, 0.0f});
    pose.Turn(RigPart::Head, {-lean * 0.5f, 2.0f * w, 0.0f});
}

void RunWithoutBomb(float phase, RigPose& pose) {
    RunLegs(phase, pose, 12.0f);
    float w = SimMath::Sin(tau * phase);
    pose.Turn(RigPart::ArmL, {45.0f * w, 0.0f, -8.0f});
    pose.Turn(RigPart::ArmR, {-45.0f * w, 0.0f, 8.0f});
}

void RunWithBomb(float phase, RigPose& pose) {
    RunLegs(phase, pose, 6.0f);
    float w = SimMath::Sin(tau * phase);
    // both hands up and together over the head, bouncing a little with the stride
    pose.Turn(RigPart::ArmL, {-165.0f + 4.0f * w, 0.0f, 12.0f});
    pose.Turn(RigPart::ArmR, {-165.0f - 4.0f * w, 0.0f, -12.0f});
}

void Dance1(float phase, RigPose& pose) {
    float s = SimMath::Sin(tau * phase);
    float bounce = std::abs(SimMath::Sin(tau * phase));
    pose.Shift(RigPart::Hips, {0.0f, 0.05f * bounce, 0.0f});
    pose.Turn(RigPart::Hips, {0.0f, 0.0f, 10.0f * s});
    pose.Turn(RigPart::Body, {0.0f, 0.0f, -6.0f * s});
    pose.Turn(RigPart::Head, {0.0f, 0.0f, 8.0f * s});
    // both arms up, waving from side to side
    pose.Turn(RigPart::ArmL, {-160.0f, 0.0f, 25.0f * s});
    pose.Turn(RigPart::ArmR, {-160.0f, 0.0f, 25.0f * s});
    pose.Turn(RigPart::LegL, {0.0f, 0.0f, -10.0f * s});
    pose.Turn(RigPart::LegR, {0.0f, 0.0f, -10.0f * s});
}

void Dance2(float phase, RigPose& pose) {
    float s = SimMath::Sin(tau * phase);
    float pump = SimMath::Sin(2.0f * tau * phase);
    pose.Shift(RigPart::Hips, {0.0f, 0.03f * std::abs(pump), 0.0f});
    pose.Turn(RigPart::Hips, {0.0f, 25.0f * s, 0.0f});
    pose.Turn(RigPart::Body, {0.0f, -20.0f * s, 0.0f});
    pose.Turn(RigPart::Head, {0.0f, -10.0f * s, 0.0f});
    // arms out to the sides, pumping up and down, knees lifting in turn
    pose.Turn(RigPart::ArmL, {30.0f * pump, 0.0f, -80.0f});
    pose.Turn(RigPart::ArmR, {-30.0f * pump, 0.0f, 80.0f});
    pose.Turn(RigPart::LegL, {-35.0f * std::max(0.0f, s), 0.0f, 0.0f});
    pose.Turn(RigPart::LegR, {-35.0f * std::max(0.0f, -s), 0.0f, 0.0f});
}

void Dance3(float phase, RigPose& pose) {
    // jumping jacks: out and up at the middle of the clip, together at its ends
    float j = (1.0f - SimMath::Cos(tau * phase)) / 2.0f;
    pose.Shift(RigPart::Hips, {0.0f, 0.12f * j, 0.0f});
    pose.Turn(RigPart::Head, {-5.0f * j, 0.0f, 0.0f});
    pose.Turn(RigPart::Body, {0.0f, 0.0f, 0.0f});
    pose.Turn(RigPart::ArmL, {0.0f, 0.0f, -15.0f - 150.0f * j});
    pose.Turn(RigPart::ArmR, {0.0f, 0.0f, 15.0f + 150.0f * j});
    pose.Turn(RigPart::LegL, {0.0f, 0.0f, -3.0f - 15.0f * j});
    pose.Turn(RigPart::LegR, {0.0f, 0.0f, 3.0f + 15.0f * j});
}

void Hit(float phase, RigPose& pose) {
    float a = Jolt(phase, 0.3f);
    pose.Shift(RigPart::Hips, {0.0f, -0.03f * a, 0.05f * a});
    pose.Turn(RigPart::Body, {18.0f * a, -20.0f * a, 0.0f});
    pose.Turn(RigPart::Head, {-8.0f * a, 10.0f * a, 0.0f});
    pose.Turn(RigPart::ArmL, {-40.0f * a, 0.0f, -10.0f});
    pose.Turn(RigPart::ArmR, {-95.0f * a, 0.0f, 10.0f - 10.0f * a});
    pose.Turn(RigPart::LegL, {-15.0f * a, 0.0f, 0.0f});
    pose.Turn(RigPart::LegR, {10.0f * a, 0.0f, 0.0f});
}

void GetHit(float phase, RigPose& pose) {
    float a = Jolt(phase, 0.25f);
    pose.Shift(RigPart::Hips, {0.0f, 0.0f, -0.08f * a});
    pose.Turn(RigPart::Body, {-25.0f * a, 0.0f, 5.0f * a});
    pose.Turn(RigPart::Head, {-15.0f * a, 0.0f, 0.0f});
    pose.Turn(RigPart::ArmL, {-30.0f * a, 0.0f, -10.0f - 50.0f * a});
    pose.Turn(RigPart::ArmR, {-30.0f * a, 0.0f, 10.0f + 50.0f * a});
    pose.Turn(RigPart::LegL, {10.0f * a, 0.0f, 0.0f});
    pose.Turn(RigPart::LegR, {-5.0f * a, 0.0f, 0.0f});
}

void Stun(float phase, RigPose& pose) {
    float c = SimMath::Cos(tau * phase);
    float s = SimMath::Sin(tau * phase);
    // the head and the torso circle, the arms hang loose
    pose.Shift(RigPart::Hips, {0.0f, -0.02f, 0.0f});
    pose.Turn(RigPart::Body, {6.0f * c, 0.0f, 6.0f * s});
    pose.Turn(RigPart::Head, {10.0f * s, 0.0f, 10.0f * c});
    pose.Turn(RigPart::ArmL, {5.0f * c, 0.0f, -12.0f - 4.0f * s});
    pose.Turn(RigPart::ArmR, {-5.0f * c, 0.0f, 12.0f + 4.0f * c});
    pose.Turn(RigPart::LegL, {0.0f, 0.0f, -3.0f * s});
    pose.Turn(RigPart::LegR, {0.0f, 0.0f, 3.0f * c});
}

void CoinSpin(float phase, RigPose& pose) {
    pose.Turn(RigPart::Root, {0.0f, 360.0f * phase, 0.0f});
    pose.Shift(RigPart::Root, {0.0f, 0.1f * SimMath::Sin(tau * phase), 0.0f});
}

std::vector<AnimationEvent> FootStrikes() {
    std::string name(CharacterClips::footEvent);
    return {{name, CharacterClips::leftFoot, 0.25f}, {name, CharacterClips::rightFoot, 0.75f}};
}
}  // namespace

const std::vector<ProceduralClip>& CharacterClips::All() {
    static const std::vector<ProceduralClip> clips = {
        {"Idle", 2.0f, true, Idle},
        {"RunWithoutBomb", 0.6f, true, RunWithoutBomb, FootStrikes()},
        {"RunWithBomb", 0.6f, true, RunWithBomb, FootStrikes()},
        {"Dance1", 1.0f, true, Dance1},
        {"Dance2", 1.2f, true, Dance2},
        {"Dance3", 0.8f, true, Dance3},
        {"Hit", 0.5f, false, Hit},
        {"GetHit", 0.5f, false, GetHit},
        {"Stun", 1.0f, true, Stun},
        {"CoinSpin", 1.0f, true, CoinSpin, {}, true},
    };
    return clips;
}

const ProceduralClip* CharacterClips::Find(std::string_view name) {
    for (const ProceduralClip& clip : All()) {
        if (clip.name() == name)
            return &clip;
    }
    return nullptr;
}
