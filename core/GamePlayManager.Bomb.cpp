// The bomb cycle of a match: the start, the hand-out circulation, the release and the countdown.
#include <algorithm>
#include <cmath>

#include "characters/Bomb.h"
#include "characters/BombIndicators.h"
#include "characters/Bot.h"
#include "characters/CharMovement.h"
#include "core/GamePlayManager.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/render/FollowCamera.h"
#include "platform/tween/ColorTweens.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "progression/LevelManager.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "services/MatchEvents.h"
#include "ui/GUIManager.h"

void GamePlayManager::StartGame() {
    // A call from any other screen does nothing, so a match cannot be started over a running one.
    if (ui().guiActiveState != UIState::MainMenu)
        return;
    // the match starts in what the player wears, facing the way the body does, seen from the menu's view
    ShowLook(-1);
    if (mainVCAM)
        mainVCAM->DropCloseUp();
    levelManager->OnLevelStart();
    // The state has to change before the circulation starts, because ShowPointer shows nothing
    // outside InGame.
    SetState(SceneState::InGame);
    ui().SetUIState(UIState::InGame, true, 0.0f, 1.0f);
    StartBombCirculation(3, true);
    // StartBombCirculation has just shown the pointer; for the opening hand-out it is hidden again
    // until ReleaseBomb brings it back. Later rounds keep it visible throughout.
    if (bombPointer) {
        bombPointer->counterText->text = "";
        bombPointer->object().SetActive(false);
    }
}

void GamePlayManager::ShowPointer(bool visible) {
    // A bomb that outlives a decided match is no longer the player's business.
    if (bombPointer)
        bombPointer->object().SetActive(visible && _state == SceneState::InGame);
}

// Spawns a fresh bomb and starts its hand-out of about `duration` seconds. With shouldStonePlayers
// the characters are held until ReleaseBomb; without it they keep running meanwhile.
void GamePlayManager::StartBombCirculation(int duration, bool shouldStonePlayers) {
    const Template& bombTemplate = *prefabs.at("bomb");
    SceneObject& copy = scene().Spawn(bombTemplate, glm::vec3(0.0f), bombTemplate.objects().front().rotation,
                                      _world ? &_world->transform : nullptr);
    bomb = copy;
    // Only objects tagged "Bomb" can be picked up: the circulating bomb is out of reach.
    copy.tag = "Untagged";
    if (bombPointer) {
        bombPointer->targetBomb = copy;
        bombPointer->counterText->text = "";
        ShowPointer(true);
    }
    if (shouldStonePlayers) {
        if (movement)
            movement->canMove = false;
        for (auto& bot : bots) {
            if (bot)
                bot->DisableAgent();
        }
    }
    // The last second of -1 makes second 0 count as new, so the full number pops up at once, and a
    // last wait as long as the whole hand-out puts no real cap on the first hop.
    StartRoutine(CirculateBomb(0, 0.0f, duration, -1, static_cast<float>(duration)));
}

// Makes one hop and then starts itself again for the next, carrying its progress in the arguments.
// Target 0 is the player and target i is bots[i - 1]; curTime is the sum of the waits so far, not
// a clock reading.
Routine GamePlayManager::CirculateBomb(int bombTargetIndex, float curTime, int totalTime, int lastSecond,
                                       float lastWaitTime) {
    int s = static_cast<int>(curTime);
    if (lastSecond < s) {
        lastSecond = s;
        uiManager->PopText(std::to_string(totalTime - s), true, "#FFFFFF");
    }
    float r = engine().random.Range(0.2f, 0.4f);
    // Hops quicken as time runs out: with a total of 3 the first wait is 3 / 5 = 0.6 s and the
    // second 2.4 / 5 = 0.48 s, until the random floor r takes over. The cap by the last wait keeps
    // a larger r from slowing the hops again.
    float w = std::min(lastWaitTime, std::max((static_cast<float>(totalTime) - curTime) / 5.0f, r));
    float t = curTime + w;
    // The release comes as soon as another wait would reach the total, so the hand-out ends up to
    // one wait early.
    if (t >= static_cast<float>(totalTime)) {
        ReleaseBomb();
        co_return;
    }
    if (!bomb)
        co_return;

    // An index past the bots can only follow an elimination during the hand-out; it wraps to the player.
    int botCount = static_cast<int>(bots.size());
    if (bombTargetIndex > botCount)
        bombTargetIndex = 0;
    Ref<SceneObject> target =
        bombTargetIndex == 0
            ? player
            : Ref<SceneObject>(bots[bombTargetIndex - 1] ? &bots[bombTargetIndex - 1]->object() : nullptr);
    // For an empty slot the bomb stays with its last holder, but the beep and the wait still take
    // their turn.
    if (target) {
        bomb->transform.SetPosition(target->transform.position() + glm::vec3(0, 3, 0));
        bomb->transform.SetParent(&target->transform, true);
        if (events().on())
            events().Publish(BombHopped{CharacterName(*target)});
    }
    audioManager->PlaySfx("Beep", 1.0f);
    int next = (bombTargetIndex + 1) % (botCount + 1);

    co_await WaitSeconds{w};
    // The bots and the bomb may change during the wait, so the next run looks them up afresh.
    StartRoutine(CirculateBomb(next, t, totalTime, lastSecond, w));
}

