// The heads-up display: the coin counter with its flying icons, the pop text, the floating +N text and
// the level progress section.
#include <string>

#include "core/MatchTrace.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/tween/ColorTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/util/Random.h"
#include "services/AudioManager.h"
#include "ui/GUIManager.h"

// Counts the shown number up by the amount and sends icons flying in two legs, first to a
// scattered point near the start and then to the counter's icon. The parts are independent:
// without a counter text the icons still fly, and without an icon, section or template only the
// sound and the counting remain.
void GUIManager::AddCollectibleToUI(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier, bool,
                                    bool centerPlayer, glm::vec3 fromPosition) {
    float s = animSpeedMultiplier;
    // The player's world position is projected onto the screen, but fromPosition is used as it
    // stands, so it must already be in the space the icons move in.
    glm::vec3 start = centerPlayer ? ScreenPointOf(_playerTransform ? _playerTransform->transform.position()
                                                                    : glm::vec3(0.0f))
                                   : fromPosition;
    start.y += 100.0f;
    audioManager->PlaySfx("CoinCollect", 1.0f);

    TweenRunner& tweens = engine().tweens;
    Text* counterText = _collectibleUiText ? _collectibleUiText->Get<Text>() : nullptr;
    if (counterText) {
        tweens.CompleteTweensOf(counterText->transform());
        // The counter's own text is the starting value: "120" with 15 added counts from 120 to
        // 135. Text that is not a number counts from 0.
        int n = std::atoi(counterText->text.c_str());
        Ref<Text> label = counterText;
        // The delay equals the duration, so at multiplier 1 the number starts to move after 0.75
        // seconds and arrives after 1.5.
        tweens
            .Count(n, n + amountToAdd, 0.75f / s, [label](int value) { label->text = std::to_string(value); })
            .SetTarget(*counterText)
            .SetDelay(0.75f / s);
    }

    // MaxIconAmount limits only the icons; the counter still gains the full amount. An amount of
    // zero or less spawns none.
    int icons = std::min(amountToAdd, MaxIconAmount);
    if (!_collectibleUiIcon || !_collectibleUi || !_flyingIconTemplate)
        return;
    for (int i = 0; i < icons; ++i) {
        SceneObject& copy = scene().Spawn(*_flyingIconTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                          &_collectibleUi->transform);
        copy.transform.SetPosition(start);
        // Each copy starts at a tenth of the counter icon's scale and grows to 0.85 during its
        // first leg.
        copy.transform.SetLocalScale(_collectibleUiIcon->transform.localScale() * 0.1f);
        glm::vec3 target = _collectibleUiIcon->transform.position();
        float rx = Random::Shared().Range(iconSpreadFactor, iconSpreadFactor / 3.0f);
        float ry = Random::Shared().Range(iconSpreadFactor, iconSpreadFactor / 3.0f);
        // A separate random time for each icon keeps them from arriving together. Both legs use
        // it, so at multiplier 1 a flight lasts between 0.75 and 1.5 seconds.
        float leg = Random::Shared().Range(0.375f, 0.75f) / s;
        // The completion callbacks run after this method has returned, when the icon or the
        // manager may be gone. They therefore hold Refs and test them before use.
        Ref<SceneObject> flying = copy;
        Ref<GUIManager> self = this;
        bool several = icons > 1;
        tweens.Scale(copy.transform, glm::vec3(0.85f), leg)
            .From(copy.transform.localScale())
            .SetEase(Ease::OutSine);
        tweens.Move(copy.transform, start + glm::vec3(rx, ry, 0.0f), leg)
            .SetEase(Ease::OutSine)
            .OnComplete([flying, target, leg, self, several] {
                if (!flying || !self)
                    return;
                self->engine()
                    .tweens.Move(flying->transform, target, leg)
                    .SetEase(Ease::OutSine)
                    .OnComplete([flying, self, several] {
                        // Only the manager is needed for the sound and the bump, so a lost icon
                        // does not stop them; the icon is tested just before it is destroyed.
                        if (!self)
                            return;
                        // A single icon lands silently, since the sound has already played once at
                        // the start.
                        if (several)
                            self->audioManager->PlaySfx("CoinCollect", 1.0f);
                        self->CollectibleUpdatedAnim();
                        if (flying)
                            self->scene().Destroy(*flying);
                    });
            });
    }
}

