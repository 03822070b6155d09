#include "characters/Bot.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "characters/CharAnimator.h"
#include "characters/CharCollecter.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "services/AnimationManager.h"
#include "services/MatchRules.h"
#include "services/TransformExtensions.h"

void Bot::OnFirstFrame() {
    LoadManagers();
    FindCharacterParts();
    collecter = object().Get<CharCollecter>();
    agent = object().Get<NavAgent>();
    activeMoveSpeed = moveSpeed;
    if (agent)
        agent->speed = moveSpeed;
    myNameText = object().FindInDescendants<WorldText>();
    myName = names[static_cast<std::size_t>(engine().random.Range(0, static_cast<int>(names.size())))];
    if (myNameText)
        myNameText->text = myName;
}

void Bot::OnFrame() {
    if (isDead || !gameplayManager)
        return;
    if (gameplayManager->state() != SceneState::InGame && gameplayManager->player) {
        if (animator)
            animator->SetAnimation(Animation::Dance, -1, true, false);
        // Facing the player replaces steering here: the return keeps destinations and the speed
        // gain from changing outside a match.
        transform().LookAt(gameplayManager->player->transform.position());
        return;
    }
    DecideTarget();
    ProcessBomb();
}

void Bot::DecideTarget() {
    if (!agent || agent->isStopped)
        return;
    agent->avoidOthers = true;
    if (hasBomb) {
        FindClosestEnemy();
        if (targetObject) {
            agent->SetDestination(ChaseGoal(*targetObject));
            if (animator)
                animator->SetAnimation(Animation::RunWithBomb, -1, true, false);
        } else if (animator) {
            animator->SetAnimation(Animation::Idle, -1, true, false);
        }
        return;
    }
    glm::vec3 position = transform().position();
    // A flight point is kept until the bot is within 1.5 of it or it can no longer be reached, so
    // the carrier's movement alone does not make the bot change course. The starting height of 100
    // forces a first choice.
    if (glm::distance(targetPoint, position) < 1.5f || targetPoint.y > 50.0f || !CanReachPoint(targetPoint)) {
        // With no carrier yet, the bot measures from its own position and so wanders to a distant
        // point.
        Ref<SceneObject> carrier = gameplayManager->bombCarrier;
        FindFarthestSafePoint(carrier ? carrier->transform.position() : position, targetPoint);
    }
    // If no point was ever found, targetPoint still has its starting height of 100, and the bot
    // idles instead of heading for it.
    if (targetPoint.y < 10.0f) {
        agent->SetDestination(targetPoint);
        // During the hit cooldown the run request is held back, or it would replace the hit
        // reaction on the next frame.
        if (animator && !(collecter && collecter->isHitCooldown))
            animator->SetAnimation(Animation::RunWithoutBomb, -1, true, false);
    } else if (animator) {
        animator->SetAnimation(Animation::Idle, -1, true, false);
    }
}

void Bot::FindClosestEnemy() {
    Ref<SceneObject> best;
    float bestDistance = std::numeric_limits<float>::max();
    glm::vec3 position = transform().position();
    for (const auto& rival : rivals) {
        if (!rival)
            continue;
        glm::vec3 rivalPosition = rival->transform.position();
        float distance = glm::distance(rivalPosition, position);
        // The distance comes first so that reachability is asked only for a rival closer than the
        // best one so far.
        if (distance < bestDistance && rival->name != "dead" && CanReachPoint(rivalPosition)) {
            best = rival;
            bestDistance = distance;
        }
    }
    if (best && best != targetObject)
        targetObject = best;
}

