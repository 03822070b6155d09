/*
 * Drives the in-match display by tweening widgets that Bind looks up by name. Sections are
 * switched on and faded in, and are switched off only when their fade-out ends; the pop text and
 * the floating text are taken down by delayed routines or a sequence. The flags _popTextOnGoing
 * and _floatingTextOnGoing decide whether a call starts a fresh animation or joins the one on
 * screen. Tween and routine callbacks can run late, so they hold Refs and test them before use.
 */
#include "ui/Hud.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/tween/ColorTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "services/AudioManager.h"
#include "services/MatchEvents.h"
#include "services/ResourceLoader.h"
#include "ui/CanvasLookup.h"
#include "ui/GUIManager.h"

using canvas::ChildOf;

void Hud::Bind(SceneObject& canvasRoot, SceneObject* safeArea, Ref<SceneObject> camera) {
    _camera = std::move(camera);
    _flyingIconTemplate = ResourceLoader::LoadPrefab(_ui.engine().assets, "Prefabs/UI/FlyingCoin");
    _popupText = canvas::TextOf(&canvasRoot, "PopUpText");
    _playersLeft = canvas::TextOf(&canvasRoot, "PlayersLeft");
    _levelProgressSectionUi = ChildOf(safeArea, "CurrentLevelProgress");
    if (_levelProgressSectionUi)
        _levelProgressBar = _levelProgressSectionUi->FindInDescendants<Slider>();
    _collectibleUi = ChildOf(safeArea, "CollectibleSection");
    _collectibleUiBg = ChildOf(_collectibleUi.get(), "CollectibleBG");
    _collectibleUiText = ChildOf(_collectibleUi.get(), "CollectibleText");
    _collectibleUiIcon = ChildOf(_collectibleUi.get(), "CollectibleIcon");
}

void Hud::FadePlayersLeft(float alpha, float duration) {
    if (_playersLeft)
        TweenAlpha(_ui.engine().tweens, *_playersLeft, alpha, duration);
}

void Hud::SetPlayersLeft(int players) {
    if (!_playersLeft)
        return;
    // The words are left alone, so the old count stays readable while it fades. A later count
    // writes new words but does not raise the alpha; that takes FadePlayersLeft.
    if (players == -1) {
        TweenAlpha(_ui.engine().tweens, *_playersLeft, 0.0f, 0.5f);
        return;
    }
    _playersLeft->text = std::to_string(players) + (players == 1 ? " Player Left" : " Players Left");
}

Slider* Hud::LevelProgressBar() const {
    return _levelProgressBar.get();
}

void Hud::UpdateRacingPos(int playerPos) {
    if (!_levelProgressSectionUi || !_levelProgressSectionUi->activeSelf() || _gameType != GameType::Race)
        return;
    const char* suffix = "th";
    if (playerPos == 1)
        suffix = "st";
    else if (playerPos == 2)
        suffix = "nd";
    else if (playerPos == 3)
        suffix = "rd";
    std::string text = "<size=55>" + std::to_string(playerPos) + "</size><size=9> </size>" + suffix;
    Text* label = canvas::TextOf(_levelProgressSectionUi.get(), "RaceTypeLevelText");
    // An unchanged place stops here, so repeated calls with the same position don't replay the
    // bump.
    if (!label || label->text == text)
        return;
    TweenRunner& tweens = _ui.engine().tweens;
    // The running bump is finished first because the Scale call below takes the current scale as
    // the one to settle at. Read halfway, say at 1.2, it would become the label's new resting
    // size.
    tweens.CompleteTweensOf(label->transform());
    tweens.Scale(label->transform(), label->transform().localScale(), 0.35f).From(glm::vec3(1.5f));
    label->text = text;
}

