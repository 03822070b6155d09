#pragma once

#include <string_view>

// The match state held by GamePlayManager.
enum class SceneState : int {
    MainMenu = 0,   // a level is built and waits for the first touch; also after teardown
    InGame = 1,     // hand-out, countdown and eliminations run
    DeadStage = 2,  // the player is out; the fail screen follows
    WinStage = 3,   // the last bot is out; the success screen follows
};

constexpr std::string_view ToString(SceneState state) {
    switch (state) {
        case SceneState::MainMenu:
            return "MainMenu";
        case SceneState::InGame:
            return "InGame";
        case SceneState::DeadStage:
            return "DeadStage";
        case SceneState::WinStage:
            return "WinStage";
    }
    return "?";
}