glm::vec3 Bot::ChaseGoal(SceneObject& target) {
    // Beyond where two characters' touch volumes meet, so that a charge from there makes a touch begin.
    constexpr float apart = 1.05f;
    // -1 is the collecter's mark that the pass cooldown has run out; while the clock runs no
    // charge may start.
    bool ready = collecter && collecter->bombCounter == -1.0f;
    // A charge belongs to one rival and one cooldown: a new target or a restarted clock ends it.
    if (!ready || chargedAt != &target)
        charging = false;
    chargedAt = &target;
    glm::vec3 goal = target.transform.position();
    glm::vec3 position = transform().position();
    // Height is left out, so a slope between the two does not make them seem farther apart than
    // their touch volumes are.
    glm::vec2 gap(goal.x - position.x, goal.z - position.z);
    float distance = glm::length(gap);
    // Once begun, the charge goes on until the touch: slowing down short of it would leave the carrier
    // hovering at the edge of the touch for good.
    if (ready && distance > apart)
        charging = true;
    agent->avoidOthers = !charging;
    // The tiny-distance case also protects the division below when both stand on the same spot.
    if (!ready || charging || distance < 1e-3f)
        return goal;
    // Ready while still touching from before: it steps back out of the touch to begin a new one.
    glm::vec2 back = -gap / distance * (apart + 0.25f);
    // The goal lies 1.3 from the target on the bot's own side: with a gap of (0.6, 0) back is
    // (-1.3, 0). That is beyond the 1.05 limit, so once the bot is out there the charge begins.
    return goal + glm::vec3(back.x, 0.0f, back.y);
}

bool Bot::CanReachPoint(glm::vec3 pos) {
    if (!agent)
        return false;
    const NavSurface* surface = agent->surface();
    if (!surface)
        return agent->CanReach(pos);
    // Moving rivals leave an answer per frame behind; a full table starts again.
    if (surface != reachSurface || surface->version() != reachVersion || reachable.size() >= 256) {
        reachable.clear();
        // Both the surface and its version are recorded, since either one changing makes the kept
        // answers stale.
        reachSurface = surface;
        reachVersion = surface->version();
    }
    // Agents move only along the surface, so between builds the bot stays where it could reach the same
    // points from: the point alone decides.
    std::array<std::uint32_t, 3> key{std::bit_cast<std::uint32_t>(pos.x), std::bit_cast<std::uint32_t>(pos.y),
                                     std::bit_cast<std::uint32_t>(pos.z)};
    // A single lookup both finds a known answer and reserves a place for a new one; the false is
    // replaced at once when the entry is fresh.
    auto [entry, fresh] = reachable.try_emplace(key, false);
    if (fresh)
        entry->second = agent->CanReach(pos);
    return entry->second;
}

void Bot::FindFarthestSafePoint(glm::vec3 fromPoint, glm::vec3 excludePoint) {
    auto& points = *movePoints;
    // stable: equally far points keep their order, which each standard library would settle its own way
    std::stable_sort(points.begin(), points.end(), [fromPoint](glm::vec3 a, glm::vec3 b) {
        return glm::distance(a, fromPoint) > glm::distance(b, fromPoint);
    });
    int skip = std::min(static_cast<int>(points.size()) - 2, engine().random.Range(0, 3));
    for (int i = std::max(skip, 0); i < static_cast<int>(points.size()); ++i) {
        if (glm::distance(points[i], excludePoint) > 0.2f && CanReachPoint(points[i])) {
            targetPoint = points[i];
            return;
        }
    }
}

void Bot::ProcessBomb() {
    if (!hasBomb)
        return;
    // The gain is per second and unbounded: after 10 s of carrying, 3.4 has become 5.0.
    activeMoveSpeed += engine().clock.deltaTime * 0.16f;
    if (agent)
        agent->speed = activeMoveSpeed;
}

void Bot::DisableAgent() {
    if (agent)
        agent->isStopped = true;
}

void Bot::EnableAgent() {
    if (agent)
        agent->isStopped = false;
}

void Bot::Hold(bool held) {
    if (held)
        DisableAgent();
    else
        EnableAgent();
}

void Bot::ResetSpeed() {
    activeMoveSpeed = moveSpeed;
    if (agent)
        agent->speed = moveSpeed;
}
