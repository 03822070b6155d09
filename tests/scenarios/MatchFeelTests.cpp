// What the player feels and hears of a match, and that neither switch changes the match: the buzz at the
// player's pick-up and at the blast that hits the player, nothing for what happens to the bots, and a
// silenced output that plays exactly the same sounds and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameScene.h"

namespace {

// A match at level 1 with the switches stored as given.
std::unique_ptr<MemoryPrefsStore> Switches(bool sound, bool vibration) {
    auto store = std::make_unique<MemoryPrefsStore>();
    store->SetInt("level", 1);
    store->SetInt("sound_on", sound ? 1 : 0);
    store->SetInt("vibration_on", vibration ? 1 : 0);
    return store;
}

void SetOffTheBomb(GameScene& game) {
    game.engine.input.Push(InputEvent::KeyDown(Key::H));
    ASSERT_TRUE(game.RunUntil([&] { return !game.Named("explode").empty(); }, 1.0));
    game.Frames(2);
}

using Patterns = std::vector<std::vector<int>>;

}  // namespace

TEST(MatchFeel, ThePlayerFeelsTheirPickUpAndTheBlastThatHitsThemAndNothingOfTheBots) {
    struct Case {
        const char* name;
        bool vibration;
        bool playerCarries;
        Patterns felt;
    };
    const Case cases[] = {
        {"player carries", true, true, {GUIManager::BombTakenPattern, GUIManager::BlastPattern}},
        {"a bot carries", true, false, {}},
        {"vibration off", false, true, {}},
    };
    for (const Case& c : cases) {
        GameScene game(Switches(true, c.vibration), 1);
        game.StartHeldMatch();
        SceneObject& carrier = c.playerCarries ? game.Player() : game.BotObject(0);
        ASSERT_TRUE(game.GiveBombTo(carrier)) << c.name;
        if (c.vibration && c.playerCarries)
            EXPECT_EQ(game.haptics->patterns(), Patterns{GUIManager::BombTakenPattern})
                << "felt at the pick-up";
        SetOffTheBomb(game);
        ASSERT_FALSE(game.Named("kill").empty()) << c.name;
        EXPECT_EQ(game.haptics->patterns(), c.felt) << c.name;
    }
}

TEST(MatchFeel, EitherSwitchPlaysTheSameMatchAndSoundOffOnlySilencesTheOutput) {
    auto play = [](bool on) {
        auto game = std::make_unique<GameScene>(Switches(on, on), 5);
        game->StartMatch();
        game->Seconds(14.0);
        return game;
    };
    auto loud = play(true);
    auto quiet = play(false);
    ASSERT_FALSE(loud->Named("explode").empty()) << "the match reaches a blast";
    ASSERT_EQ(loud->events.size(), quiet->events.size());
    for (std::size_t i = 0; i < loud->events.size(); ++i) {
        const GameScene::Event& a = loud->events[i];
        const GameScene::Event& b = quiet->events[i];
        EXPECT_EQ(a.name, b.name) << "event " << i;
        EXPECT_EQ(a.time, b.time) << "event " << i << " " << a.name;
        EXPECT_EQ(a.text, b.text) << "event " << i << " " << a.name;
    }
    ASSERT_EQ(loud->audio->plays().size(), quiet->audio->plays().size());
    for (std::size_t i = 0; i < loud->audio->plays().size(); ++i) {
        EXPECT_EQ(loud->audio->plays()[i].clip, quiet->audio->plays()[i].clip) << "play " << i;
        EXPECT_FALSE(loud->audio->plays()[i].muted) << "play " << i;
        EXPECT_TRUE(quiet->audio->plays()[i].muted) << "play " << i << " was heard with the sound off";
    }
}