void GUIManager::CollectibleUpdatedAnim() {
    TweenRunner& tweens = engine().tweens;
    for (const Ref<SceneObject>& part : {_collectibleUiBg, _collectibleUiIcon}) {
        if (!part)
            continue;
        // Earlier tweens have to be finished before localScale is read as the end value. Read in
        // the middle of a bump, an enlarged scale would become the size the part settles at.
        tweens.CompleteTweensOf(part->transform);
        tweens.Scale(part->transform, part->transform.localScale(), 0.25f).From(glm::vec3(1.25f));
    }
}

// Does nothing while the section is already showing, so repeated calls do not restart the fade or
// overwrite a number that is counting.
void GUIManager::InitCollectibleSection() {
    if (!_collectibleUi || _collectibleUi->activeSelf())
        return;
    _collectibleUi->SetActive(true);
    if (auto* text = _collectibleUiText ? _collectibleUiText->Get<Text>() : nullptr) {
        text->text = std::to_string(_currentCoinAmount);
        FadeText(text, 1.0f, 0.5f);
    }
    FadeImage(_collectibleUiBg ? _collectibleUiBg->Get<Image>() : nullptr, 1.0f, 0.5f);
    FadeImage(_collectibleUiIcon ? _collectibleUiIcon->Get<Image>() : nullptr, 1.0f, 0.5f);
}

// Writes the number at once, without counting. A hidden section can be skipped because
// InitCollectibleSection fills in _currentCoinAmount when it shows the section.
void GUIManager::ResetCoinNumerator(int amount) {
    if (!_collectibleUi || !_collectibleUi->activeSelf())
        return;
    if (auto* text = _collectibleUiText ? _collectibleUiText->Get<Text>() : nullptr) {
        engine().tweens.CompleteTweensOf(text->transform());
        text->text = std::to_string(amount);
    }
}

void GUIManager::KillCollectibleSection() {
    if (!_collectibleUi || !_collectibleUi->activeSelf())
        return;
    FadeImage(_collectibleUiBg ? _collectibleUiBg->Get<Image>() : nullptr, 0.0f, 0.5f);
    FadeImage(_collectibleUiIcon ? _collectibleUiIcon->Get<Image>() : nullptr, 0.0f, 0.5f);
    Ref<SceneObject> section = _collectibleUi;
    // The section is switched off only when the text has faded. The images fade for the same 0.5
    // seconds, so they are not cut short.
    FadeText(_collectibleUiText ? _collectibleUiText->Get<Text>() : nullptr, 0.0f, 0.5f)
        .OnComplete([section] {
            if (section)
                section->SetActive(false);
        });
}

