/*
 * Checks the sounds and pop texts that announce who received the bomb. Each case names a giver, a
 * receiver and the expected announcements; the test hands the bomb over in a running match and
 * then reads the scene's event log from a marked position. Only events after that mark count, so
 * earlier announcements cannot blur the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameScene.h"

namespace {
// Characters by index: 0 the player, k the bot at position k - 1; -1 for nobody (a first pick-up).
struct AnnounceCase {
    const char* name;
    int giver;
    int receiver;
    std::vector<std::string> sounds;  // "Good" and "Bad" as they play, in order
    // The pop texts, in order; "@" stands for the receiving bot's name.
    std::vector<std::pair<std::string, std::string>> pops;  // text, colour
};

class Announcer : public ::testing::TestWithParam<AnnounceCase> {
protected:
    static SceneObject& Character(GameScene& game, int index) {
        // Index 0 is the player, so bot positions are shifted by one: index 2 is the bot at
        // position 1.
        return index == 0 ? game.Player() : game.BotObject(static_cast<std::size_t>(index - 1));
    }
};

TEST_P(Announcer, TellsWhoGotTheBombAndPraisesThePlayerForGettingRidOfIt) {
    const AnnounceCase& c = GetParam();
    GameScene game;
    game.StartHeldMatch();
    SceneObject& receiver = Character(game, c.receiver);
    std::string receiverName = c.receiver == 0 ? "" : receiver.Get<Bot>()->myName;
    std::size_t from = game.events.size();
    if (c.giver >= 0) {
        SceneObject& giver = Character(game, c.giver);
        ASSERT_TRUE(game.GiveBombTo(giver));
        game.Seconds(1.6);
        // The giver's own pick-up is announced too, so the mark moves past it once 1.6 s have gone
        // by.
        from = game.events.size();
        GameScene::PlaceBeside(receiver, giver);
        // Placing the two side by side has to pass the bomb on within 0.2 s, with no direct call
        // to give it.
        ASSERT_TRUE(game.RunUntil([&] { return game.gameplay().bombCarrier == &receiver; }, 0.2));
    } else {
        ASSERT_TRUE(game.GiveBombTo(receiver));
    }
    game.Frames(2);

    std::vector<std::string> sounds;
    std::vector<std::pair<std::string, std::string>> pops;
    for (std::size_t i = from; i < game.events.size(); ++i) {
        const auto& e = game.events[i];
        // Other sound effects may play meanwhile and are left out of the comparison.
        if (e.name == "sfx" && (e.Field("name") == "Good" || e.Field("name") == "Bad"))
            sounds.push_back(e.Field("name"));
        if (e.name == "pop_text")
            pops.emplace_back(e.Field("text"), e.Field("color"));
    }
    std::vector<std::pair<std::string, std::string>> expected;
    // Copies each pair, so filling in the name leaves the shared case untouched.
    for (auto [text, colour] : c.pops) {
        if (text.front() == '@')
            text = receiverName + text.substr(1);
        expected.emplace_back(text, colour);
    }
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(pops, expected);
}

// Compared as text with the event's colour field, so the lower-case digits matter.
const std::string red = "#f74f4f";
const std::string green = "#90f74f";
const std::string yellow = "#eddf5c";

INSTANTIATE_TEST_SUITE_P(
    Handovers, Announcer,
    ::testing::Values(AnnounceCase{"PlayerPicksUp", -1, 0, {"Bad"}, {{"You Got The Bomb!", red}}},
                      AnnounceCase{"BotPicksUp", -1, 1, {"Bad"}, {{"@ Got the Bomb!", yellow}}},
                      AnnounceCase{"PlayerPassesToBot", 0, 1, {"Good"}, {{"Good Job!", green}}},
                      AnnounceCase{"BotPassesToBot", 1, 2, {"Bad"}, {{"@ Got the Bomb!", yellow}}},
                      AnnounceCase{"BotPassesToPlayer", 1, 0, {"Bad"}, {{"You Got The Bomb!", red}}}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
