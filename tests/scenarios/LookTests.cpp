#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../support/GameScene.h"
#include "core/Autopilot.h"
#include "look/Dresser.h"
#include "look/Outfit.h"
#include "platform/anim/RagdollController.h"
#include "platform/anim/RigPart.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "services/Looks.h"

namespace {
const int lookCount = static_cast<int>(Looks().size());

Color PartColor(SceneObject& character, RigPart part) {
    Transform* mesh = FindRigPart(character, part)->transform.Child("Mesh");
    return mesh->object().Get<MeshRenderer>()->MaterialFor(0)->color();
}

// What a character wears as the eye sees it: the colours of its torso, arms and legs, and the names of the
// parts of its piece with the meshes they draw.
struct Worn {
    std::vector<float> colors;
    std::vector<std::pair<std::string, const Mesh*>> parts;
    bool operator==(const Worn&) const = default;
};

void AddParts(SceneObject& object, Worn& worn) {
    if (auto* renderer = object.Get<MeshRenderer>())
        worn.parts.emplace_back(object.name, renderer->mesh.get());
    for (Transform* child : object.transform.children())
        AddParts(child->object(), worn);
}

Worn WornBy(SceneObject& character) {
    Worn worn;
    for (RigPart part : {RigPart::Body, RigPart::ArmL, RigPart::LegL}) {
        Color c = PartColor(character, part);
        worn.colors.insert(worn.colors.end(), {c.r, c.g, c.b});
    }
    for (SceneObject* piece : Dresser::WornParts(character))
        AddParts(*piece, worn);
    return worn;
}

// Whether a mesh has one normal per point, as Kelda's smoothing leaves it: a cage as it loads gives each
// corner the normal of each face it belongs to.
bool Smooth(const Mesh& mesh) {
    std::map<std::tuple<float, float, float>, glm::vec3> normals;
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        glm::vec3 p = mesh.Vertices()[v];
        auto [at, added] = normals.emplace(std::make_tuple(p.x, p.y, p.z), mesh.Normals()[v]);
        if (!added && glm::distance(at->second, mesh.Normals()[v]) > 1e-4f)
            return false;
    }
    return !normals.empty();
}

// Every component beneath `object` that would take part in play.
int PlayingParts(SceneObject& object) {
    int found = static_cast<int>(object.GetAll<Collider>().size() + object.GetAll<RigidBody>().size() +
                                 object.GetAll<BlobShadow>().size() + object.GetAll<NavObstacle>().size());
    for (Transform* child : object.transform.children())
        found += PlayingParts(child->object());
    return found;
}
}  // namespace

// Each look is an outfit of its own: its colours on the body and limbs, and a piece (on the head, or on the
// back for a cape) that is smoothed, only draws, rides on its part, and is swapped whole when the player
// changes.
TEST(Looks, EachLookDressesThePlayerInAnOutfitOfItsOwnWhosePieceOnlyDraws) {
    ASSERT_GE(lookCount, 10);
    EXPECT_EQ(Looks()[0].price, 0) << "the first look is free";
    GameScene game(1);
    game.Frames(1);
    SceneObject& player = game.Player();
    SceneObject* head = FindRigPart(player, RigPart::Head);
    SceneObject* torso = FindRigPart(player, RigPart::Body);
    std::vector<Worn> seen;
    for (int look = 0; look < lookCount; ++look) {
        SCOPED_TRACE(std::string(Looks()[look].id));
        game.gameplay().DressCharacters(look);
        game.Frames(1);
        std::vector<SceneObject*> pieces = Dresser::WornParts(player);
        ASSERT_FALSE(pieces.empty()) << "a piece that changes the silhouette";
        const Outfit* outfit = pieces.front()->Get<Outfit>();
        ASSERT_NE(outfit, nullptr);
        EXPECT_EQ(PartColor(player, RigPart::Body).r, outfit->torso.r);
        EXPECT_EQ(PartColor(player, RigPart::ArmR).g, outfit->arms.g);
        EXPECT_EQ(PartColor(player, RigPart::LegR).b, outfit->legs.b);
        int drawn = 0;
        for (SceneObject* piece : pieces) {
            EXPECT_TRUE(piece->transform.parent() == &head->transform ||
                        piece->transform.parent() == &torso->transform);
            EXPECT_EQ(PlayingParts(*piece), 0) << "no collider, body, obstacle or shadow";
            for (MeshRenderer* renderer : piece->GetAllInDescendants<MeshRenderer>()) {
                ++drawn;
                ASSERT_TRUE(renderer->mesh);
                EXPECT_TRUE(Smooth(*renderer->mesh)) << renderer->object().name << " is smoothed";
                // on its part: within reach of the neck or the waist
                glm::vec3 at = renderer->transform().position();
                float reach = std::min(glm::distance(at, head->transform.position()),
                                       glm::distance(at, torso->transform.position()));
                EXPECT_LT(reach, 1.0f) << renderer->object().name;
            }
        }
        EXPECT_GT(drawn, 0);
        Worn worn = WornBy(player);
        for (const Worn& other : seen)
            EXPECT_FALSE(worn == other) << "two looks dress alike";
        seen.push_back(worn);
    }
    // dressing again takes the last look off whole
    game.gameplay().DressCharacters(2);
    game.gameplay().DressCharacters(5);
    game.Frames(1);
    EXPECT_EQ(WornBy(player), seen[5]);
}

