#pragma once

// The seven character animations the game asks for.
enum class Animation : int {
    Idle = 0,
    RunWithBomb = 1,
    RunWithoutBomb = 2,
    Dance = 3,
    Hit = 4,
    GetHit = 5,
    Stun = 6
};
