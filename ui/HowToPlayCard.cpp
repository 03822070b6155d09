/*
 * Puts up a one-time card and takes it down again. Offer sets a flag in the match context,
 * ShowIfDue raises the card only if that flag is set and the stored preference says it was not
 * seen yet, and both the tap and HandleKeys end in Dismiss, which stores it as seen. Bind comes
 * first, since it finds the card.
 */
#include "ui/HowToPlayCard.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "progression/PlayerPreferences.h"
#include "services/MatchContext.h"
#include "ui/CanvasLookup.h"
#include "ui/GUIManager.h"

namespace {
// Whether this game may show the card: off unless the app says a person plays.
struct HowToPlayOffer {
    bool offered = false;
};
}  // namespace

void HowToPlayCard::Offer(Engine& engine) {
    MatchContext::Of(engine).Part<HowToPlayOffer>().offered = true;
}

bool HowToPlayCard::Offered(Engine& engine) {
    return MatchContext::Of(engine).Part<HowToPlayOffer>().offered;
}

void HowToPlayCard::Bind(SceneObject* safeArea) {
    _card = canvas::ChildOf(safeArea, "HowToPlayCard");
    Button* tap = _card ? _card->Get<Button>() : nullptr;
    if (!tap)
        return;
    Ref<GUIManager> self = &_ui;
    tap->onClick.AddListener([self] {
        if (self)
            self->howToPlay().Dismiss();
    });
}

void HowToPlayCard::ShowIfDue() {
    if (!_card || _card->activeSelf() || !Offered(_ui.engine()) ||
        PlayerPreferences::Of(_ui.engine()).howToPlaySeen())
        return;
    _card->SetActive(true);
}

bool HowToPlayCard::shown() const {
    return _card && _card->activeSelf();
}

bool HowToPlayCard::HandleKeys(const Input& input) {
    if (!shown())
        return false;
    if (!input.ConfirmPressed() && !input.KeyPressed(Key::O) && !input.KeyPressed(Key::PadStart))
        return false;
    Dismiss();
    return true;
}

void HowToPlayCard::Dismiss() {
    if (!shown())
        return;
    // Hidden before CardAnswered, so shown() is already false if the owner asks while it is being
    // told.
    _card->SetActive(false);
    _ui.CardAnswered();
    PlayerPreferences::Of(_ui.engine()).MarkHowToPlaySeen();
}
