#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameScene.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/RigPart.h"

namespace {
// Fine frames, so that the lag of a routine wait behind its due time (under one frame per step) stays far
// below the gaps the hand-out is built from.
constexpr float fine = 1.0f / 600.0f;

// The level and the seed vary the line-up and the random course of the match, while the rules
// checked stay the same.
struct HandOutCase {
    int level;
    std::uint64_t seed;
};

class HandOut : public ::testing::TestWithParam<HandOutCase> {};

// Accepts "0" although it must never be shown: a stray 0 is then collected and breaks the check
// for exactly three counts.
bool IsCount(const std::string& text) {
    return text == "0" || text == "1" || text == "2" || text == "3";
}

TEST_P(HandOut, HopsOverThePlayerThenEachBotInTurnWhileCountingDownThreeTwoOne) {
    GameScene game(GetParam().level, GetParam().seed);
    game.StartMatch();
    ASSERT_EQ(game.gameplay().state(), SceneState::InGame);
    double start = game.TimeOf("hop");
    ASSERT_GE(start, 0.0);
    // The player comes first and the bots follow in list order. With three bots the round has four
    // places, so hop 4 is over the player again.
    std::vector<std::string> order{game.Player().name};
    for (Bot* bot : game.Bots())
        order.push_back(bot->object().name);

    ASSERT_TRUE(game.RunUntilReleased(4.0, fine));
    double released = game.TimeOf("release");

    // The hops, and the counts between them, in the order they happened.
    std::vector<GameScene::Event> hops;
    std::vector<std::pair<std::string, std::size_t>> counts;  // text, hops made before it
    std::vector<double> countTimes;
    for (const auto& e : game.events) {
        // Keeps only what lies between the first hop and the release, both included, so other pop
        // texts and later events stay out.
        if (e.time < start || e.time > released)
            continue;
        if (e.name == "hop")
            hops.push_back(e);
        if (e.name == "pop_text" && IsCount(e.Field("text"))) {
            // Stores how many hops came before the count. The "3" is recorded just ahead of the
            // first hop and so gets 0, and a "2" shown with the third hop gets 2.
            counts.emplace_back(e.Field("text"), hops.size());
            countTimes.push_back(e.time);
        }
    }

    ASSERT_GE(hops.size(), 6u);
    EXPECT_LE(hops.size(), 9u);
    for (std::size_t i = 0; i < hops.size(); ++i)
        EXPECT_EQ(hops[i].Field("target"), order[i % order.size()]) << "hop " << i;

    ASSERT_EQ(counts.size(), 3u) << "three counts, and never a 0";
    EXPECT_EQ(counts[0].first, "3");
    EXPECT_EQ(counts[1].first, "2");
    EXPECT_EQ(counts[2].first, "1");
    EXPECT_EQ(counts[0].second, 0u) << "3 comes with the first hop";
    EXPECT_DOUBLE_EQ(countTimes[0], start);
    EXPECT_EQ(counts[1].second, 2u) << "2 comes with the third hop, after waits of 0.6 s and 0.48 s";
    EXPECT_NEAR(countTimes[1] - start, 1.08, 0.01);
    // 1 comes with the first step at or after 2 s: the hop before it was still short of 2 s.
    std::size_t one = counts[2].second;
    // These bounds also protect the index below, which looks up the hop just before the "1".
    ASSERT_GT(one, 0u);
    ASSERT_LT(one, hops.size());
    EXPECT_GE(countTimes[2] - start, 2.0 - 1e-6);
    EXPECT_LT(hops[one - 1].time - start, 2.0 + 0.01);

    EXPECT_GE(released - start, 2.6);
    // Each step can run late by up to one fine frame, and nine steps of 1/600 s add up to the
    // 0.015 s allowed here.
    EXPECT_LE(released - start, 3.0 + 0.015);
}

INSTANTIATE_TEST_SUITE_P(LevelsAndSeeds, HandOut,
                         ::testing::Values(HandOutCase{1, 1}, HandOutCase{1, 2}, HandOutCase{1, 3},
                                           HandOutCase{5, 1}, HandOutCase{5, 7}, HandOutCase{5, 11}),
                         [](const auto& info) {
                             // Gives names such as Level5Seed11, which are unique for each pair
                             // and use only letters and digits, as the test framework requires.
                             return "Level" + std::to_string(info.param.level) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

TEST(HandOutFreeze, TheFirstHandOutFreezesEveryoneAndTheCirculatingBombCannotBeTaken) {
    GameScene game;
    game.StartMatch();
    // A hand-out lasts at least 2.6 s, so after one second the bomb is still circulating.
    game.Seconds(1.0);
    SceneObject& bomb = *game.gameplay().bomb;
    // The bomb gets its "Bomb" tag only on release; until then touching it has no effect.
    EXPECT_NE(bomb.tag, "Bomb");
    EXPECT_FALSE(game.Player().Get<CharMovement>()->canMove);
    for (Bot* bot : game.Bots())
        EXPECT_TRUE(bot->object().Get<NavAgent>()->isStopped) << bot->object().name;

    // Laid right on a bot, the circulating bomb is not picked up.
    SceneObject& bot = game.BotObject(0);
    // Detached first, so that it no longer follows the character it hangs over and stays where the
    // next line puts it.
    bomb.transform.SetParent(nullptr, true);
    bomb.transform.SetPosition(bot.transform.position() + glm::vec3(0.0f, 0.9f, 0.0f));
    game.Frames(6);
    EXPECT_FALSE(game.gameplay().bombCarrier);
    EXPECT_TRUE(game.Named("carrier").empty());

    ASSERT_TRUE(game.RunUntilReleased());
    EXPECT_EQ(game.gameplay().bomb->tag, "Bomb");
    EXPECT_TRUE(game.Player().Get<CharMovement>()->canMove);
    for (Bot* b : game.Bots())
        EXPECT_FALSE(b->object().Get<NavAgent>()->isStopped) << b->object().name;
}

TEST(HandOutAfterBlast, TheNextBombComesTwoSecondsAfterABlastThatLeftBotsAndFreezesNoOne) {
    GameScene game;
    game.StartMatch();
    ASSERT_TRUE(game.RunUntilReleased());
    game.HoldBots();
    // One bot far from everyone else carries the bomb and goes up alone.
    SceneObject& loner = game.BotObject(0);
    GameScene::Place(loner, {-6.0f, 0.2f, 6.0f});
    GameScene::Place(game.BotObject(1), {6.0f, 0.2f, 6.0f});
    game.Frames(2);
    ASSERT_TRUE(game.GiveBombTo(loner));
    game.engine.input.Push(InputEvent::KeyDown(Key::H));
    game.Frames(1);
    double blast = game.TimeOf("explode");
    ASSERT_GE(blast, 0.0);
    ASSERT_EQ(game.Bots().size(), 1u);

    std::size_t hopsBefore = game.Named("hop").size();
    game.Seconds(1.9);
    EXPECT_EQ(game.Named("hop").size(), hopsBefore) << "no hand-out before 2 s";
    game.Seconds(0.2);
    auto hops = game.Named("hop");
    ASSERT_GT(hops.size(), hopsBefore);
    EXPECT_NEAR(hops[hopsBefore].time - blast, 2.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(hops[hopsBefore].Field("target"), game.Player().name);
    EXPECT_TRUE(game.Player().Get<CharMovement>()->canMove) << "later hand-outs freeze no one";
}
}  // namespace

// Frozen by the first hand-out, a character goes on showing the pose its animation gives it (the picture
// poses every part in a run that draws), never the rest pose its rig was built in.
TEST(HandOutFreeze, TheFrozenHoldTheirPoseNotTheRestPose) {
    GameScene game;
    game.StartMatch();
    std::vector<SceneObject*> everyone = {&game.Player()};
    for (Bot* bot : game.Bots())
        everyone.push_back(&bot->object());
    for (double at : {0.5, 1.5, 2.4}) {
        game.RunTo(at + game.TimeOf("hop"));
        ASSERT_FALSE(game.Player().Get<CharMovement>()->canMove) << "still frozen at " << at;
        for (SceneObject* character : everyone) {
            auto* controller = character->Get<AnimationController>();
            ASSERT_NE(controller, nullptr) << character->name;
            // the widest any part stands turned from its rest rotation
            float widest = 0.0f;
            for (int i = 1; i < rigPartCount; ++i) {
                auto part = static_cast<RigPart>(i);
                SceneObject* object = FindRigPart(*character, part);
                if (!object)
                    continue;
                glm::quat from =
                    glm::inverse(controller->RestRotation(part)) * object->transform.localRotation();
                widest = std::max(widest, glm::degrees(glm::angle(from)));
            }
            EXPECT_GT(widest, 1.0f) << character->name << " stands in the rest pose at " << at << " s";
        }
    }
}
