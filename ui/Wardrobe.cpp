/*
 * Drives a menu card for browsing, buying and wearing looks. Bind looks up the scene objects once
 * and routes clicks to Open, Close, Browse and Act, and HandleKeys leads to the same four methods,
 * so both inputs obey the same guards. The index _browsed ties them together: Open sets it from
 * the stored worn look, Browse moves it, and Act and Refresh read it. Ownership, price checks and
 * the worn look are asked of PlayerPreferences each time, and Refresh repaints the card from those
 * answers.
 */
#include "ui/Wardrobe.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "progression/PlayerPreferences.h"
#include "services/AudioManager.h"
#include "services/Looks.h"
#include "services/MatchEvents.h"
#include "services/MatchRules.h"
#include "ui/CanvasLookup.h"
#include "ui/GUIManager.h"

using canvas::ChildOf;

namespace {
// The faces of the card's button: inviting when it does something, grey when it cannot.
const Color ActFace = *Color::FromHex("#2FA84F");
const Color IdleFace = *Color::FromHex("#5C6B8A");
const Color WornMark = *Color::FromHex("#FFD33D");

// Sets the coin icon just before the label's text, the two centred together in the label's place.
void PlaceCoinBefore(Text* label, SceneObject* coin, float labelX) {
    UiRect* text = label ? label->object().Get<UiRect>() : nullptr;
    UiRect* icon = coin ? coin->Get<UiRect>() : nullptr;
    if (!text || !icon)
        return;
    constexpr float gap = 6.0f;
    bool shown = coin->activeSelf();
    float iconWidth = icon->size().x;
    // The text moves right by half of what the icon adds, so the pair stays centred on labelX.
    // With an icon 20 wide, a label 40 wide and labelX 0, the text centres at 13 and spans -7 to
    // 33, while the icon centres at -23 and spans -33 to -13. The middle comes in as a parameter
    // because the label's own position is overwritten here, and reading it back would shift the
    // pair further on each call.
    float center = labelX + (shown ? (iconWidth + gap) / 2.0f : 0.0f);
    glm::vec2 at = text->anchoredPosition();
    text->SetAnchoredPosition({center, at.y});
    if (shown)
        icon->SetAnchoredPosition({center - label->preferredWidth() / 2.0f - gap - iconWidth / 2.0f, at.y});
}
}  // namespace

void Wardrobe::Bind(SceneObject* safeArea) {
    _button = ChildOf(safeArea, "WardrobeButton");
    _panel = ChildOf(safeArea, "WardrobePanel");
    SceneObject* card = ChildOf(_panel.get(), "WardrobeCard");
    SceneObject* stage = ChildOf(_panel.get(), "WardrobeStage");
    _stage = stage ? stage->Get<UiRect>() : nullptr;
    _name = canvas::TextOf(card, "LookName");
    _status = canvas::TextOf(card, "LookStatus");
    _statusCoin = ChildOf(card, "LookStatusCoin");
    _action = ChildOf(card, "LookActionButton");
    _actionText = canvas::TextOf(_action.get(), "LookActionText");
    _actionCoin = ChildOf(_action.get(), "LookActionCoin");

    // Each handler keeps this reference and tests it at click time, reaching the wardrobe through
    // it rather than through a captured this.
    Ref<GUIManager> self = &_ui;
    auto listen = [self](SceneObject* target, auto action) {
        Button* button = target ? target->Get<Button>() : nullptr;
        if (button)
            button->onClick.AddListener([self, action] {
                if (self)
                    action(self->wardrobe());
            });
    };
    listen(_button.get(), [](Wardrobe& w) { w.Open(); });
    listen(ChildOf(card, "WardrobeCloseButton"), [](Wardrobe& w) { w.Close(); });
    listen(ChildOf(card, "PrevLookButton"), [](Wardrobe& w) { w.Browse(-1); });
    listen(ChildOf(card, "NextLookButton"), [](Wardrobe& w) { w.Browse(1); });
    listen(_action.get(), [](Wardrobe& w) { w.Act(); });
}

void Wardrobe::ShowButton(bool shown) {
    // Closing has to come first: on a waiting menu Close calls ShowButton(true), which would bring
    // the button back if it had already been hidden.
    if (!shown)
        Close();
    if (_button && _button->activeSelf() != shown)
        _button->SetActive(shown);
}

void Wardrobe::Open() {
    if (!_panel || isOpen() || !_ui.MenuWaiting() || _ui.howToPlay().shown() || _ui.settings().isOpen())
        return;
    _browsed = PlayerPreferences::Of(_ui.engine()).WornLook();
    _panel->SetActive(true);
    // Nothing else on the menu opens over the card.
    if (_button)
        _button->SetActive(false);
    _ui.settings().ShowButton(false);
    if (_ui.gameplayManager) {
        _ui.gameplayManager->ShowLook(_browsed);
        _ui.gameplayManager->FrameShownLook(_stage);
    }
    Refresh();
    _ui.audioManager->PlaySfx("Button", 1.0f);
}

void Wardrobe::Close() {
    if (!isOpen())
        return;
    // With the panel hidden, isOpen() is false, so a further call to Close during the steps below
    // returns at once.
    _panel->SetActive(false);
    _ui.CardAnswered();
    if (_ui.gameplayManager)
        _ui.gameplayManager->ShowLook(-1);
    // The card can also be closed when the menu is no longer waiting, and then both menu buttons
    // stay as they are.
    if (_ui.MenuWaiting()) {
        ShowButton(true);
        _ui.settings().ShowButton(true);
    }
}

