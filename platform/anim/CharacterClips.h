#pragma once

#include <string_view>
#include <vector>

#include "platform/anim/ProceduralClip.h"

// The built-in clips for the character rig (see RigPart) and the coin:
//   "Idle"            breathing and a slight sway, 2 s, looping
//   "RunWithoutBomb"  a run with swinging arms, 0.6 s a stride pair, looping
//   "RunWithBomb"     the same legs with both arms up, holding the bomb overhead, looping
//   "Dance1".."Dance3" an arm wave, a twist, and jumping jacks, looping
//   "Hit"             a shove forward, 0.5 s, once
//   "GetHit"          a recoil backward, 0.5 s, once
//   "Stun"            a dizzy wobble, 1 s, looping
//   "CoinSpin"        turns the rig root once about its up axis a second, bobbing; looping
// Both runs raise the event "FeetTouch" as each foot strikes the ground: integer 1 for the left foot (a
// quarter into the stride pair), 2 for the right (three quarters in).
class CharacterClips {
public:
    // The event the runs raise at every foot strike.
    static constexpr std::string_view footEvent = "FeetTouch";
    static constexpr int leftFoot = 1;
    static constexpr int rightFoot = 2;

    // The clip of that name, or null.
    static const ProceduralClip* Find(std::string_view name);
    // Every built-in clip, in the order listed above.
    static const std::vector<ProceduralClip>& All();
};
