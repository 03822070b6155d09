/*
 * Loads the match's templates, builds a match from them and tears it down again. Creation finds
 * the camera and pointer and loads the templates; the first frame fetches the managers and builds
 * the current level. SetupGame appends to the bot, spawn point and name lists that EndSession
 * empties, so a teardown has to come between two set-ups. Each teardown also raises matchNumber,
 * by which delayed calls tell whether their match is still on.
 */
#include "core/GamePlayManager.h"

#include <algorithm>
#include <stdexcept>

#include "characters/BombIndicators.h"
#include "characters/Bot.h"
#include "characters/CharAnimator.h"
#include "characters/CharCollecter.h"
#include "characters/CharMovement.h"
#include "core/MatchRequirements.h"
#include "look/Dresser.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/ParticleEffect.h"
#include "progression/LevelManager.h"
#include "progression/PlayerPreferences.h"
#include "services/AnimationManager.h"
#include "services/Looks.h"
#include "services/MatchContext.h"
#include "services/MatchEvents.h"
#include "services/ResourceLoader.h"
#include "ui/GUIManager.h"

namespace {
// The template at `path`. The loader's own message for a missing one names no file, and whoever fixes
// the assets needs to know which one the game looked for.
std::shared_ptr<Template> LoadTemplate(AssetStore& assets, const std::string& path) {
    try {
        return ResourceLoader::LoadPrefab(assets, path);
    } catch (const FileNotFoundError& e) {
        // The error keeps its type, so a caller that catches FileNotFoundError still does, now
        // with a text that starts like "Prefabs/Player/Hit.json: ".
        throw FileNotFoundError(path + ".json: " + e.what());
    }
}
}  // namespace

GUIManager& GamePlayManager::ui() const {
    // The cast is unchecked and the slot is dereferenced, so uiManager must already hold a
    // GUIManager.
    return static_cast<GUIManager&>(*uiManager);
}

const Template& GamePlayManager::Prefab(const std::string& key) const {
    // An unknown key throws std::out_of_range, where operator[] would add an empty pointer. The
    // template stays owned by the map.
    return *prefabs.at(key);
}

void GamePlayManager::SetState(SceneState state) {
    if (state == _state)
        return;
    // Stored before the event goes out, so a listener that asks for the state gets the new one.
    // Setting the current state again publishes nothing.
    _state = state;
    if (events().on())
        events().Publish(SceneStateChanged{state});
}

void GamePlayManager::OnCreate() {
    MatchContext::Of(engine()).registry.gameplayManager = this;
    if (SceneObject* rig = scene().FindTagged("MainVCAM"))
        mainVCAM = rig->Get<FollowCamera>();
    if (SceneObject* pointer = scene().FindTagged("Pointer"))
        bombPointer = pointer->Get<BombIndicators>();
    if (mainVCAM)
        mainVCAMshake = &mainVCAM->noise;
    // Zero gains keep the camera still until CamShake raises them.
    if (mainVCAMshake) {
        mainVCAMshake->amplitudeGain = 0.0f;
        mainVCAMshake->frequencyGain = 0.0f;
    }
    LoadResources();
}

void GamePlayManager::OnFirstFrame() {
    // Has to come first: SetupGame goes through the interface manager, and the level number comes
    // from levelManager.
    LoadManagers();
    PreloadVfxs();
    SetupGame(levelManager->realLevel());
}

void GamePlayManager::LoadResources() {
    for (const auto& row : MatchRequirements::templates) {
        prefabs[row.key] = LoadTemplate(engine().assets, row.path);
        // A bomb without its Bomb component would never go off, and the match would never end.
        const auto& objects = prefabs[row.key]->objects();
        // A null rootComponent skips the check. The test for an empty template precedes front(),
        // which is undefined on an empty vector.
        if (row.rootComponent &&
            (objects.empty() ||
             std::none_of(objects.front().components.begin(), objects.front().components.end(),
                          [&](const auto& c) { return c.type->name == row.rootComponent; })))
            throw AssetError(std::string(row.path) + ".json: the root needs a " + row.rootComponent +
                             " component");
    }
    // Position in this list is the look's index, so a second load must start from empty rather
    // than append.
    lookTemplates.clear();
    for (int look = 0; look < static_cast<int>(Looks().size()); ++look) {
        lookTemplates.push_back(LoadTemplate(engine().assets, LookPath(look)));
        Dresser::Check(*lookTemplates.back(), LookPath(look) + ".json");
    }
}