TEST(Looks, BotsNeverWearThePlayersLookNorEachOthers) {
    for (int worn = 0; worn < lookCount; ++worn) {
        std::set<int> chosen;
        for (int bot = 0; bot < lookCount - 1; ++bot) {
            int look = BotLook(bot, worn);
            EXPECT_NE(look, worn) << "bot " << bot;
            EXPECT_TRUE(look >= 0 && look < lookCount);
            chosen.insert(look);
        }
        EXPECT_EQ(chosen.size(), static_cast<std::size_t>(lookCount - 1)) << "worn " << worn;
    }
    // and as they stand in the level with the most bots, a worn look that is none counting as the free one
    GameScene game(5);
    game.Frames(1);
    ASSERT_GE(game.Bots().size(), 7u);
    game.gameplay().DressCharacters(0);
    game.Frames(1);
    Worn free = WornBy(game.Player());
    for (int worn = -1; worn <= lookCount; ++worn) {
        game.gameplay().DressCharacters(worn);
        game.Frames(1);
        Worn player = WornBy(game.Player());
        if (worn < 0 || worn == lookCount)
            EXPECT_EQ(player, free) << "worn " << worn;
        std::vector<Worn> bots;
        for (std::size_t i = 0; i < game.Bots().size(); ++i) {
            Worn bot = WornBy(game.BotObject(i));
            EXPECT_FALSE(bot == player) << "bot " << i << " wears look " << worn;
            for (const Worn& other : bots)
                EXPECT_FALSE(bot == other) << "bot " << i << " dresses like another";
            bots.push_back(bot);
        }
    }
}

// A look rides with its part through the run and goes with the body when the ragdoll takes it over.
TEST(Looks, ThePieceStaysOnThroughTheRunAndFliesWithTheBlownUpBody) {
    for (const char* id : {"viking", "hero"}) {
        SCOPED_TRACE(id);
        GameScene game;
        game.Frames(1);
        game.gameplay().DressCharacters(LookIndex(id));
        game.StartHeldMatch();
        SceneObject& player = game.Player();
        GameScene::Place(player, {0.0f, 0.2f, 0.0f});
        game.Frames(2);
        ASSERT_TRUE(game.GiveBombTo(player));
        SceneObject* piece = Dresser::WornParts(player).back();
        SceneObject* part = &piece->transform.parent()->object();
        glm::vec3 seat = glm::inverse(part->transform.rotation()) *
                         (piece->transform.position() - part->transform.position());
        // running about with the bomb, then blown up and thrown
        game.engine.input.Push(InputEvent::PointerDown({240.0f, 400.0f}));
        game.Frames(2);
        game.engine.input.Push(InputEvent::PointerMove({300.0f, 300.0f}));
        game.Seconds(0.5);
        game.engine.input.Push(InputEvent::PointerUp({300.0f, 300.0f}));
        game.engine.input.Push(InputEvent::KeyDown(Key::H));
        game.Frames(1);
        auto* ragdoll = player.transform.parent()->object().FindInDescendants<RagdollController>();
        ASSERT_EQ(ragdoll->state(), RagdollState::Dead);
        glm::vec3 start = part->transform.position();
        game.Seconds(0.6);
        EXPECT_GT(glm::distance(part->transform.position(), start), 0.5f) << "the body flew";
        EXPECT_TRUE(piece->activeInHierarchy());
        glm::vec3 now = glm::inverse(part->transform.rotation()) *
                        (piece->transform.position() - part->transform.position());
        EXPECT_LT(glm::distance(now, seat), 1e-3f) << "the piece sits where it sat";
    }
}

