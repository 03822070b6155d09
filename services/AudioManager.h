#pragma once

#include "core/DuoBehavior.h"

// The sound manager, one of the five registered managers.
class AudioManager : public DuoBehavior {
public:
    void OnCreate() override;
    void OnFirstFrame() override;
};