// Ends the hand-out: the tag makes the bomb one that can be picked up, and the world as parent
// stops it following its last holder. The characters are set free even if the bomb is gone.
void GamePlayManager::ReleaseBomb() {
    if (bomb) {
        bomb->tag = "Bomb";
        bomb->transform.SetParent(_world ? &_world->transform : nullptr, true);
        if (events().on())
            events().Publish(BombReleased{});
    }
    audioManager->PlaySfx("BeepT", 1.5f);
    ShowPointer(true);
    if (movement)
        movement->canMove = true;
    for (auto& bot : bots) {
        if (bot)
            bot->EnableAgent();
    }
}

// Runs on two timers: bombCounter is how long the bomb has been carried and decides the explosion,
// secondCounter only paces the display. A frame without a carrier sets the carried time back to
// zero.
void GamePlayManager::RunBombCounter() {
    if (!bombCarrier) {
        bombCounter = 0.0f;
        return;
    }
    float dt = engine().clock.deltaTime;
    bombCounter += dt;
    secondCounter += dt;
    // A tick falls on the first frame past a full second, so the number shown is worked out from
    // bombCounter rather than by counting ticks. With an explosion time of 10, a bombCounter of
    // 3.02 shows 7.
    if (secondCounter > 1.0f) {
        secondCounter = 0.0f;
        // Rounded to nearest, ties to even, as the countdown has always shown it.
        int n = bombExplosionTime - static_cast<int>(std::nearbyint(bombCounter));
        if (bombPointer) {
            Text& counterText = *bombPointer->counterText;
            if (n <= 3)
                TweenColor(engine().tweens, counterText, Color::White(), 0.5f).From(Color{1, 0, 0, 1});
            engine()
                .tweens.Scale(bombPointer->counter->transform(), glm::vec3(1.0f), 0.5f)
                .From(glm::vec3(1.75f));
            counterText.text = std::to_string(n);
        }
    }
    if (bombCounter > static_cast<float>(bombExplosionTime)) {
        bombCounter = 0.0f;
        // Cleared before Explode, so the following frames find no carrier and do not set the bomb
        // off again.
        bombCarrier = nullptr;
        if (bomb) {
            if (Bomb* live = bomb->Get<Bomb>())
                live->Explode();
        }
    }
}

// Clears every reference to the bomb, takes the bomb status from the player and all bots without
// looking for the holder, and plans the next round. The second false says no character handed
// anything over, so nobody is stunned.
void GamePlayManager::BombExploded() {
    if (bombPointer) {
        bombPointer->targetBomb = nullptr;
        ShowPointer(false);
    }
    bombCarrier = nullptr;
    bomb = nullptr;
    if (player) {
        if (auto* playerMovement = player->Get<CharMovement>())
            playerMovement->UpdateBombStatus(false, false);
    }
    for (auto& bot : bots) {
        if (bot)
            bot->UpdateBombStatus(false, false);
    }
    uiManager->PopText("BOMB EXPLODED!", true, "#FFFFFF");
    // The bomb outlives a decided match; its restart must not land in the next one.
    CallAfterInMatch(
        [this] {
            // Passing false lets the characters run on during this hand-out, unlike the one that
            // opens the match.
            if (_state == SceneState::InGame)
                StartBombCirculation(3, false);
        },
        2.0f);
}