// Counter and coin are timed to meet. The count waits 0.75 / s seconds and then runs for 0.75 / s,
// so at speed 1 it ends 1.5 s after the call. A coin flies two legs of 0.375 to 0.75 s each and
// lands between 0.75 and 1.5 s, while the number is rolling. The speed multiplier divides these
// times, so it must not be zero.
void Hud::AddCollectibleToUI(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier,
                             bool centerPlayer, glm::vec3 fromPosition, std::optional<int> countTo) {
    float s = animSpeedMultiplier;
    glm::vec3 start =
        centerPlayer
            ? canvas::ScreenPointOf(_camera.get(), _player ? _player->transform.position() : glm::vec3(0.0f))
            : fromPosition;
    start.y += 100.0f;
    _ui.audioManager->PlaySfx("CoinCollect", 1.0f);

    TweenRunner& tweens = _ui.engine().tweens;
    Text* counterText = _collectibleUiText ? _collectibleUiText->Get<Text>() : nullptr;
    if (counterText) {
        // The count-up runs on the label itself, so that is where a running one is finished.
        tweens.CompleteTweensOf(*counterText);
        // With 12 on the label, adding 5 ends at 17; a countTo of 20 ends at 20, and one of 10 is
        // raised to 12, so the number stands still. As a running count was finished above, n is
        // its end value and two quick calls add up in full.
        int n = std::atoi(counterText->text.c_str());
        int end = countTo ? std::max(*countTo, n) : n + amountToAdd;
        Ref<Text> label = counterText;
        tweens.Count(n, end, 0.75f / s, [label](int value) { label->text = std::to_string(value); })
            .SetTarget(*counterText)
            .SetDelay(0.75f / s);
    }

    int icons = std::min(amountToAdd, MaxIconAmount);
    // The count-up is already under way here, so a missing icon or template costs only the flight.
    if (!_collectibleUiIcon || !_collectibleUi || !_flyingIconTemplate)
        return;
    for (int i = 0; i < icons; ++i) {
        SceneObject& copy = _ui.scene().Spawn(*_flyingIconTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                              &_collectibleUi->transform);
        copy.transform.SetPosition(start);
        copy.transform.SetLocalScale(_collectibleUiIcon->transform.localScale() * 0.1f);
        glm::vec3 target = _collectibleUiIcon->transform.position();
        // The offset lies between the full factor and a third of it, which keeps the coin from
        // stopping right at its start: a factor of -200 gives -200 to about -67, drawn separately
        // for each axis.
        float rx = _ui.engine().random.Range(iconSpreadFactor, iconSpreadFactor / 3.0f);
        float ry = _ui.engine().random.Range(iconSpreadFactor, iconSpreadFactor / 3.0f);
        float leg = _ui.engine().random.Range(0.375f, 0.75f) / s;
        Ref<SceneObject> flying = copy;
        Ref<GUIManager> self = &_ui;
        bool several = icons > 1;
        tweens.Scale(copy.transform, glm::vec3(0.85f), leg)
            .From(copy.transform.localScale())
            .SetEase(Ease::OutSine);
        // The second leg starts from the first one's completion, and the coin is destroyed at the
        // end of that second leg. The target was read at spawn time, so a counter that moves
        // meanwhile is not followed.
        tweens.Move(copy.transform, start + glm::vec3(rx, ry, 0.0f), leg)
            .SetEase(Ease::OutSine)
            .OnComplete([flying, target, leg, self, several] {
                if (!flying || !self)
                    return;
                self->engine()
                    .tweens.Move(flying->transform, target, leg)
                    .SetEase(Ease::OutSine)
                    .OnComplete([flying, self, several] {
                        if (!self)
                            return;
                        // A single coin lands without a sound, as the one played at the start of
                        // the method stands for it.
                        if (several)
                            self->audioManager->PlaySfx("CoinCollect", 1.0f);
                        self->CollectibleUpdatedAnim();
                        if (flying)
                            self->scene().Destroy(*flying);
                    });
            });
    }
}

void Hud::CountCoinsUpTo(int total, float duration) {
    Text* counterText = _collectibleUiText ? _collectibleUiText->Get<Text>() : nullptr;
    if (!counterText)
        return;
    TweenRunner& tweens = _ui.engine().tweens;
    tweens.CompleteTweensOf(*counterText);
    int n = std::atoi(counterText->text.c_str());
    // Equal or lower totals stop here, after the running count was finished: 20 on the label and a
    // total of 15 leave 20.
    if (total <= n)
        return;
    Ref<Text> label = counterText;
    tweens.Count(n, total, duration, [label](int value) { label->text = std::to_string(value); })
        .SetTarget(*counterText);
}

void Hud::CollectibleUpdatedAnim() {
    TweenRunner& tweens = _ui.engine().tweens;
    for (const Ref<SceneObject>& part : {_collectibleUiBg, _collectibleUiIcon}) {
        if (!part)
            continue;
        // As in UpdateRacingPos, the last bump has to end before the scale can be read as the
        // resting one.
        tweens.CompleteTweensOf(part->transform);
        tweens.Scale(part->transform, part->transform.localScale(), 0.25f).From(glm::vec3(1.25f));
    }
}

