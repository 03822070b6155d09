#include "characters/Bot.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "characters/CharAnimator.h"
#include "characters/CharCollecter.h"
#include "core/GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/util/Random.h"
#include "services/AnimationManager.h"
#include "services/TransformExtensions.h"

void Bot::OnFirstFrame() {
    LoadManagers();
    animator = object().Get<CharAnimator>();
    collecter = object().Get<CharCollecter>();
    agent = object().Get<NavAgent>();
    activeMoveSpeed = moveSpeed;
    if (agent)
        agent->speed = moveSpeed;
    myNameText = object().FindInDescendants<WorldText>();
    auto stunObjects = TransformExtensions::FindObjectsWithTag(transform(), "StunVfx");
    if (!stunObjects.empty())
        stunVfx = stunObjects.front()->Get<ParticleEffect>();
    myName = names[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(names.size())))];
    if (myNameText)
        myNameText->text = myName;
}

void Bot::OnFrame() {
    if (isDead || !gameplayManager)
        return;
    if (gameplayManager->state() != SceneState::InGame && gameplayManager->player) {
        if (animator)
            animator->SetAnimation(Animation::Dance, -1, true, false);
        transform().LookAt(gameplayManager->player->transform.position());
        return;
    }
    DecideTarget();
    ProcessBomb();
}

void Bot::DecideTarget() {
    if (!agent || agent->isStopped)
        return;
    if (hasBomb) {
        FindClosestEnemy();
        if (targetObject) {
            agent->SetDestination(targetObject->transform.position());
            if (animator)
                animator->SetAnimation(Animation::RunWithBomb, -1, true, false);
        } else if (animator) {
            animator->SetAnimation(Animation::Idle, -1, true, false);
        }
        return;
    }
    glm::vec3 position = transform().position();
    if (glm::distance(targetPoint, position) < 1.5f || targetPoint.y > 50.0f || !CanReachPoint(targetPoint)) {
        Ref<SceneObject> carrier = gameplayManager->bombCarrier;
        FindFarthestSafePoint(carrier ? carrier->transform.position() : position, targetPoint);
    }
    if (targetPoint.y < 10.0f) {
        agent->SetDestination(targetPoint);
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
        if (distance < bestDistance && rival->name != "dead" && CanReachPoint(rivalPosition)) {
            best = rival;
            bestDistance = distance;
        }
    }
    if (best && best != targetObject)
        targetObject = best;
}

bool Bot::CanReachPoint(glm::vec3 pos) {
    if (!agent)
        return false;
    const NavSurface* surface = agent->surface();
    if (!surface)
        return agent->CalculatePath(pos).complete();
    // Moving rivals leave an answer per frame behind; a full table starts again.
    if (surface != reachSurface || surface->version() != reachVersion || reachable.size() >= 256) {
        reachable.clear();
        reachSurface = surface;
        reachVersion = surface->version();
    }
    // Agents move only along the surface, so between builds the bot stays where it could reach the same
    // points from: the point alone decides.
    std::array<std::uint32_t, 3> key{std::bit_cast<std::uint32_t>(pos.x), std::bit_cast<std::uint32_t>(pos.y),
                                     std::bit_cast<std::uint32_t>(pos.z)};
    auto [entry, fresh] = reachable.try_emplace(key, false);
    if (fresh)
        entry->second = agent->CalculatePath(pos).complete();
    return entry->second;
}

void Bot::FindFarthestSafePoint(glm::vec3 fromPoint, glm::vec3 excludePoint) {
    auto& points = *movePoints;
    std::sort(points.begin(), points.end(), [fromPoint](glm::vec3 a, glm::vec3 b) {
        return glm::distance(a, fromPoint) > glm::distance(b, fromPoint);
    });
    int skip = std::min(static_cast<int>(points.size()) - 2, Random::Shared().Range(0, 3));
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

void Bot::Stun() {
    DisableAgent();
    if (animator)
        animator->SetAnimation(Animation::Stun, -1, true, false);
    if (stunVfx)
        stunVfx->Play();
    Ref<Bot> self = this;
    animManager->CallAfter(
        [self] {
            if (!self)
                return;
            self->EnableAgent();
            if (self->stunVfx)
                self->stunVfx->Stop();
            if (self->animator)
                self->animator->SetAnimation(Animation::Idle, -1, true, true);
        },
        1.0f);
}

void Bot::UpdateBombStatus(bool carrying, bool updatedByEnemy) {
    hasBomb = carrying;
    if (!carrying) {
        activeMoveSpeed = moveSpeed;
        if (agent)
            agent->speed = moveSpeed;
    }
    if (carrying && updatedByEnemy)
        Stun();
}

void Bot::SetDead() {
    object().name = "dead";
    isDead = true;
    DisableAgent();
    if (animator)
        animator->SetAnimation(Animation::Idle, -1, true, false);
}
