// The end of lives and matches: eliminations, the dead and win stages, coins and the camera shake.
#include <algorithm>

#include "characters/Bot.h"
#include "characters/CharAnimator.h"
#include "characters/CharCollecter.h"
#include "core/GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/TweenRunner.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "services/MatchEvents.h"
#include "ui/GUIManager.h"

// Ends lives and the match: a killed player leads to the dead stage and an emptied bot list to the
// win stage, each through a call delayed by 1.5 seconds that lapses if the match is torn down
// first. Both stages act only while the state is InGame and change it at once, so when both are
// pending the first to run decides the outcome. Coins gathered on the way build up in numCoins,
// which the end screens read.
void GamePlayManager::Kill(SceneObject& character) {
    if (events().on())
        events().Publish(CharacterKilled{CharacterName(character)});
    if (player == &character) {
        ui().FeelBlast();
        CallAfterInMatch([this] { Die(); }, 1.5f);
        return;
    }
    auto victim = std::find_if(bots.begin(), bots.end(),
                               [&](const Ref<Bot>& bot) { return bot && &bot->object() == &character; });
    if (victim != bots.end()) {
        Bot& bot = **victim;
        // `bot` refers to the component, not to the list's Ref, so it stays usable after the
        // erase.
        bots.erase(victim);
        for (Collider* collider : character.GetAll<Collider>())
            collider->enabled = false;
        scene().Destroy(bot);
        if (auto* botCollecter = character.Get<CharCollecter>())
            scene().Destroy(*botCollecter);
        // The body flies off as a ragdoll; a stopped agent left behind would be an unseen post that the
        // living step round.
        if (auto* agent = character.Get<NavAgent>())
            scene().Destroy(*agent);
        // SetupGame made the bots rivals of one another, so the removed one has to leave every
        // survivor's list as well.
        for (auto& survivor : bots) {
            if (survivor)
                std::erase(survivor->rivals, Ref<SceneObject>(character));
        }
    }
    // The one added stands for the player: two bots left show 3.
    ui().SetPlayersLeft(static_cast<int>(bots.size()) + 1);
    if (bots.empty())
        CallAfterInMatch([this] { RunWinStage(); }, 1.5f);
}

void GamePlayManager::Die() {
    if (_state != SceneState::InGame)
        return;
    if (events().on())
        events().Publish(PlayerDied{});
    ui().SetPlayersLeft(-1);
    SetState(SceneState::DeadStage);
    if (mainVCAM)
        mainVCAM->follow = nullptr;
    audioManager->PlaySfx("Fart", 1.0f);
    // numCoins and bonusMultiplier are read through `this` when the delay ends, so a coin gained
    // in those two seconds still shows.
    animManager->CallAfter(
        [this] {
            ShowPointer(false);
            audioManager->PlaySfx("LevelFail", 1.0f);
            // The fail screen's buttons credit what was picked up, so it is told how much that is.
            ui().SetUIState(UIState::FailLevel, true, static_cast<float>(numCoins), bonusMultiplier);
        },
        2.0f);
}

void GamePlayManager::RunWinStage() {
    if (_state != SceneState::InGame)
        return;
    if (events().on())
        events().Publish(PlayerWon{});
    SetState(SceneState::WinStage);
    bonusMultiplier = 1.0f;
    // Left-over velocity would carry or spin the body out of the pose set below.
    if (playerRigidbody) {
        playerRigidbody->SetVelocity(glm::vec3(0.0f));
        playerRigidbody->SetAngularVelocity(glm::vec3(0.0f));
    }
    SceneObject* camera = scene().FindTagged("MainCamera");
    if (player && camera)
        player->transform.LookAt(camera->transform.position());
    if (camera) {
        if (auto* effect = camera->FindInDescendants<ParticleEffect>())
            effect->Play();
    }
    if (player)
        scene().Spawn(*prefabs.at("Confetti"), player->transform.position(),
                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (animator)
        animator->SetAnimation(Animation::Dance, -1, true, false);
    if (player) {
        // LookAt can also tilt the body toward a camera at another height. Keeping the yaw alone
        // stands it upright: (20, 150, 0) becomes (0, 150, 0).
        glm::vec3 angles = ToEulerDegrees(player->transform.localRotation());
        player->transform.SetLocalRotation(EulerDegrees({0.0f, angles.y, 0.0f}));
    }
    audioManager->PlaySfx("LevelSuccess", 1.0f);
    animManager->CallAfter(
        [this] {
            ShowPointer(false);
            ui().SetUIState(UIState::SuccessLevel, true, static_cast<float>(numCoins), bonusMultiplier);
        },
        2.0f);
}

void GamePlayManager::GainCoin(glm::vec3) {
    ++numCoins;
    if (coinVfx)
        coinVfx->Play();
    ui().AddCollectibleToUI(1, -200.0f, 1.5f, false, true, glm::vec3(0.0f));
}

// Raises the noise amplitude to shakePower in the first half of the duration and lowers it to zero
// in the second: power 2 over 0.6 seconds climbs for 0.3 and falls for 0.3.
void GamePlayManager::CamShake(float shakePower, float shakeDuration, float shakeSpeed) {
    if (!mainVCAMshake)
        return;
    mainVCAMshake->frequencyGain = shakeSpeed;
    Ref<FollowCamera> rig = mainVCAM;
    // The tweens outlive this call, so the value sits on the heap, shared by `read` and `write`;
    // the second tween starts where the first left it.
    auto shake = std::make_shared<float>(0.0f);
    auto write = [rig, shake](float value) {
        *shake = value;
        if (rig)
            rig->noise.amplitudeGain = value;
    };
    float half = shakeDuration * 0.5f;
    auto read = [shake] { return *shake; };
    engine().tweens.To<float>(read, write, shakePower, half).OnComplete([this, read, write, half] {
        engine().tweens.To<float>(read, write, 0.0f, half);
    });
}
