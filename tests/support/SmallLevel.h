#pragma once

#include <string>

// A level template written by a test, small enough to read at a glance: a flat walkable ground, the
// navigation object, a row of spawn points and a row of bots. Each bot carries the components the match
// and the asset check look for and sits under a root of its own, unless the test asks for the faults the
// real levels must never have (no navigation object, bots straight under the level root).
struct SmallLevel {
    int bots = 0;
    int spawnPoints = 0;
    bool navMesh = true;
    bool botRoots = true;

    // The template as JSON, its root named `name`.
    std::string Json(const std::string& name) const {
        std::string children =
            R"({"name": "Ground", "tag": "Platform", "transform": {"position": [0, -0.3, 0]},
            "components": [{"type": "BoxCollider", "size": [16, 1, 16]}]})";
        if (navMesh)
            children += R"(, {"name": "NavMesh", "tag": "NavMesh", "components": [{"type": "NavSurface"}]})";
        for (int i = 1; i <= spawnPoints; ++i) {
            children += R"(, {"name": "BombSpawnPoint)" + std::to_string(i) +
                        R"(", "tag": "BombSpawnPoint", "transform": {"position": [)" + Along(i) +
                        ", 0.2, 5]}}";
        }
        for (int i = 1; i <= bots; ++i) {
            std::string bot = Bot(i);
            children += botRoots ? R"(, {"name": "BotRoot)" + std::to_string(i) +
                                       R"(", "transform": {"position": [)" + Along(i) +
                                       R"(, 0.2, 2]}, "children": [)" + bot + "]}"
                                 : ", " + bot;
        }
        return R"({"name": ")" + name + R"(", "children": [)" + children + "]}";
    }

private:
    // The x of the i-th object of a row, spread over the ground.
    static std::string Along(int i) { return std::to_string(-6 + 2 * i); }

    static std::string Bot(int i) {
        std::string n = std::to_string(i);
        return R"({"name": "Bot)" + n + R"(", "tag": "Bot", "layer": "Character", "components": [
            {"type": "RigidBody", "isKinematic": true, "useGravity": false},
            {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "AnimationController"}, {"type": "CharAnimator"}, {"type": "CharCollecter"},
            {"type": "AnimationEventController"}, {"type": "Bot"}, {"type": "NavAgent", "radius": 0.35}],
            "children": [{"name": "Hips", "transform": {"position": [0, 0.95, 0]}},
                         {"name": "BombPlace", "tag": "BombPlace", "transform": {"position": [0, 2.25, 0]}}]})";
    }
};