// Shows a short message in one of two ways. With repeatAnim each call replays a complete sequence
// that also hides the text. Otherwise the entrance plays once, further calls only swap the text
// and colour, and a routine hides the label when the calls stop. Without a text, one of
// SuccessTexts is picked at random.
void GUIManager::PopText(std::optional<std::string> popText, bool repeatAnim, const std::string& textColor) {
    if (!popText)
        popText = SuccessTexts[static_cast<std::size_t>(Random::Shared().Range(0, 4))];
    // Written before the label is checked, so the trace records the message even when there is
    // nothing to show it on.
    if (MatchTrace::on())
        MatchTrace::Write("pop_text", {{"text", *popText}, {"color", textColor}, {"repeat", repeatAnim}});
    if (!popupText)
        return;
    Text& label = *popupText;
    // A colour string that cannot be parsed gives the all-zero colour instead of an error.
    label.color = Color::FromHex(textColor).value_or(Color{0, 0, 0, 0});
    label.text = *popText;
    TweenRunner& tweens = engine().tweens;
    Ref<Text> labelRef = popupText;
    if (repeatAnim) {
        // A sequence still running from an earlier call would drive the same label, so it is
        // stopped by its id before the new one is built.
        tweens.Kill("popTextSeq");
        glm::vec3 scale = label.transform().localScale();
        SequenceHandle sequence = tweens.Sequence();
        sequence.Append(
            tweens.Scale(label.transform(), scale, 0.25f).From(glm::vec3(1.5f)).SetEase(Ease::InOutCubic));
        sequence.Join(TweenAlpha(tweens, label, 1.0f, 0.5f).From(0.0f).SetEase(Ease::InOutCubic));
        // The alpha is already 1 here, so this step changes nothing visible and serves as a
        // one-second hold before the fade-out.
        sequence.Append(TweenAlpha(tweens, label, 1.0f, 1.0f));
        sequence.SetId("popTextSeq").OnComplete([labelRef] {
            if (!labelRef)
                return;
            // The runner is fetched again through the label, so the callback depends on nothing
            // but the Ref it holds.
            TweenRunner& t = labelRef->engine().tweens;
            TweenAlpha(t, *labelRef, 0.0f, 0.25f);
            t.Scale(labelRef->transform(), 0.5f, 0.25f);
        });
        return;
    }
    if (!_popTextOnGoing) {
        tweens.Scale(label.transform(), label.transform().localScale(), 0.5f)
            .From(glm::vec3(1.5f))
            .SetEase(Ease::InOutCubic);
        TweenAlpha(tweens, label, 1.0f, 0.5f).From(0.0f).SetEase(Ease::InOutCubic);
        _popTextOnGoing = true;
    }
    // Each call cancels the pending hide and starts the wait again, so the text stays for
    // _popTextDuration after the last call, not the first.
    if (_killPopTextCall)
        StopRoutine(_killPopTextCall);
    Ref<GUIManager> self = this;
    // The manager and the wait are passed as parameters because a coroutine copies those into its
    // own frame. Captures would live in the temporary lambda, which is gone by the time the wait
    // ends.
    _killPopTextCall = StartRoutine([](Ref<GUIManager> ui, float wait) -> Routine {
        co_await WaitSeconds{wait};
        if (ui)
            ui->KillPopText();
    }(self, _popTextDuration));
}

void GUIManager::KillPopText() {
    if (popupText) {
        TweenAlpha(engine().tweens, *popupText, 0.0f, 0.5f);
        engine()
            .tweens.Scale(popupText->transform(), glm::vec3(0.0f), 0.5f)
            .From(popupText->transform().localScale());
    }
    // Cleared as the fade begins, not when it ends, so a PopText that arrives during the half
    // second plays its entrance again.
    _popTextOnGoing = false;
}

// Shows an amount that rises and fades in at a world position. While one is showing, further
// amounts are added to its number and give it a small bump instead of starting a second text.
void GUIManager::AddFloatingText(float amountToAdd, float textAnimDuration, glm::vec3 textStartPos) {
    Text* label = TextOf(_collectibleUi.get(), "CollectedAmountText");
    if (!label)
        return;
    TweenRunner& tweens = engine().tweens;
    Ref<GUIManager> self = this;
    // Replaces any waiting completion with a new one, so the text leaves 1.75 seconds after the
    // latest amount.
    auto scheduleComplete = [this, self] {
        if (_floatingTextCompleteCall)
            StopRoutine(_floatingTextCompleteCall);
        _floatingTextCompleteCall = StartRoutine([](Ref<GUIManager> ui) -> Routine {
            co_await WaitSeconds{1.75f};
            if (ui)
                ui->FloatingTextComplete();
        }(self));
    };
    float value;
    if (_floatingTextOnGoing) {
        scheduleComplete();
        tweens.CompleteTweensOf(label->transform());
        tweens.Scale(label->transform(), label->transform().localScale(), 0.25f).From(glm::vec3(1.35f));
        // The running total is kept only in the label: with "+5" showing, atoi reads 5 and an
        // added 3 makes "+8".
        value = static_cast<float>(std::abs(std::atoi(label->text.c_str()))) + amountToAdd;
    } else {
        glm::vec3 start = ScreenPointOf(textStartPos);
        scheduleComplete();
        tweens.CompleteTweensOf(label->transform());
        tweens.Scale(label->transform(), label->transform().localScale(), 0.25f).From(glm::vec3(1.35f));
        Transform& place = label->transform();
        // Set before the rise is built, because the end of the move is worked out from the
        // position read back here.
        place.SetPosition(start + glm::vec3(50.0f, 0.0f, 0.0f));
        SequenceHandle intro = tweens.Sequence();
        intro.Append(tweens.Move(place, place.position() + glm::vec3(0, 50, 0), textAnimDuration));
        intro.Join(TweenAlpha(tweens, *label, 1.0f, textAnimDuration));
        intro.SetId("FloatIntro");
        _floatingTextOnGoing = true;
        value = amountToAdd;
    }
    // The cast drops the fraction, so 2.5 is shown as +2.
    int whole = static_cast<int>(value);
    std::string shown = std::to_string(whole);
    // to_string writes a minus sign itself, so only zero and positive values need a sign added.
    if (whole >= 0)
        shown.insert(shown.begin(), '+');
    label->text = shown;
}

