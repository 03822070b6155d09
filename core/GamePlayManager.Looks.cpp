#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "characters/Bot.h"
#include "core/GamePlayManager.h"
#include "look/Dresser.h"
#include "look/ShowOffTurn.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiRect.h"
#include "progression/PlayerPreferences.h"
#include "services/Looks.h"

namespace {
// The figure the show-off turn spins, below the body that plays.
constexpr const char* turntable = "Turntable";
// The close-up looks down on the figure a little, so a hat's crown shows as well as its brim.
constexpr float closeUpPitch = 12.0f;

// The heights above `character`'s own position that its drawn figure spans, from its soles to the top of
// what it wears; a figure that draws nothing spans a standing body's height.
std::pair<float, float> FigureSpan(SceneObject& character) {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (MeshRenderer* renderer : character.GetAllInDescendants<MeshRenderer>()) {
        if (!renderer->mesh || !renderer->object().activeInHierarchy())
            continue;
        glm::mat4 world = renderer->transform().localToWorldMatrix();
        for (glm::vec3 point : renderer->mesh->Vertices()) {
            float y = (world * glm::vec4(point, 1.0f)).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
    }
    if (low > high)
        return {0.0f, 2.0f};
    float base = character.transform.position().y;
    return {low - base, high - base};
}
}  // namespace

std::string GamePlayManager::LookPath(int look) {
    return "Prefabs/Looks/" + std::string(Looks()[static_cast<std::size_t>(look)].id);
}

int GamePlayManager::KnownLook(int look) const {
    return look >= 0 && look < static_cast<int>(lookTemplates.size()) ? look : 0;
}

void GamePlayManager::Dress(SceneObject& character, int look) {
    // a look is only ever seen: a run that makes no picture leaves everyone as the templates have them
    if (!engine().pictures)
        return;
    look = KnownLook(look);
    Dresser::Dress(character, *lookTemplates[static_cast<std::size_t>(look)], LookPath(look) + ".json");
    if (&character == player.get())
        playerLook = look;
}

void GamePlayManager::DressCharacters(int worn) {
    // the bots leave out the look the player is seen in
    worn = KnownLook(worn);
    if (player)
        Dress(*player, worn);
    botLooks.assign(bots.size(), -1);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        if (bots[i]) {
            botLooks[i] = BotLook(static_cast<int>(i), worn);
            Dress(bots[i]->object(), botLooks[i]);
        }
    }
}

void GamePlayManager::DressBotsAround(int shown) {
    int worn = KnownLook(PlayerPreferences::Of(engine()).WornLook());
    botLooks.resize(bots.size(), -1);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        // the worn look is nobody's while the player shows another, so it stands in for the one shown
        int own = BotLook(static_cast<int>(i), worn);
        int look = own == shown ? worn : own;
        if (bots[i] && botLooks[i] != look) {
            botLooks[i] = look;
            Dress(bots[i]->object(), look);
        }
    }
}

void GamePlayManager::ShowLook(int look) {
    if (!player)
        return;
    Transform* figure = player->transform.Child(turntable);
    ShowOffTurn* turn = figure ? figure->object().Get<ShowOffTurn>() : nullptr;
    if (look < 0) {
        if (turn)
            turn->End();
        FrameShownLook(nullptr);
        // the wardrobe may have changed what is worn while it showed another look
        int worn = KnownLook(PlayerPreferences::Of(engine()).WornLook());
        if (worn != playerLook)
            Dress(*player, worn);
        DressBotsAround(worn);
        return;
    }
    // a look is shown on the menu only: a match, or a menu on its way out, keeps what the player wears
    if (_state != SceneState::MainMenu || look >= static_cast<int>(lookTemplates.size()))
        return;
    Dress(*player, look);
    DressBotsAround(look);
    if (figure && !turn)
        turn = &figure->object().Add<ShowOffTurn>();
    if (turn)
        turn->Begin();
    FramePlayer();
}

void GamePlayManager::FrameShownLook(Ref<UiRect> frame) {
    if (!frame) {
        lookFrame = nullptr;
        if (mainVCAM)
            mainVCAM->EndCloseUp();
        return;
    }
    if (_state != SceneState::MainMenu)
        return;
    lookFrame = frame;
    FramePlayer();
}

bool GamePlayManager::LookFramed() const {
    return mainVCAM && mainVCAM->inCloseUp();
}

void GamePlayManager::FramePlayer() {
    if (!lookFrame || !player || !mainVCAM)
        return;
    auto [bottom, top] = FigureSpan(*player);
    mainVCAM->BeginCloseUp({player, bottom, top, lookFrame, closeUpPitch});
}
