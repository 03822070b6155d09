/*
 * Plays twenty matches on one engine and checks that the settled main menu holds exactly as much
 * at the end as after the second match. Take counts live objects, tweens, routines and sound
 * sources, using InLevel to leave out objects of the current level and the player's copy. The
 * test's predicate keeps its tally between runs, so both counts are taken at the same kind of
 * moment.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "../support/GameScene.h"
#include "core/Autopilot.h"
#include "platform/audio/SoundSource.h"

namespace {
// What a settled main menu holds, apart from the level on show (the layouts differ in size).
struct Holdings {
    std::size_t objects = 0;
    std::size_t tweens = 0;
    std::size_t routines = 0;
    std::size_t soundSources = 0;
    std::map<std::string, int> byName;  // objects outside the level, by name

    // Only the four totals decide equality; byName serves the failure message alone.
    bool operator==(const Holdings& other) const {
        return objects == other.objects && tweens == other.tweens && routines == other.routines &&
               soundSources == other.soundSources;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Holdings.
void PrintTo(const Holdings& h, std::ostream* out) {
    *out << h.objects << " objects, " << h.tweens << " tweens, " << h.routines << " routines, "
         << h.soundSources << " sound sources";
}

// The objects of `holdings` and `other` whose counts differ, named.
std::string Difference(const Holdings& first, const Holdings& later) {
    std::string text;
    std::map<std::string, int> names = first.byName;
    // Adding 0 creates names that only the later count has and leaves the others as they are, so
    // both sides are visited.
    for (const auto& [name, count] : later.byName)
        names[name] += 0;
    for (const auto& [name, ignored] : names) {
        auto a = first.byName.find(name);
        auto b = later.byName.find(name);
        int before = a == first.byName.end() ? 0 : a->second;
        int after = b == later.byName.end() ? 0 : b->second;
        if (before != after)
            text += " " + name + ": " + std::to_string(before) + " -> " + std::to_string(after) + ";";
    }
    return text;
}

// The walk starts at the object itself, so a root counts as inside; a null root matches nothing.
bool InLevel(const SceneObject& object, const SceneObject* world, const SceneObject* playerCopy) {
    for (const Transform* t = &object.transform; t; t = t->parent()) {
        if (&t->object() == world || &t->object() == playerCopy)
            return true;
    }
    return false;
}

Holdings Take(GameScene& game) {
    Holdings h;
    const SceneObject* world = game.gameplay().world().get();
    const SceneObject* playerCopy = nullptr;
    if (SceneObject* player = game.gameplay().player.get())
        playerCopy = player->transform.parent() ? &player->transform.parent()->object() : player;
    std::size_t levelSources = 0;
    for (const auto& object : game.engine.scene.objects()) {
        if (object->destroyQueued())
            continue;
        bool inLevel = InLevel(*object, world, playerCopy);
        std::size_t sources = object->GetAll<SoundSource>().size();
        (inLevel ? levelSources : h.soundSources) += sources;
        if (inLevel)
            continue;
        ++h.objects;
        ++h.byName[object->name];
    }
    // These two are engine-wide counts, not split by level.
    h.tweens = game.engine.tweens.activeCount();
    h.routines = game.engine.routines.count();
    return h;
}
}  // namespace

// Match after match, nothing of a match outlives it: the main menu after the twentieth match holds as many
// objects, tweens, routines and sound sources as after the second.
TEST(Soak, TwentyMatchesLeaveNothingBehind) {
    GameScene game(1, 5);
    Autopilot pilot(game.engine);
    game.engine.input.SetSource(&pilot);
    std::map<int, Holdings> seen;
    int booked = 0;
    bool inResult = false;
    // The tally is captured by reference and carries over: the second run starts from 2 booked
    // matches and needs 18 more.
    auto settledMenuAfter = [&](int matches) {
        return [&, matches] {
            UIState state = game.ui().guiActiveState;
            if (state == UIState::SuccessLevel || state == UIState::FailLevel)
                inResult = true;
            if (inResult && state == UIState::MainMenu) {
                inResult = false;
                ++booked;
            }
            // The interface can also read MainMenu during a match, hence the scene state check.
            return booked >= matches && state == UIState::MainMenu &&
                   game.gameplay().state() == SceneState::MainMenu && game.gameplay().world();
        };
    };
    ASSERT_TRUE(game.RunUntil(settledMenuAfter(2), 2 * 300.0));
    seen[2] = Take(game);
    ASSERT_TRUE(game.RunUntil(settledMenuAfter(20), 18 * 300.0));
    seen[20] = Take(game);
    // The pilot is destroyed before the game, so the input must let go of it first.
    game.engine.input.SetSource(nullptr);

    EXPECT_EQ(seen[20], seen[2]) << "grown:" << Difference(seen[2], seen[20]);
}
