#pragma once

#include "core/DuoBehavior.h"

// The level manager, one of the five registered managers.
class LevelManager : public DuoBehavior {
public:
    void OnCreate() override;
    void OnFirstFrame() override;
};