bool Wardrobe::isOpen() const {
    return _panel && _panel->activeSelf();
}

bool Wardrobe::HandleKeys(Input& input) {
    bool toggle = input.KeyPressed(Key::L) || input.KeyPressed(Key::PadY);
    if (!isOpen()) {
        if (toggle && _button && _button->activeSelf())
            Open();
        // If Open refused, this is false and the key press is not claimed.
        return isOpen();
    }
    if (toggle || input.KeyPressed(Key::Escape) || input.KeyPressed(Key::PadB)) {
        // Escape closes the card; it does not also end the run.
        input.Consume(Key::Escape);
        Close();
        return true;
    }
    bool left = input.KeyPressed(Key::Left) || input.KeyPressed(Key::A) || input.KeyPressed(Key::PadLeft);
    bool right = input.KeyPressed(Key::Right) || input.KeyPressed(Key::D) || input.KeyPressed(Key::PadRight);
    // Left and right in the same frame cancel out, and a browse takes precedence over a press of
    // the action button.
    if (left != right)
        Browse(left ? -1 : 1);
    else if (input.KeyPressed(Key::Enter) || input.KeyPressed(Key::Space) || input.KeyPressed(Key::PadA))
        Act();
    // Whatever came in while the card is up is the card's: nothing reaches the menu behind it.
    return true;
}

void Wardrobe::Browse(int step) {
    if (!isOpen())
        return;
    int count = static_cast<int>(Looks().size());
    // Adding count before the second remainder keeps the index from going negative: with 5 looks,
    // stepping -1 from 0 gives -1, then 4, and stepping 1 from 4 gives 0. The list must not be
    // empty, or the remainder would divide by zero.
    _browsed = ((_browsed + step) % count + count) % count;
    if (_ui.gameplayManager)
        _ui.gameplayManager->ShowLook(_browsed);
    Refresh();
    _ui.audioManager->PlaySfx("Button", 1.0f);
}

void Wardrobe::Act() {
    if (!isOpen())
        return;
    PlayerPreferences& prefs = PlayerPreferences::Of(_ui.engine());
    const Look& look = Looks()[static_cast<std::size_t>(_browsed)];
    auto tell = [&](SkinChanged::Action action) {
        if (_ui.events().on())
            _ui.events().Publish(SkinChanged{action, std::string(look.id), look.price});
    };
    if (prefs.OwnsLook(_browsed)) {
        // Nothing is announced or repainted when the look is already worn or WearLook reports
        // failure.
        if (prefs.WornLook() == _browsed || !prefs.WearLook(_browsed))
            return;
        tell(SkinChanged::Action::Worn);
        _ui.audioManager->PlaySfx("Button", 1.0f);
    } else {
        PlayerPreferences::Purchase outcome = prefs.BuyLook(_browsed);
        if (outcome == PlayerPreferences::Purchase::Bought) {
            // A purchase is published as two events, Bought and then Worn, with no separate
            // WearLook call here.
            tell(SkinChanged::Action::Bought);
            tell(SkinChanged::Action::Worn);
            _ui.audioManager->PlaySfx("CoinCollect", 1.0f);
        }
        // Bought or not, the counter shows what is stored now: another run may have spent or earned.
        _ui.ResetCoinNumerator(prefs.coins());
    }
    // This also runs after a refused purchase, so the label and button colour follow the coins
    // stored now.
    Refresh();
}

void Wardrobe::Refresh() {
    PlayerPreferences& prefs = PlayerPreferences::Of(_ui.engine());
    const Look& look = Looks()[static_cast<std::size_t>(_browsed)];
    bool owned = prefs.OwnsLook(_browsed);
    bool worn = prefs.WornLook() == _browsed;
    // For a price of 100, 70 coins give 30 and the button reads "30 more", while 150 coins give
    // -50 and it reads the price. Owned looks count as 0.
    int missing = owned ? 0 : look.price - prefs.coins();
    if (_name)
        _name->text = std::string(look.name);
    if (_status) {
        _status->text = worn ? "WORN" : owned ? "OWNED" : std::to_string(look.price);
        _status->color = worn ? WornMark : Color::White();
    }
    if (_statusCoin)
        _statusCoin->SetActive(!owned);
    if (_actionText)
        _actionText->text = worn          ? "WORN"
                            : owned       ? "WEAR"
                            : missing > 0 ? std::to_string(missing) + " more"
                                          : std::to_string(look.price);
    if (_actionCoin)
        _actionCoin->SetActive(!owned);
    // Placement comes after the texts and coin icons are set, because it measures the label's
    // width and checks whether the icon is active.
    PlaceCoinBefore(_status.get(), _statusCoin.get(), 0.0f);
    PlaceCoinBefore(_actionText.get(), _actionCoin.get(), 0.0f);
    if (_action) {
        // Exactly enough coins leaves missing at 0, which still enables the button.
        bool acts = !worn && missing <= 0;
        if (Button* button = _action->Get<Button>())
            button->interactable = acts;
        if (Image* face = _action->Get<Image>())
            face->color = acts ? ActFace : IdleFace;
    }
}
