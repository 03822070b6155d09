// The main menu's settings card and its first-launch how-to-play card, played through the real scene:
// what a tap, a key or the gamepad does to each, that neither lets a match start by the press that
// answers it, and what the data folder keeps of them from one launch to the next.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/prefs/DataFolder.h"
#include "platform/desktop/SqlitePrefsStore.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiRect.h"
#include "tests/platform/prefs/TempFolder.h"
#include "tests/ui/UiSceneHelpers.h"
#include "ui/HowToPlayCard.h"

using ui_scene::Named;

namespace {

// One launch of the game over a data folder, with the card offered as for a person at the window.
struct Launch {
    explicit Launch(const TempFolder& folder, bool offered = true)
        : data(folder.path()), game(std::make_unique<SqlitePrefsStore>(data), 3) {
        if (offered)
            HowToPlayCard::Offer(game.engine);
        EXPECT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
        game.Frames(1);
    }
    DataFolder data;
    GameScene game;
};

glm::vec2 CenterOf(GameScene& game, const std::string& widget) {
    return Named(game, widget).Get<UiRect>()->screenRect().center();
}

// A tap on the middle of a widget, once the canvas has laid out whatever the last frame opened.
void TapOn(GameScene& game, const std::string& widget) {
    game.Frames(1);
    game.Tap(CenterOf(game, widget));
}

bool Shown(GameScene& game, const std::string& widget) {
    return Named(game, widget).activeInHierarchy();
}

bool MatchStarted(const GameScene& game) {
    return game.gameplay().state() != SceneState::MainMenu;
}

void PressKey(GameScene& game, Key key) {
    game.engine.input.Push(InputEvent::KeyDown(key));
    game.Frames(1);
    game.engine.input.Push(InputEvent::KeyUp(key));
    game.Frames(1);
}

// The ways a player answers the card or the menu: a tap in the middle of the screen or a key.
struct Answer {
    const char* name;
    std::function<void(GameScene&)> give;
};
const Answer answers[] = {
    {"tap", [](GameScene& game) { game.Tap(); }},
    {"Enter", [](GameScene& game) { PressKey(game, Key::Enter); }},
    {"arrow", [](GameScene& game) { PressKey(game, Key::Up); }},
    {"gamepad A", [](GameScene& game) { PressKey(game, Key::PadA); }},
};

}  // namespace

TEST(HowToPlayCard, ShowsOnTheFirstLaunchOnlyAndTheAnswerThatPutsItAwayStartsNoMatch) {
    for (const Answer& answer : answers) {
        TempFolder folder;
        {
            Launch first(folder);
            GameScene& game = first.game;
            ASSERT_TRUE(Shown(game, "HowToPlayCard")) << answer.name;
            EXPECT_FALSE(game.ui().MainMenuSettled()) << "the card is not a menu waiting for its start";
            answer.give(game);
            game.Frames(10);
            EXPECT_FALSE(Shown(game, "HowToPlayCard")) << answer.name;
            EXPECT_FALSE(MatchStarted(game)) << answer.name << " put the card away and started a match too";
            answer.give(game);
            game.Frames(2);
            EXPECT_TRUE(MatchStarted(game)) << answer.name << ": the next one starts the match";
        }
        Launch second(folder);
        GameScene& game = second.game;
        game.Seconds(1.0);
        EXPECT_FALSE(Shown(game, "HowToPlayCard")) << answer.name << ": the card came back";
        answer.give(game);
        game.Frames(2);
        EXPECT_TRUE(MatchStarted(game))
            << answer.name << ": the first answer of a later launch starts the match";
    }
}

TEST(HowToPlayCard, AGameNobodyOfferedItToNeverShowsItAndStartsOnItsFirstTap) {
    TempFolder folder;
    Launch scripted(folder, false);
    EXPECT_FALSE(Shown(scripted.game, "HowToPlayCard"));
    scripted.game.Tap();
    EXPECT_TRUE(MatchStarted(scripted.game));
    EXPECT_FALSE(scripted.game.preferences().howToPlaySeen())
        << "a person at this folder still gets the card";
}