// The show-off turn on the menu dresses the player in the look shown and turns the figure, never the body
// that plays; ending it, or starting the match, puts back the worn look and the figure as it stood. Nothing
// of it reaches a match.
TEST(Looks, ShowingALookOnTheMenuTurnsTheFigureAndEndingItPutsTheWornLookBack) {
    GameScene game;
    game.RunUntil([&] { return game.ui().MainMenuSettled(); });
    SceneObject& player = game.Player();
    Transform& figure = *player.transform.Child("Turntable");
    Worn worn = WornBy(player);
    glm::quat body = player.transform.rotation();

    game.gameplay().ShowLook(4);
    game.Seconds(1.0);
    Worn shown = WornBy(player);
    EXPECT_FALSE(shown == worn);
    EXPECT_GT(glm::angle(figure.localRotation()), 0.5f) << "the figure turns";
    EXPECT_EQ(player.transform.rotation(), body) << "the body does not";

    game.gameplay().ShowLook(7);
    game.gameplay().ShowLook(-1);
    game.Frames(1);
    EXPECT_EQ(WornBy(player), worn) << "the worn look is back";
    EXPECT_EQ(figure.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    game.Frames(10);
    EXPECT_EQ(figure.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << "and stays put";

    // a show the match starts in ends with it, and a match shows nothing
    game.gameplay().ShowLook(3);
    game.Frames(5);
    game.Tap();
    ASSERT_EQ(game.gameplay().state(), SceneState::InGame);
    EXPECT_EQ(figure.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Worn inMatch = WornBy(player);
    game.gameplay().ShowLook(6);
    game.Frames(5);
    EXPECT_EQ(WornBy(player), inMatch);
    EXPECT_EQ(figure.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // what was shown is the look as it is worn
    game.gameplay().DressCharacters(4);
    game.Frames(1);
    EXPECT_EQ(WornBy(player), shown);
}

// While the wardrobe shows a look no bot wears it: the bot whose own look it is stands in the player's worn
// look for the show, every other bot keeps its own, and each wears its own again once the card closes.
TEST(Looks, NoBotWearsTheLookTheWardrobeShows) {
    GameScene game(5);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().MainMenuSettled(); }));
    const std::size_t botCount = game.Bots().size();
    ASSERT_GE(botCount, 7u);
    const Worn worn = WornBy(game.Player());
    std::vector<Worn> own;
    for (std::size_t i = 0; i < botCount; ++i)
        own.push_back(WornBy(game.BotObject(i)));

    Wardrobe& wardrobe = game.ui().wardrobe();
    wardrobe.Open();
    ASSERT_TRUE(wardrobe.isOpen());
    for (int look = 0; look < lookCount; ++look, wardrobe.Browse(1)) {
        SCOPED_TRACE(std::string(Looks()[look].id));
        ASSERT_EQ(wardrobe.browsed(), look);
        game.Frames(1);
        Worn shown = WornBy(game.Player());
        for (std::size_t i = 0; i < botCount; ++i) {
            Worn bot = WornBy(game.BotObject(i));
            EXPECT_FALSE(bot == shown) << "bot " << i << " wears the look shown";
            bool ownShown = BotLook(static_cast<int>(i), 0) == look;
            EXPECT_EQ(bot, ownShown ? worn : own[i]) << "bot " << i;
        }
    }
    wardrobe.Close();
    game.Frames(1);
    EXPECT_EQ(WornBy(game.Player()), worn);
    for (std::size_t i = 0; i < botCount; ++i)
        EXPECT_EQ(WornBy(game.BotObject(i)), own[i]) << "bot " << i << " in its own look again";
}

TEST(Looks, WhatAnyoneWearsOrIsShownNeverChangesTheMatch) {
    // the same frames for every run: the menu settles, a second goes by on it, then the autopilot plays
    auto play = [](int worn, bool show) {
        GameScene game(3, 7);
        game.Frames(1);
        game.gameplay().DressCharacters(worn);
        game.RunUntil([&] { return game.ui().MainMenuSettled(); });
        for (int frame = 0; frame < 60; ++frame) {
            if (show)
                game.gameplay().ShowLook(frame < lookCount ? frame : -1);
            game.Frames(1);
        }
        Autopilot pilot(game.engine);
        game.engine.input.SetSource(&pilot);
        game.RunTo(45.0);
        game.engine.input.SetSource(nullptr);
        return game.EventLines();
    };
    std::vector<std::string> plain = play(0, false);
    ASSERT_GT(plain.size(), 20u);
    EXPECT_EQ(play(lookCount - 1, false), plain);
    EXPECT_EQ(play(5, true), plain);
}
