#include "core/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "characters/Bot.h"
#include "core/GamePlayManager.h"
#include "math/SimMath.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavSurface.h"
#include "platform/ui/UiRect.h"
#include "services/MatchContext.h"
#include "ui/GUIManager.h"

namespace {
// A new touch when the wanted heading turns by more than this.
constexpr float turnThreshold = 12.0f;
// Untouched this long, a dropped bomb is picked up on purpose so a match never stalls.
constexpr double dropPatience = 4.0;
// A settled result screen is read this long before a button is tapped: its plain button grows in
// over this time, so a run's screenshot can show the whole screen.
constexpr double resultReading = 1.5;

float HeadingOf(glm::vec3 direction) {
    float degrees = SimMath::Atan2(direction.x, direction.z) * 57.29578f;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

float TurnBetween(float a, float b) {
    float turn = std::fmod(std::abs(a - b), 360.0f);
    return turn > 180.0f ? 360.0f - turn : turn;
}

NavSurface* Surface(const Scene& scene) {
    SceneObject* holder = scene.FindTagged("NavMesh");
    return holder ? holder->Get<NavSurface>() : nullptr;
}
}  // namespace

void Autopilot::Pump(Input& input, double time) {
    const RootManager& managers = MatchContext::Of(_engine).registry;
    auto* gameplay = static_cast<GamePlayManager*>(managers.gameplayManager.get());
    auto* ui = static_cast<GUIManager*>(managers.uiManager.get());
    if (!gameplay || !ui)
        return;

    if (_tapping) {
        input.Push(InputEvent::PointerUp(input.pointer().position));
        _tapping = false;
        return;
    }
    if (ui->guiActiveState == UIState::SuccessLevel || ui->guiActiveState == UIState::FailLevel) {
        if (_resultSince < 0.0)
            _resultSince = time;
        if (_held) {
            Release(input);
        } else if (ui->buttonsArmed() && time - _resultSince >= resultReading && time - _tappedAt > 0.5) {
            TapResultButton(input);
            _tappedAt = time;
        }
        return;
    }
    _resultSince = -1.0;
    SceneObject* player = gameplay->player.get();
    bool menu = gameplay->state() == SceneState::MainMenu && ui->guiActiveState == UIState::MainMenu;
    if (!player || (!menu && gameplay->state() != SceneState::InGame)) {
        if (_held)
            Release(input);
        return;
    }
    float heading;
    if (ChooseHeading(*player, heading)) {
        Steer(input, heading);
    } else if (menu && !_held) {
        Steer(input, 0.0f);  // the touch that starts the match
    } else if (_held && !menu) {
        Release(input);
    }
}

bool Autopilot::PathStart(glm::vec3 from, glm::vec3 to, glm::vec3& towards, float& length) const {
    NavSurface* surface = Surface(_engine.scene);
    if (!surface)
        return false;
    NavPath path = surface->CalculatePath(from, to);
    if (!path.complete() || path.corners.empty())
        return false;
    length = 0.0f;
    glm::vec3 previous = from;
    towards = path.corners.back();
    bool found = false;
    for (glm::vec3 corner : path.corners) {
        length += glm::distance(previous, corner);
        previous = corner;
        glm::vec3 flat = corner - from;
        flat.y = 0.0f;
        if (!found && glm::length(flat) > 0.3f) {
            towards = corner;
            found = true;
        }
    }
    return true;
}

bool Autopilot::ChooseHeading(const SceneObject& player, float& heading) {
    auto& gameplay = static_cast<GamePlayManager&>(*MatchContext::Of(_engine).registry.gameplayManager);
    if (gameplay.state() != SceneState::InGame)
        return false;
    glm::vec3 from = player.transform.position();
    glm::vec3 towards;
    float length;

    // Carrying: run at the nearest rival that can be reached.
    if (gameplay.bombCarrier == &player) {
        float best = std::numeric_limits<float>::max();
        glm::vec3 bestTowards(0.0f);
        for (const Ref<Bot>& bot : gameplay.botsInPlay()) {
            if (!bot || bot->isDead)
                continue;
            if (PathStart(from, bot->transform().position(), towards, length) && length < best) {
                best = length;
                bestTowards = towards;
            }
        }
        if (best == std::numeric_limits<float>::max())
            return false;
        heading = HeadingOf(bestTowards - from);
        return true;
    }

    // A dropped bomb that nobody takes is taken on purpose, so the match goes on.
    SceneObject* bomb = gameplay.bomb.get();
    bool dropped = bomb && bomb->tag == "Bomb" && !gameplay.bombCarrier;
    if (!dropped)
        _bombDroppedAt = -1.0;
    if (dropped && _bombDroppedAt < 0.0)
        _bombDroppedAt = _engine.clock.time;
    if (dropped && _engine.clock.time - _bombDroppedAt > dropPatience &&
        PathStart(from, bomb->transform.position(), towards, length)) {
        heading = HeadingOf(towards - from);
        return true;
    }

    // Otherwise flee the carrier, or the dropped bomb: the reachable spot nearby farthest from it.
    SceneObject* threat = gameplay.bombCarrier ? gameplay.bombCarrier.get() : (dropped ? bomb : nullptr);
    if (!threat)
        return false;
    glm::vec3 danger = threat->transform.position();
    if (glm::distance(danger, from) > 9.0f)
        return false;
    // The spots are tried from the farthest from danger (the first of equals first), so the first one with
    // a short enough path is the best, and the others' paths need not be asked for.
    struct Spot {
        glm::vec3 at;
        float score;
    };
    std::array<Spot, 12> spots;
    for (int i = 0; i < 12; ++i) {
        float angle = static_cast<float>(i) * 30.0f * 0.017453292f;
        glm::vec3 spot = from + 4.0f * glm::vec3(SimMath::Sin(angle), 0.0f, SimMath::Cos(angle));
        spots[static_cast<std::size_t>(i)] = {spot, glm::distance(spot, danger)};
    }
    std::stable_sort(spots.begin(), spots.end(),
                     [](const Spot& a, const Spot& b) { return a.score > b.score; });
    for (const Spot& spot : spots) {
        if (PathStart(from, spot.at, towards, length) && length <= 7.0f) {
            heading = HeadingOf(towards - from);
            return true;
        }
    }
    return false;
}

void Autopilot::Steer(Input& input, float heading) {
    const Display& display = _engine.display;
    glm::vec2 center(static_cast<float>(display.width()) * 0.5f, static_cast<float>(display.height()) * 0.4f);
    if (_dragPending) {
        float reach = 0.2f * static_cast<float>(display.width());
        float radians = _heading * 0.017453292f;
        glm::vec2 drag = reach * glm::vec2(SimMath::Sin(radians), SimMath::Cos(radians));
        // The joystick ignores a drag that is exactly level or upright: keep both offsets a pixel at least.
        for (int axis = 0; axis < 2; ++axis) {
            if (std::abs(drag[axis]) < 1.0f)
                drag[axis] = drag[axis] < 0.0f ? -1.0f : 1.0f;
        }
        input.Push(InputEvent::PointerMove(center + drag));
        _dragPending = false;
        return;
    }
    if (_held && TurnBetween(heading, _heading) <= turnThreshold)
        return;
    if (_held)
        input.Push(InputEvent::PointerUp(center));
    input.Push(InputEvent::PointerDown(center));
    _held = true;
    _dragPending = true;
    _heading = heading;
}

void Autopilot::Release(Input& input) {
    input.Push(InputEvent::PointerUp(input.pointer().position));
    _held = false;
    _dragPending = false;
}

void Autopilot::TapResultButton(Input& input) {
    auto& ui = static_cast<GUIManager&>(*MatchContext::Of(_engine).registry.uiManager);
    const char* section =
        ui.guiActiveState == UIState::SuccessLevel ? "LevelSuccessSection" : "LevelFailedSection";
    SceneObject* screen = _engine.scene.FindNamed(section);
    Transform* buttonObject = screen ? screen->transform.Child("ButtonRewarded") : nullptr;
    UiRect* rect = buttonObject ? buttonObject->object().Get<UiRect>() : nullptr;
    if (!rect)
        return;
    input.Push(InputEvent::PointerDown(rect->screenRect().center()));
    _tapping = true;
}
