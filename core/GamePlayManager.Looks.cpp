#include <string>

#include "characters/Bot.h"
#include "core/GamePlayManager.h"
#include "look/Dresser.h"
#include "look/ShowOffTurn.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "progression/PlayerPreferences.h"
#include "services/Looks.h"

namespace {
// The figure the show-off turn spins, below the body that plays.
constexpr const char* turntable = "Turntable";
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
    for (std::size_t i = 0; i < bots.size(); ++i) {
        if (bots[i])
            Dress(bots[i]->object(), BotLook(static_cast<int>(i), worn));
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
        // the wardrobe may have changed what is worn while it showed another look
        if (int worn = KnownLook(PlayerPreferences::Of(engine()).WornLook()); worn != playerLook)
            Dress(*player, worn);
        return;
    }
    // a look is shown on the menu only: a match, or a menu on its way out, keeps what the player wears
    if (_state != SceneState::MainMenu || look >= static_cast<int>(lookTemplates.size()))
        return;
    Dress(*player, look);
    if (figure && !turn)
        turn = &figure->object().Add<ShowOffTurn>();
    if (turn)
        turn->Begin();
}