void Hud::InitCollectibleSection(int coins) {
    // A section that is already up keeps its number; ResetCoinNumerator is the way to overwrite
    // it. While KillCollectibleSection fades it out, the section still counts as up, so a call in
    // that half second does nothing.
    if (!_collectibleUi || _collectibleUi->activeSelf())
        return;
    _collectibleUi->SetActive(true);
    if (auto* text = _collectibleUiText ? _collectibleUiText->Get<Text>() : nullptr) {
        text->text = std::to_string(coins);
        canvas::FadeText(_ui.engine().tweens, text, 1.0f, 0.5f);
    }
    canvas::FadeImage(_ui.engine().tweens, _collectibleUiBg ? _collectibleUiBg->Get<Image>() : nullptr, 1.0f,
                      0.5f);
    canvas::FadeImage(_ui.engine().tweens, _collectibleUiIcon ? _collectibleUiIcon->Get<Image>() : nullptr,
                      1.0f, 0.5f);
}

void Hud::ResetCoinNumerator(int amount) {
    if (!_collectibleUi || !_collectibleUi->activeSelf())
        return;
    if (auto* text = _collectibleUiText ? _collectibleUiText->Get<Text>() : nullptr) {
        // A count still running would write over the new amount at its next step.
        _ui.engine().tweens.CompleteTweensOf(*text);
        text->text = std::to_string(amount);
    }
}

void Hud::KillCollectibleSection() {
    if (!_collectibleUi || !_collectibleUi->activeSelf())
        return;
    canvas::FadeImage(_ui.engine().tweens, _collectibleUiBg ? _collectibleUiBg->Get<Image>() : nullptr, 0.0f,
                      0.5f);
    canvas::FadeImage(_ui.engine().tweens, _collectibleUiIcon ? _collectibleUiIcon->Get<Image>() : nullptr,
                      0.0f, 0.5f);
    Ref<SceneObject> section = _collectibleUi;
    // Switching off hangs on the text's fade, which lasts the same 0.5 s as those of the two
    // images, so neither is cut off halfway.
    canvas::FadeText(_ui.engine().tweens, _collectibleUiText ? _collectibleUiText->Get<Text>() : nullptr,
                     0.0f, 0.5f)
        .OnComplete([section] {
            if (section)
                section->SetActive(false);
        });
}

void Hud::PopText(std::optional<std::string> popText, bool repeatAnim, const std::string& textColor) {
    // Filled in before publishing, so the event and the label carry the same words.
    if (!popText)
        popText = _ui.SuccessTexts[static_cast<std::size_t>(_ui.engine().random.Range(0, 4))];
    if (_ui.events().on())
        _ui.events().Publish(TextPopped{*popText, textColor, repeatAnim});
    // Under a result screen the match's news is told to the trace only.
    if (!_popupText || _ui.Dimmed())
        return;
    Text& label = *_popupText;
    label.color = Color::FromHex(textColor).value_or(Color{0, 0, 0, 0});
    // The words go in before PopTextStartScale is called, because that measures the label.
    label.text = *popText;
    TweenRunner& tweens = _ui.engine().tweens;
    Ref<Text> labelRef = _popupText;
    float startScale = PopTextStartScale();
    // The scale takes 0.25 s beside a 0.5 s fade-in, the fade from 1 to 1 merely holds the text
    // for another second, and the completion fades it out in 0.25 s. Killing the id first keeps an
    // older sequence from fading out the new words.
    if (repeatAnim) {
        tweens.Kill("popTextSeq");
        glm::vec3 scale = label.transform().localScale();
        SequenceHandle sequence = tweens.Sequence();
        sequence.Append(tweens.Scale(label.transform(), scale, 0.25f)
                            .From(glm::vec3(startScale))
                            .SetEase(Ease::InOutCubic));
        sequence.Join(TweenAlpha(tweens, label, 1.0f, 0.5f).From(0.0f).SetEase(Ease::InOutCubic));
        sequence.Append(TweenAlpha(tweens, label, 1.0f, 1.0f));
        sequence.SetId("popTextSeq").OnComplete([labelRef] {
            if (!labelRef)
                return;
            TweenRunner& t = labelRef->engine().tweens;
            TweenAlpha(t, *labelRef, 0.0f, 0.25f);
            t.Scale(labelRef->transform(), 0.5f, 0.25f);
        });
        return;
    }
    // While a text is up, a new one only swaps words and colour. KillPopText clears the flag.
    if (!_popTextOnGoing) {
        tweens.Scale(label.transform(), label.transform().localScale(), 0.5f)
            .From(glm::vec3(startScale))
            .SetEase(Ease::InOutCubic);
        TweenAlpha(tweens, label, 1.0f, 0.5f).From(0.0f).SetEase(Ease::InOutCubic);
        _popTextOnGoing = true;
    }
    // Stopping the old routine makes the wait start over, so the text leaves _popTextDuration
    // after the latest call and not after the first.
    if (_killPopTextCall)
        _ui.StopRoutine(_killPopTextCall);
    Ref<GUIManager> self = &_ui;
    // The owner and the wait are parameters rather than captures: a coroutine keeps copies of its
    // parameters, while captures would live in this temporary lambda, which is gone before the
    // wait ends.
    _killPopTextCall = _ui.StartRoutine([](Ref<GUIManager> ui, float wait) -> Routine {
        co_await WaitSeconds{wait};
        if (ui)
            ui->KillPopText();
    }(self, _ui._popTextDuration));
}

