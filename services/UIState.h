/*
 * Numbers the interface's screens and modes, and turns a screen into the text the trace writes.
 */
#pragma once

#include <string_view>

// The interface's enumerations.
enum class UIState : int { Preload = 0, MainMenu = 1, InGame = 2, FailLevel = 3, SuccessLevel = 4 };
enum class ButtonType : int { Rewarded = 0, Normal = 1 };
enum class GameType : int { Normal = 0, Race = 1 };
enum class ControllerType : int { DragSideWays = 0, DragFourWays = 1, TapToStart = 2, HoldToPlay = 3 };

constexpr std::string_view ToString(UIState state) {
    switch (state) {
        case UIState::Preload:
            return "Preload";
        case UIState::MainMenu:
            return "MainMenu";
        case UIState::InGame:
            return "InGame";
        case UIState::FailLevel:
            return "FailLevel";
        case UIState::SuccessLevel:
            return "SuccessLevel";
    }
    // Reached only by a value that is no enumerator; with no default case, compilers can warn of a
    // screen left out above.
    return "?";
}