TEST(SettingsPanel, ATapOnItsButtonOpensTheSwitchesAndNoTapOnThemStartsAMatch) {
    TempFolder folder;
    Launch launch(folder, false);
    GameScene& game = launch.game;
    ASSERT_TRUE(Shown(game, "SettingsButton"));
    TapOn(game, "SettingsButton");
    game.Frames(2);
    ASSERT_TRUE(Shown(game, "SettingsPanel"));
    EXPECT_FALSE(MatchStarted(game)) << "the press on the settings button started the match";
    EXPECT_FALSE(Shown(game, "Focus")) << "a finger needs no focus frame";
    // the switches, then the button that closes the card, then a tap beside the card
    TapOn(game, "SoundSwitch");
    TapOn(game, "VibrationSwitch");
    EXPECT_FALSE(game.preferences().soundOn());
    EXPECT_FALSE(game.preferences().vibrationOn());
    EXPECT_TRUE(game.engine.audio->muted()) << "sound off is heard at once";
    TapOn(game, "DoneButton");
    EXPECT_FALSE(Shown(game, "SettingsPanel"));
    TapOn(game, "SettingsButton");
    game.Tap({20.0f, 20.0f});
    EXPECT_FALSE(Shown(game, "SettingsPanel")) << "a tap beside the card closes it";
    game.Frames(10);
    EXPECT_FALSE(MatchStarted(game));
    game.Tap();
    EXPECT_TRUE(MatchStarted(game)) << "with the card closed, a tap starts the match";
    EXPECT_FALSE(Shown(game, "SettingsButton")) << "the button leaves with the menu";
}

TEST(SettingsPanel, TheKeysOpenItMoveBetweenItsRowsFlipTheSwitchesAndCloseItWithoutStartingAMatch) {
    TempFolder folder;
    Launch launch(folder, false);
    GameScene& game = launch.game;
    struct Step {
        Key key;
        bool open;   // the card is up afterwards
        bool sound;  // the switches afterwards
        bool vibration;
    };
    const Step steps[] = {
        {Key::O, true, true, true},         {Key::Enter, true, false, true},
        {Key::Down, true, false, true},     {Key::PadA, true, false, false},
        {Key::S, true, false, false},       {Key::Down, true, false, false},  // round to the top again
        {Key::Space, true, true, false},    {Key::Up, true, true, false},     // round to the bottom
        {Key::Enter, false, true, false},                                     // "done"
        {Key::PadStart, true, true, false}, {Key::O, false, true, false},
    };
    int index = 0;
    for (const Step& step : steps) {
        PressKey(game, step.key);
        EXPECT_EQ(Shown(game, "SettingsPanel"), step.open) << "step " << index;
        EXPECT_EQ(game.preferences().soundOn(), step.sound) << "step " << index;
        EXPECT_EQ(game.preferences().vibrationOn(), step.vibration) << "step " << index;
        EXPECT_FALSE(MatchStarted(game)) << "step " << index << " started the match";
        if (step.open)
            EXPECT_TRUE(Shown(game, "Focus")) << "step " << index << ": the keys show where they are";
        ++index;
    }
    PressKey(game, Key::Enter);
    EXPECT_TRUE(MatchStarted(game)) << "with the card closed, Enter starts the match";
}

TEST(SettingsPanel, TheSwitchesSurviveARestartAndTheNextLaunchIsSilentAndStill) {
    TempFolder folder;
    {
        Launch first(folder, false);
        GameScene& game = first.game;
        TapOn(game, "SettingsButton");
        TapOn(game, "SoundSwitch");
        TapOn(game, "VibrationSwitch");
    }
    Launch second(folder, false);
    GameScene& game = second.game;
    EXPECT_FALSE(game.preferences().soundOn());
    EXPECT_FALSE(game.preferences().vibrationOn());
    EXPECT_TRUE(game.engine.audio->muted());
    TapOn(game, "SettingsButton");
    EXPECT_EQ(ui_scene::ImageOf(Named(game, "SoundSwitch")).sprite->name, "Canvas/switchOff");
    EXPECT_EQ(ui_scene::ImageOf(Named(game, "VibrationSwitch")).sprite->name, "Canvas/switchOff");
    TapOn(game, "VibrationSwitch");
    EXPECT_TRUE(game.preferences().vibrationOn());
    EXPECT_EQ(game.haptics->patterns().size(), 1u) << "switching vibration on is felt";
}

TEST(SettingsPanel, SoundOffHoldsForADeviceOpenedByTheVeryTapThatAsksForASound) {
    TempFolder folder;
    {
        DataFolder data(folder.path());
        SqlitePrefsStore(data).SetInt("sound_on", 0);
    }
    Launch launch(folder, false);
    GameScene& game = launch.game;
    // as the page does: its sound starts with the first touch
    auto fresh = std::make_unique<RecordingAudioDevice>();
    RecordingAudioDevice& device = *fresh;
    game.engine.audio = std::move(fresh);
    game.engine.input.Push(InputEvent::PointerDown(CenterOf(game, "SettingsButton")));
    game.engine.input.Push(InputEvent::PointerUp(CenterOf(game, "SettingsButton")));
    game.Frames(1);
    ASSERT_TRUE(Shown(game, "SettingsPanel"));
    ASSERT_FALSE(device.plays().empty()) << "the click asks for its sound";
    EXPECT_TRUE(device.plays().front().muted) << "the click's sound was heard with the sound off";
}