// Throws instead of returning null, so callers can use the reference at once; `where` opens the
// message to name the template at fault.
SceneObject& GamePlayManager::RequireChild(SceneObject& parent, const char* childName,
                                           const std::string& where) const {
    Transform* child = parent.transform.Child(childName);
    if (!child)
        throw std::runtime_error(where + ": no child object named \"" + childName + "\"");
    return child->object();
}

void GamePlayManager::SetupGame(int level) {
    // The player, at its spawn point, with the components the match drives.
    const std::string playerPath = "Prefabs/Player/Player.json";
    SceneObject& playerCopy = scene().Spawn(*prefabs.at("Player"), playerSpawnPoint, glm::quat(1, 0, 0, 0));
    SceneObject& dummy = RequireChild(playerCopy, MatchRequirements::playerCharacter, playerPath);
    // `player` is the character inside the spawned copy, not the copy's root, which is why
    // EndSession climbs to the parent to destroy it.
    player = dummy;
    playerRigidbody = dummy.Get<RigidBody>();
    movement = dummy.Get<CharMovement>();
    animator = dummy.Get<CharAnimator>();
    collecter = dummy.Get<CharCollecter>();
    if (!playerRigidbody || !movement || !animator || !collecter)
        throw std::runtime_error(playerPath + ": \"" + MatchRequirements::playerCharacter + "\" needs " +
                                 MatchRequirements::Listed(MatchRequirements::playerComponents));
    collecter->isPlayer = true;
    characterNames[&dummy] = dummy.name;
    ui().SetPlayer(&dummy.transform);

    // Camera.
    SceneObject& rig = RequireChild(playerCopy, MatchRequirements::playerCharacter, playerPath);
    // GetChild(0) below relies on this check.
    if (rig.transform.childCount() == 0)
        throw std::runtime_error(playerPath + ": the ragdoll rig has no child to follow");
    if (mainVCAM) {
        mainVCAM->follow = rig.transform.GetChild(0).object();
        mainVCAM->lookAt = rig.transform.GetChild(0).object();
    }

    // The level and its navigation surface.
    const std::string levelPath = MatchRequirements::LevelPath(level);
    _world = scene().Spawn(*LoadTemplate(engine().assets, levelPath), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    SceneObject* navObject = scene().FindTagged("NavMesh");
    // The surface comes with the level, so it can only be looked up after the spawn above.
    navMesh = navObject ? navObject->Get<NavSurface>() : nullptr;
    if (!navMesh)
        throw std::runtime_error(levelPath + ".json: no object tagged \"NavMesh\" with a NavSurface");
    try {
        navMesh->BuildNavMesh();
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(levelPath + ".json: " + e.what());
    }
    if (events().on())
        events().Publish(LevelBuilt{levelManager ? levelManager->currentLevel() : level, level});

    // Spawn points become the bots' shared safe points.
    for (SceneObject* point : scene().FindAllTagged("BombSpawnPoint")) {
        // Bots receive the same vector through a shared pointer, so it is filled and cleared in
        // place, never replaced. Only the position is needed, and the marker object goes.
        spawnPoints->push_back(point->transform.position());
        scene().Destroy(*point);
    }
    for (SceneObject* botObject : scene().FindAllTagged("Bot")) {
        Bot* bot = botObject->Get<Bot>();
        if (!bot)
            throw std::runtime_error(levelPath + ".json: object \"" + botObject->name +
                                     "\" is tagged \"Bot\" but has no Bot");
        bot->movePoints = spawnPoints;
        bots.push_back(bot);
        characterNames[botObject] = botObject->name;
    }
    // A second pass, because the list must be complete before rivals are paired. With three bots,
    // each gets the player and the two others.
    for (auto& bot : bots) {
        bot->rivals.push_back(player);
        for (auto& other : bots) {
            if (other != bot)
                bot->rivals.push_back(Ref<SceneObject>(other->object()));
        }
    }

    // Follows the bot loop, since it dresses the bots as well as the player.
    DressCharacters(PlayerPreferences::Of(engine()).WornLook());

    // RunWinStage plays this same effect, so a new match starts with it stopped.
    if (SceneObject* camera = scene().FindTagged("MainCamera")) {
        if (auto* effect = camera->FindInDescendants<ParticleEffect>())
            effect->Stop();
    }
    ui().SetPlayersLeft(static_cast<int>(bots.size()) + 1);
}

void GamePlayManager::EndSession() {
    // The multiplier never lowers the count, and the cast drops the fraction: 7 coins at 1.5 make
    // 10.5 and credit 10.
    EndSession(static_cast<int>(static_cast<float>(numCoins) * std::max(1.0f, bonusMultiplier)));
}

void GamePlayManager::EndSession(int coins) {
    if (events().on())
        events().Publish(CoinsBooked{coins});
    // Leaving InGame also makes a later Die or RunWinStage return without effect.
    SetState(SceneState::MainMenu);
    levelManager->GainCoins(coins);
    numCoins = 0;
    bonusMultiplier = 1.0f;
    if (_world)
        scene().Destroy(*_world);
    _world = nullptr;
    if (player) {
        // The player's copy was spawned beside the level, not under it, so destroying the level
        // does not remove it.
        if (Transform* copy = player->transform.parent())
            scene().Destroy(copy->object());
    }
    player = nullptr;
    for (auto& bot : bots) {
        if (bot) {
            if (Transform* root = bot->transform().parent())
                scene().Destroy(root->object());
        }
    }
    bots.clear();
    spawnPoints->clear();
    // The keys are bare addresses. A later object could be given the address of a destroyed one
    // and would inherit its name.
    characterNames.clear();
    bombCounter = 0.0f;
    secondCounter = 0.0f;
    ++matchNumber;
}

// The match number is copied now and compared when the delay ends. A call scheduled in match 3
// finds 4 after a teardown and does nothing; the timer itself still runs out.
void GamePlayManager::CallAfterInMatch(std::function<void()> action, float delay) {
    int match = matchNumber;
    animManager->CallAfter(
        [this, match, action = std::move(action)] {
            if (match == matchNumber)
                action();
        },
        delay);
}

std::string GamePlayManager::CharacterName(const SceneObject& character) const {
    auto it = characterNames.find(&character);
    // A character that was never recorded falls back to its current name.
    return it == characterNames.end() ? character.name : it->second;
}

void GamePlayManager::UpdateNavmesh() {
    // The reference is empty before the first set-up and once the level is gone; the call then
    // does nothing.
    if (navMesh)
        navMesh->UpdateInPlace();
}

// Puts each effect into the scene once at zero scale, so it is created without being seen, and
// removes it after 0.1 seconds. Without a camera the copies have no parent and the position counts
// in world space.
void GamePlayManager::PreloadVfxs() {
    SceneObject* camera = scene().FindTagged("MainCamera");
    for (const auto& [key, vfx] : vfxs) {
        SceneObject& copy = scene().Spawn(*vfx, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                          camera ? &camera->transform : nullptr);
        copy.transform.SetLocalPosition({0, 0, 10});
        copy.transform.SetLocalScale(glm::vec3(0.0f));
        scene().Destroy(copy, 0.1f);
    }
}

void GamePlayManager::SpawnVfx(const std::string& vfxKey, glm::vec3 pos, float duration, Transform* parent) {
    const Template& vfx = *vfxs.at(vfxKey);
    // The copy takes the rotation its template's root was authored with, so the template needs at
    // least one object. Its removal is scheduled right away, and callers have nothing to clean up.
    SceneObject& copy = scene().Spawn(vfx, pos, vfx.objects().front().rotation, parent);
    scene().Destroy(copy, duration);
}