// _popupText is dereferenced without a test, so the caller must have checked it, as PopText does.
float Hud::PopTextStartScale() {
    constexpr float popScale = 1.5f;
    constexpr float edgeRoom = 8.0f;  // canvas units kept free at each side of the safe area
    Text& label = *_popupText;
    Canvas* canvas = label.object().FindInAncestors<Canvas>();
    float unit = canvas ? canvas->scale() : 1.0f;
    float wide = label.layout().size.x + 2.0f * label.outlineWidth;
    // Keeps the two divisions below from dividing by zero.
    if (wide <= 0.0f || unit <= 0.0f)
        return popScale;
    // The text grows from its centre, so the nearer side of the safe area is what it may reach.
    Rect safe = _ui.engine().display.safeArea();
    float centre = label.transform().position().x;
    float halfRoom = std::min(centre - safe.x, safe.xMax() - centre) / unit - edgeRoom;
    // On a canvas of scale 2 with a safe area 1080 wide and the text in its middle, halfRoom is
    // 540 / 2 - 8 = 262. A text 400 units wide then starts at 524 / 400 = 1.31, one of 200 is
    // capped at 1.5 and one of 600 is held at 1.
    return std::clamp(2.0f * halfRoom / wide, 1.0f, popScale);
}

void Hud::KillPopText() {
    if (_popupText) {
        TweenAlpha(_ui.engine().tweens, *_popupText, 0.0f, 0.5f);
        _ui.engine()
            .tweens.Scale(_popupText->transform(), glm::vec3(0.0f), 0.5f)
            .From(_popupText->transform().localScale());
    }
    _popTextOnGoing = false;
}

void Hud::HidePopText() {
    if (!_popupText)
        return;
    TweenRunner& tweens = _ui.engine().tweens;
    // Both kinds of animation must stop before the alpha is set, or a running fade would bring the
    // text back. The repeating variant is stopped by its id, the single fades by their target.
    tweens.Kill("popTextSeq");
    tweens.KillTweensOf(*_popupText);
    _popupText->SetAlpha(0.0f);
}

