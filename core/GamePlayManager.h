#pragma once

#include "core/DuoBehavior.h"

// The match manager, one of the five registered managers.
class GamePlayManager : public DuoBehavior {
public:
    void OnCreate() override;
    void OnFirstFrame() override;
};
