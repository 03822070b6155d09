#pragma once

#include "core/DuoBehavior.h"

// The interface manager, one of the five registered managers.
class GUIManager : public DuoBehavior {
public:
    void OnCreate() override;
    void OnFirstFrame() override;
};