void Hud::AddFloatingText(float amountToAdd, float textAnimDuration, glm::vec3 textStartPos) {
    Text* label = canvas::TextOf(_collectibleUi.get(), "CollectedAmountText");
    if (!label)
        return;
    TweenRunner& tweens = _ui.engine().tweens;
    Ref<GUIManager> self = &_ui;
    auto scheduleComplete = [this, self] {
        if (_floatingTextCompleteCall)
            _ui.StopRoutine(_floatingTextCompleteCall);
        _floatingTextCompleteCall = _ui.StartRoutine([](Ref<GUIManager> ui) -> Routine {
            co_await WaitSeconds{1.75f};
            if (ui)
                ui->FloatingTextComplete();
        }(self));
    };
    float value;
    // An amount that comes while the text is up joins it in place, and textStartPos is then
    // ignored. Either way the end is put off to 1.75 s from this call.
    if (_floatingTextOnGoing) {
        scheduleComplete();
        tweens.CompleteTweensOf(label->transform());
        tweens.Scale(label->transform(), label->transform().localScale(), 0.25f).From(glm::vec3(1.35f));
        // The label itself holds the running total: "+5" parses as 5, so adding 3 shows "+8".
        value = static_cast<float>(std::abs(std::atoi(label->text.c_str()))) + amountToAdd;
    } else {
        glm::vec3 start = canvas::ScreenPointOf(_camera.get(), textStartPos);
        scheduleComplete();
        tweens.CompleteTweensOf(label->transform());
        tweens.Scale(label->transform(), label->transform().localScale(), 0.25f).From(glm::vec3(1.35f));
        Transform& place = label->transform();
        place.SetPosition(start + glm::vec3(50.0f, 0.0f, 0.0f));
        SequenceHandle intro = tweens.Sequence();
        intro.Append(tweens.Move(place, place.position() + glm::vec3(0, 50, 0), textAnimDuration));
        intro.Join(TweenAlpha(tweens, *label, 1.0f, textAnimDuration));
        intro.SetId("FloatIntro");
        _floatingTextOnGoing = true;
        value = amountToAdd;
    }
    // The cast drops the fraction, so 2.7 shows as +2. Negative numbers bring their own sign.
    int whole = static_cast<int>(value);
    std::string shown = std::to_string(whole);
    if (whole >= 0)
        shown.insert(shown.begin(), '+');
    label->text = shown;
}

void Hud::FloatingTextComplete() {
    Text* label = canvas::TextOf(_collectibleUi.get(), "CollectedAmountText");
    if (!label)
        return;
    TweenRunner& tweens = _ui.engine().tweens;
    SequenceHandle outro = tweens.Sequence();
    outro.Append(TweenAlpha(tweens, *label, 0.0f, 0.35f));
    outro.Join(tweens.Move(label->transform(), label->transform().position() + glm::vec3(0, 50, 0), 0.35f));
    Ref<GUIManager> self = &_ui;
    // The flag falls only when the outro ends, so an amount arriving during those 0.35 s still
    // adds to the number shown. The Hud is touched only once self proves that the owner is alive.
    outro.SetId("FloatOutro").OnComplete([self, this] {
        if (self)
            _floatingTextOnGoing = false;
    });
}

void Hud::InitLevelProgressSection(int level) {
    if (!_levelProgressSectionUi || _levelProgressSectionUi->activeSelf())
        return;
    _levelProgressSectionUi->SetActive(true);
    Ref<GUIManager> self = &_ui;
    auto settle = [self] {
        if (!self)
            return;
        self->Settle(UIState::InGame);
    };
    if (_gameType == GameType::Normal) {
        if (_levelProgressBar)
            _levelProgressBar->SetValue(_levelProgressBar->minValue);
        Text* levelText = canvas::TextOf(_levelProgressSectionUi.get(), "CurrentLevelBox");
        if (levelText)
            levelText->text = std::to_string(level);
        _ui.HoldTransition();
        // This fade outlasts the images' 0.5 s, so the whole section is visible by the time settle
        // reports InGame.
        canvas::FadeText(_ui.engine().tweens, levelText, 1.0f, 0.55f).OnComplete(settle);
        for (Image* image : _levelProgressSectionUi->GetAllInDescendants<Image>())
            canvas::FadeImage(_ui.engine().tweens, image, 1.0f, 0.5f);
    } else {
        canvas::FadeText(_ui.engine().tweens,
                         canvas::TextOf(_levelProgressSectionUi.get(), "RaceTypeLevelText"), 1.0f, 0.55f)
            .OnComplete(settle);
    }
}

void Hud::KillLevelProgressSection() {
    if (!_levelProgressSectionUi || !_levelProgressSectionUi->activeSelf())
        return;
    Ref<SceneObject> section = _levelProgressSectionUi;
    // Every text's fade carries the same switch-off: the first to end takes the section down and
    // the others only repeat it.
    for (Text* text : section->GetAllInDescendants<Text>()) {
        canvas::FadeText(_ui.engine().tweens, text, 0.0f, 0.5f).OnComplete([section] {
            if (section)
                section->SetActive(false);
        });
    }
    for (Image* image : section->GetAllInDescendants<Image>())
        canvas::FadeImage(_ui.engine().tweens, image, 0.0f, 0.5f);
}