void GUIManager::FloatingTextComplete() {
    Text* label = TextOf(_collectibleUi.get(), "CollectedAmountText");
    if (!label)
        return;
    TweenRunner& tweens = engine().tweens;
    SequenceHandle outro = tweens.Sequence();
    outro.Append(TweenAlpha(tweens, *label, 0.0f, 0.35f));
    outro.Join(tweens.Move(label->transform(), label->transform().position() + glm::vec3(0, 50, 0), 0.35f));
    Ref<GUIManager> self = this;
    // The flag falls only when the outro is over; the next amount after that starts afresh at its
    // own position.
    outro.SetId("FloatOutro").OnComplete([self] {
        if (self)
            self->_floatingTextOnGoing = false;
    });
}

// Shows the section and fades in what the game type needs: level number, bar and images for a
// normal level, a single text otherwise. It does nothing if the section is already active.
void GUIManager::InitLevelProgressSection() {
    if (!_levelProgressSectionUi || _levelProgressSectionUi->activeSelf())
        return;
    _levelProgressSectionUi->SetActive(true);
    Ref<GUIManager> self = this;
    // Runs when the text fade completes and moves the interface to the in-game state. That fade
    // lasts 0.55 seconds against 0.5 for the images, so the images are fully visible by then.
    auto settle = [self] {
        if (!self)
            return;
        self->SetGuiActiveState(UIState::InGame);
        self->_isTransition = false;
    };
    if (gameType == GameType::Normal) {
        if (_levelProgressBar)
            _levelProgressBar->SetValue(_levelProgressBar->minValue);
        Text* levelText = TextOf(_levelProgressSectionUi.get(), "CurrentLevelBox");
        if (levelText)
            levelText->text = std::to_string(_currentLevel);
        // Raised before the fade starts, since settle lowers it at the end.
        _isTransition = true;
        FadeText(levelText, 1.0f, 0.55f).OnComplete(settle);
        for (Image* image : _levelProgressSectionUi->GetAllInDescendants<Image>())
            FadeImage(image, 1.0f, 0.5f);
    } else {
        FadeText(TextOf(_levelProgressSectionUi.get(), "RaceTypeLevelText"), 1.0f, 0.55f).OnComplete(settle);
    }
}

void GUIManager::KillLevelProgressSection() {
    if (!_levelProgressSectionUi || !_levelProgressSectionUi->activeSelf())
        return;
    Ref<SceneObject> section = _levelProgressSectionUi;
    for (Text* text : section->GetAllInDescendants<Text>()) {
        // Each text carries the same completion step. The fades are equally long, so the section
        // goes inactive as they end, and the later calls ask for a state it already has.
        FadeText(text, 0.0f, 0.5f).OnComplete([section] {
            if (section)
                section->SetActive(false);
        });
    }
    for (Image* image : section->GetAllInDescendants<Image>())
        FadeImage(image, 0.0f, 0.5f);
}
