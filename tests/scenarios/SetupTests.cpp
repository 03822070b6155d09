/*
 * Builds matches from the shipped levels, from tiny levels written for the test and from damaged
 * assets, and checks what setup leaves in the scene and in the match manager. One frame is run
 * after loading before the match is read. Values the manager keeps to itself are reached through
 * the probe, and expected spawn points are read from the level's template rather than from the
 * running match. The teardown tests then end a session and check what changes at once, what waits
 * for the end of the frame, and how many coins are credited.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../support/GamePlayManagerProbe.h"
#include "../support/GameScene.h"
#include "../support/SmallLevel.h"
#include "../support/TempAssets.h"
#include "characters/Bot.h"
#include "platform/assets/Template.h"
#include "platform/nav/NavSurface.h"
#include "platform/render/FollowCamera.h"
#include "platform/ui/Text.h"

namespace {
using Probe = GamePlayManagerProbe;
using testing::HasSubstr;

// Unwraps the references to plain pointers, so that comparing two lists checks identity and order,
// not just the number of rivals.
std::vector<SceneObject*> Rivals(const Bot& bot) {
    std::vector<SceneObject*> rivals;
    for (const auto& rival : bot.rivals)
        rivals.push_back(rival.get());
    return rivals;
}

// What a bot's rivals must be: the player, then every other bot in the order the match found them.
std::vector<SceneObject*> ExpectedRivals(const GamePlayManager& gameplay, std::size_t self) {
    std::vector<SceneObject*> rivals{gameplay.player.get()};
    for (std::size_t i = 0; i < gameplay.botsInPlay().size(); ++i) {
        // The bot itself is left out by its index, so `self` must be its position in
        // `botsInPlay()`, not in some other list.
        if (i != self)
            rivals.push_back(&gameplay.botsInPlay()[i]->object());
    }
    return rivals;
}

// Reads the first object with the label's name, which must carry a `Text`. The fallback text
// matches no expected label, so a missing label fails the comparison with a readable message.
std::string PlayersLeft(const GameScene& game) {
    for (const auto& object : game.engine.scene.objects()) {
        if (object->name == "PlayersLeft")
            return object->Get<Text>()->text;
    }
    return "(no label)";
}

// Walks the scene's whole object list, so an object counts until it has really left the scene.
// After a destruction, run a frame before expecting zero.
int ObjectsTagged(const GameScene& game, const std::string& tag) {
    int found = 0;
    for (const auto& object : game.engine.scene.objects())
        found += object->tag == tag;
    return found;
}

// The four lists are written out by hand, which checks the order without leaning on
// `ExpectedRivals`, the helper the other setup tests use.
TEST(MatchSetup, EachOfTheFourBotsOfLevelTwoHasThePlayerThenTheOtherThreeAsRivals) {
    GameScene game(2);
    game.Frames(1);
    const auto& bots = game.gameplay().botsInPlay();
    ASSERT_EQ(bots.size(), 4u);
    SceneObject* player = game.gameplay().player.get();
    SceneObject* a = &bots[0]->object();
    SceneObject* b = &bots[1]->object();
    SceneObject* c = &bots[2]->object();
    SceneObject* d = &bots[3]->object();
    EXPECT_EQ(game.engine.scene.FindAllTagged("Bot"), (std::vector<SceneObject*>{a, b, c, d}));
    EXPECT_EQ(Rivals(*bots[0]), (std::vector<SceneObject*>{player, b, c, d}));
    EXPECT_EQ(Rivals(*bots[1]), (std::vector<SceneObject*>{player, a, c, d}));
    EXPECT_EQ(Rivals(*bots[2]), (std::vector<SceneObject*>{player, a, b, d}));
    EXPECT_EQ(Rivals(*bots[3]), (std::vector<SceneObject*>{player, a, b, c}));
}

// `bots` leaves out the player, so the label is expected to show one more: level 1 has 2 bots and
// reads "3 Players Left".
struct RealLevel {
    int level;
    std::size_t bots;
};
// GoogleTest finds this overload by argument type and uses it to show the parameter in its output,
// instead of dumping the struct's bytes.
void PrintTo(const RealLevel& c, std::ostream* os) {
    *os << "Level" << c.level;
}

class RealLevelSetup : public testing::TestWithParam<RealLevel> {};

TEST_P(RealLevelSetup, BuildsTheLevelWithItsBotsSharingTheSpawnPointsWhoseMarkersAreGone) {
    const RealLevel expected = GetParam();
    GameScene game(expected.level);
    game.Frames(1);
    GamePlayManager& gameplay = game.gameplay();
    ASSERT_TRUE(gameplay.world());
    EXPECT_EQ(gameplay.world()->name, "Level" + std::to_string(expected.level));
    EXPECT_EQ(gameplay.state(), SceneState::MainMenu);

    ASSERT_TRUE(gameplay.player);
    EXPECT_EQ(gameplay.player->tag, "Player");
    ASSERT_GT(gameplay.player->transform.childCount(), 0);
    // The camera follows the player's first child, not the player object, so the order of the
    // children in the player's template matters. The count is asserted first because `GetChild(0)`
    // needs a child to exist.
    EXPECT_EQ(gameplay.mainVCAM->follow.get(), &gameplay.player->transform.GetChild(0).object());

    SceneObject* navObject = game.engine.scene.FindTagged("NavMesh");
    ASSERT_NE(navObject, nullptr);
    EXPECT_FALSE(navObject->Get<NavSurface>()->isEmpty()) << "the navigation is built with the level";

    // The spawn points are the markers' positions in template order; the markers themselves are gone.
    const Template& level =
        *game.engine.assets.Load<Template>("Prefabs/Levels/Level" + std::to_string(expected.level));
    // Collected from the template because the scene no longer holds any markers to compare with.
    // The comparison below is exact and ordered, so a reordered or shifted list fails too.
    std::vector<glm::vec3> markers;
    for (const auto& entry : level.objects()) {
        if (entry.tag == "BombSpawnPoint")
            markers.push_back(entry.position);
    }
    EXPECT_GE(markers.size(), 6u);
    EXPECT_LE(markers.size(), 10u);
    EXPECT_EQ(Probe::spawnPoints(gameplay), markers);
    EXPECT_EQ(ObjectsTagged(game, "BombSpawnPoint"), 0);

    const auto& bots = gameplay.botsInPlay();
    ASSERT_EQ(bots.size(), expected.bots);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        // Compares addresses, not contents: every bot must point at the manager's own list, so
        // that clearing it at the end of a session reaches the bots as well.
        EXPECT_EQ(bots[i]->movePoints.get(), &Probe::spawnPoints(gameplay)) << "bot " << i << " has a copy";
        EXPECT_EQ(Rivals(*bots[i]), ExpectedRivals(gameplay, i)) << "bot " << i;
    }
    EXPECT_EQ(PlayersLeft(game), std::to_string(expected.bots + 1) + " Players Left");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RealLevelSetup,
                         testing::Values(RealLevel{1, 2}, RealLevel{2, 4}, RealLevel{3, 4}, RealLevel{4, 5},
                                         RealLevel{5, 7}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

struct SparseLevel {
    const char* name;
    int bots;
    int spawnPoints;
};
void PrintTo(const SparseLevel& c, std::ostream* os) {
    *os << c.name;
}

class SparseLevelSetup : public testing::TestWithParam<SparseLevel> {};

TEST_P(SparseLevelSetup, BuildsAndPlaysWithWhatTheLevelHas) {
    const SparseLevel sparse = GetParam();
    // Declared before the game, so it is destroyed after it and the asset folder's owner outlives
    // the engine reading from it.
    TempAssets assets(BOMBTAG_TEST_ASSETS);
    assets.Write("Prefabs/Levels/Level1.json",
                 SmallLevel{.bots = sparse.bots, .spawnPoints = sparse.spawnPoints}.Json("Level1"));
    // Loads level 1 with seed 1 from the temporary root, where the small level has just taken the
    // place of the real Level1 file.
    GameScene game(1, 1, assets.root);
    game.Frames(1);
    GamePlayManager& gameplay = game.gameplay();
    const auto& bots = gameplay.botsInPlay();
    ASSERT_EQ(bots.size(), static_cast<std::size_t>(sparse.bots));
    EXPECT_EQ(Probe::spawnPoints(gameplay).size(), static_cast<std::size_t>(sparse.spawnPoints));
    EXPECT_EQ(ObjectsTagged(game, "BombSpawnPoint"), 0);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        EXPECT_EQ(bots[i]->movePoints.get(), &Probe::spawnPoints(gameplay));
        EXPECT_EQ(Rivals(*bots[i]), ExpectedRivals(gameplay, i));
    }
    // The player alone reads singular.
    EXPECT_EQ(PlayersLeft(game), sparse.bots == 0 ? std::string("1 Player Left")
                                                  : std::to_string(sparse.bots + 1) + " Players Left");

    // Bots with nowhere to flee and a player alone must not trip the match up.
    game.StartMatch();
    EXPECT_EQ(gameplay.state(), SceneState::InGame);
    game.Seconds(4.0);
    EXPECT_TRUE(gameplay.bomb) << "the bomb was handed out";
}

// The first two cases each take away one thing, bots or spawn points, and the last takes away
// both, leaving the player alone with no points at all.
INSTANTIATE_TEST_SUITE_P(Levels, SparseLevelSetup,
                         testing::Values(SparseLevel{"NoBots", 0, 4}, SparseLevel{"NoSpawnPoints", 2, 0},
                                         SparseLevel{"Empty", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatchTeardown, EndSessionResetsTheMatchAndTheLevelGoesAtTheEndOfTheFrame) {
    GameScene game(1);
    GamePlayManager& gameplay = game.gameplay();
    game.StartMatch();
    // Torn down with a live bomb counting down in a carrier's hands, as a result screen can find it.
    ASSERT_TRUE(game.RunUntil([&] { return gameplay.bombCarrier && Probe::secondCounter(gameplay) > 0.0f; }));
    // Coins picked up before this line are counted so that the total can be checked exactly: with
    // 1 already picked, the two gained below must bring the stored total to 3.
    const int picked = gameplay.coinsThisMatch();  // the player may have stood on a coin
    gameplay.GainCoin(glm::vec3(0.0f));
    gameplay.GainCoin(glm::vec3(0.0f));

    // These references are taken before the session ends because the manager empties its own at
    // once. They turn false only when the objects are really destroyed, which is how the two
    // moments are told apart.
    Ref<SceneObject> world = gameplay.world();
    Ref<SceneObject> playerCopy = &gameplay.player->transform.parent()->object();
    std::vector<Ref<SceneObject>> botRoots;
    for (const auto& bot : gameplay.botsInPlay())
        botRoots.emplace_back(&bot->transform().parent()->object());
    // Sharing ownership keeps the list alive after the bots are gone, so that its being emptied
    // can still be observed.
    std::shared_ptr<std::vector<glm::vec3>> botPoints = gameplay.botsInPlay().front()->movePoints;
    ASSERT_FALSE(botPoints->empty());

    gameplay.EndSession();
    EXPECT_EQ(gameplay.state(), SceneState::MainMenu);
    EXPECT_EQ(game.preferences().coins(), picked + 2);
    EXPECT_EQ(gameplay.coinsThisMatch(), 0);
    EXPECT_EQ(Probe::bonusMultiplier(gameplay), 1.0f);
    EXPECT_EQ(Probe::bombCounter(gameplay), 0.0f);
    EXPECT_EQ(Probe::secondCounter(gameplay), 0.0f);
    EXPECT_TRUE(gameplay.botsInPlay().empty());
    EXPECT_TRUE(Probe::spawnPoints(gameplay).empty());
    EXPECT_TRUE(botPoints->empty()) << "the bots' safe points are the manager's list, cleared with it";
    EXPECT_FALSE(gameplay.world());
    EXPECT_FALSE(gameplay.player);
    // A search by tag must find no bots already, although the world and the player's root still
    // exist until the frame ends.
    EXPECT_TRUE(game.engine.scene.FindAllTagged("Bot").empty());
    EXPECT_TRUE(world && playerCopy) << "destruction waits for the end of the frame";

    game.Frames(1);
    EXPECT_FALSE(world);
    EXPECT_FALSE(playerCopy);
    for (const auto& root : botRoots)
        EXPECT_FALSE(root);
    EXPECT_FALSE(gameplay.bomb);
    EXPECT_FALSE(gameplay.bombCarrier);
    EXPECT_FALSE(gameplay.activeBombZone);
    for (const char* tag : {"Player", "Bot", "NavMesh", "Coin"})
        EXPECT_EQ(ObjectsTagged(game, tag), 0) << tag;

    // The emptied references hold while the countdown and the rebuild run on.
    game.levels().OnLevelFail();
    game.Seconds(1.0);
    EXPECT_TRUE(gameplay.world());
    // Two bots is level 1's count, so a failed level is built again rather than followed by the
    // next, which would have four.
    EXPECT_EQ(gameplay.botsInPlay().size(), 2u);
    EXPECT_EQ(gameplay.state(), SceneState::MainMenu);
    EXPECT_FALSE(gameplay.bomb);
}

struct Credit {
    int coins;
    float multiplier;
    int credited;
};
void PrintTo(const Credit& c, std::ostream* os) {
    *os << c.coins << " coins x " << c.multiplier;
}

class CoinCredit : public testing::TestWithParam<Credit> {};

// A multiplier below one counts as one, so 7 coins at 0.5, 0 or -2 all credit 7. Above one the
// product loses its fraction: 7 x 1.5 = 10.5 credits 10, and 3 x 2.9 = 8.7 credits 8.
TEST_P(CoinCredit, IsTheCoinsTimesTheMultiplierNeverBelowOneTruncated) {
    const Credit credit = GetParam();
    GameScene game(1);
    game.Frames(1);
    GamePlayManager& gameplay = game.gameplay();
    for (int i = 0; i < credit.coins; ++i)
        gameplay.GainCoin(glm::vec3(0.0f));
    // Set after the coins are gained and just before the session ends, since ending it applies the
    // multiplier and puts it back to 1.
    Probe::bonusMultiplier(gameplay) = credit.multiplier;
    gameplay.EndSession();
    EXPECT_EQ(game.preferences().coins(), credit.credited);
    EXPECT_EQ(gameplay.coinsThisMatch(), 0);
    EXPECT_EQ(Probe::bonusMultiplier(gameplay), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Multipliers, CoinCredit,
                         testing::Values(Credit{7, 1.0f, 7}, Credit{7, 0.5f, 7}, Credit{7, 0.0f, 7},
                                         Credit{7, -2.0f, 7}, Credit{7, 1.5f, 10}, Credit{3, 2.9f, 8},
                                         Credit{0, 3.0f, 0}));

// One file to damage and the pieces of text that must all appear in the resulting error.
struct BrokenAssets {
    const char* name;
    const char* file;  // under Resources
    const char* text;  // written there; null deletes the file
    std::vector<const char*> messageHolds;
};
void PrintTo(const BrokenAssets& c, std::ostream* os) {
    *os << c.name;
}

class BrokenAssetsSetup : public testing::TestWithParam<BrokenAssets> {};

TEST_P(BrokenAssetsSetup, StopsTheBuildWithAnErrorNamingTheFile) {
    const BrokenAssets broken = GetParam();
    TempAssets assets(BOMBTAG_TEST_ASSETS);
    if (broken.text)
        assets.Write(broken.file, broken.text);
    else
        assets.Remove(broken.file);
    // Uses a bare engine so that both loading the scene and the first step fall inside the `try`,
    // whichever of them throws. An exception not derived from `std::runtime_error` is not caught
    // here and fails the test.
    Engine engine(assets.root);
    try {
        LoadMainScene(engine);
        engine.Step(1.0f / 60);
        FAIL() << "the match was built";
    } catch (const std::runtime_error& e) {
        for (const char* part : broken.messageHolds)
            EXPECT_THAT(e.what(), HasSubstr(part));
    }
}

// A look whose brim would bump into things, and one that says nothing of its colours.
const char* lookWithCollider = R"({"name": "Look", "components": [{"type": "Outfit", "torso": "#FF0000"}],
    "children": [{"name": "OnHead", "children": [{"name": "Cap"},
                 {"name": "Brim", "components": [{"type": "BoxCollider"}]}]}]})";
// Has no component list at all, so the error is expected to point at `/components` itself rather
// than at an entry in it.
const char* lookWithoutOutfit = R"({"name": "Look", "children": [{"name": "OnHead"}]})";

// Kept at namespace scope because its case below stores only the `c_str()` pointer, which must
// stay valid while the tests run.
const std::string noNavMesh = SmallLevel{.bots = 1, .spawnPoints = 2, .navMesh = false}.Json("Level1");

// The expected paths count from zero: `/children/0/children/1/components/0` is OnHead, then its
// second child Brim, then Brim's first component, the BoxCollider.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenAssetsSetup,
    testing::Values(
        BrokenAssets{"MissingLevel", "Prefabs/Levels/Level1.json", nullptr, {"Prefabs/Levels/Level1.json"}},
        BrokenAssets{"LevelWithoutNavMesh",
                     "Prefabs/Levels/Level1.json",
                     noNavMesh.c_str(),
                     {"Prefabs/Levels/Level1.json", "NavMesh"}},
        BrokenAssets{"MalformedLevel", "Prefabs/Levels/Level1.json", "{\"name\": ", {"Level1.json"}},
        BrokenAssets{"MissingPlayer", "Prefabs/Player/Player.json", nullptr, {"Prefabs/Player/Player.json"}},
        BrokenAssets{"MissingBomb", "Prefabs/Entities/Bomb.json", nullptr, {"Prefabs/Entities/Bomb.json"}},
        BrokenAssets{"MissingLook", "Prefabs/Looks/cap.json", nullptr, {"Prefabs/Looks/cap.json"}},
        BrokenAssets{"LookThatWouldPlay",
                     "Prefabs/Looks/cap.json",
                     lookWithCollider,
                     {"Prefabs/Looks/cap.json: /children/0/children/1/components/0", "BoxCollider"}},
        BrokenAssets{"LookWithoutColours",
                     "Prefabs/Looks/cap.json",
                     lookWithoutOutfit,
                     {"Prefabs/Looks/cap.json: /components", "Outfit"}}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
