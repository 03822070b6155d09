#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterCore.h"

class CharCollecter;
class NavAgent;
class NavSurface;
class WorldText;

// A computer-controlled rival. Every frame it chooses by its bomb status: a carrier chases the closest
// reachable live rival, the others flee to one of the safe points farthest from the carrier. Outside a
// match it dances facing the player.
class Bot : public CharacterCore {
public:
    std::string myName;
    std::shared_ptr<std::vector<glm::vec3>> movePoints = std::make_shared<std::vector<glm::vec3>>();
    std::vector<Ref<SceneObject>> rivals;

    void OnFirstFrame() override;
    void OnFrame() override;

    void DecideTarget();
    void ProcessBomb();
    void FindClosestEnemy();
    void FindFarthestSafePoint(glm::vec3 fromPoint, glm::vec3 excludePoint);
    // Whether the agent can reach `pos` itself, not merely the nearest reachable spot. The answer for a
    // point is kept until the navigation surface is rebuilt: the safe points and a standing rival are asked
    // about on every frame.
    bool CanReachPoint(glm::vec3 pos);
    void DisableAgent();
    void EnableAgent();
    // Back to the base speed, the agent's included.
    void ResetSpeed() override;

    Ref<SceneObject> target() const { return targetObject; }
    float speed() const { return activeMoveSpeed; }

    static constexpr std::array<const char*, 28> names = {
        "Ruth",   "Jackson",    "Debra",  "Allen",     "Gerald",  "Harris",  "Raymond",
        "Carter", "Jacqueline", "Torres", "Joseph",    "Nelson",  "Carlos",  "Sanchez",
        "Ralph",  "Clark",      "Jean",   "Alexander", "Stephen", "Roberts", "Eric",
        "Long",   "Amanda",     "Scott",  "Teresa",    "Diaz",    "Wanda",   "Thomas"};
    static constexpr float moveSpeed = 3.4f;

private:
    // Where a carrier heads for to touch `target`, and whether it steers round others on the way. A carrier
    // ready to pass charges straight at it, since one that kept its distance would never touch it; until it
    // is ready it keeps its distance like everyone else; ready while still touching from before (a touch
    // that began too early passes nothing), it steps back first.
    glm::vec3 ChaseGoal(SceneObject& target);

    glm::vec3 targetPoint{0.0f, 100.0f, 0.0f};  // above 50: no flight target yet
    Ref<SceneObject> targetObject;
    Ref<SceneObject> chargedAt;  // the rival of the charge below
    bool charging = false;
    float activeMoveSpeed = moveSpeed;
    void Hold(bool held) override;
    void StopForGood() override { DisableAgent(); }

    Ref<NavAgent> agent;
    Ref<CharCollecter> collecter;
    Ref<WorldText> myNameText;
    const NavSurface* reachSurface = nullptr;  // the surface and build the kept answers belong to
    int reachVersion = -1;
    std::map<std::array<std::uint32_t, 3>, bool> reachable;  // by the point's coordinates, bit for bit
};
