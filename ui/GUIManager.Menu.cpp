// The main menu's overlays: the levels strip and the controls hint.
#include <stdexcept>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/ColorTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/GUIManager.h"

// Fills the strip with the block of LevelCount levels that holds the current one, then fades it
// in. A missing or already active strip is left alone, so KillLevelsSection must have finished and
// switched it off before new levels can be shown.
void GUIManager::InitLevelsSection() {
    SceneObject* strip = _levelsSectionUi.get();
    if (!strip || strip->activeSelf())
        return;
    TweenRunner& tweens = engine().tweens;
    int level = _currentLevel;
    // The one-based slot of the current level within its block; a multiple of LevelCount belongs
    // in the last slot, not in slot 0. With a LevelCount of 5, level 7 gives p = 2 and level 10
    // gives p = 5.
    int p = level % LevelCount == 0 ? LevelCount : level % LevelCount;
    int completed = 0;
    for (int i = 1; i <= LevelCount; ++i) {
        // level - p is the last level of the previous block, so slot i shows the i-th level after
        // it. In the same example level 7 gives 7 - 2 = 5, and the boxes read 6 to 10.
        int n = level - p + i;
        SceneObject* box = ChildOf(strip, "LevelBox" + std::to_string(i));
        if (!box)
            continue;
        Text* label = box->FindInDescendants<Text>();
        if (label)
            label->text = std::to_string(n);
        Image* image = box->Get<Image>();
        FadeImage(image, 1.0f, LevelsAnimDuration);
        FadeText(label, 1.0f, LevelsAnimDuration);
        // KillLevelsSection fades the boxes but leaves their scale pulse running, so a pulse from
        // an earlier showing is stopped here. Otherwise it would go on changing a box that may now
        // stand for another kind of level.
        tweens.RewindTweensOf(box->transform);
        tweens.KillTweensOf(box->transform);
        box->transform.SetLocalScale(glm::vec3(1.0f));
        // Passed levels shrink and are counted for the progress bar, later ones keep scale 1, and
        // the current one swings between 1 and 1.15 until its tween is killed.
        if (n < level) {
            if (image)
                image->sprite = _levelCompletedSprite;
            box->transform.SetLocalScale(glm::vec3(0.85f));
            ++completed;
        } else if (n > level) {
            if (image)
                image->sprite = _levelNextSprite;
        } else {
            if (image)
                image->sprite = _levelCurrentSprite;
            tweens.Scale(box->transform, glm::vec3(1.15f), 1.0f).SetLoops(-1, LoopType::Yoyo);
        }
        // A key icon lights up on slots that KeyLevelsDivider divides, except the last slot of the
        // block and the slots already passed.
        if (KeysLevelsActive && i % KeyLevelsDivider == 0 && i % LevelCount != 0 && i >= p)
            FadeImage(ImageOf(strip, "Level" + std::to_string(i) + "KeyIcon"), 1.0f, LevelsAnimDuration);
        if (BossLevelActive && p == LevelCount) {
            if (SceneObject* skull = ChildOf(strip, "Level5SkullIcon"))
                tweens.Scale(skull->transform, glm::vec3(0.85f), 1.0f).SetLoops(-1, LoopType::Yoyo);
        }
    }
    strip->SetActive(true);
    FadeImage(ImageOf(strip, "Level5SkullIcon"), 1.0f, LevelsAnimDuration);
    SceneObject* progressObject = ChildOf(strip, "LevelProgress");
    // Each passed level is worth 20 on the slider. Level 7 in a block of five has one passed level
    // and gives 20; level 10 has four and gives 80.
    if (auto* progress = progressObject ? progressObject->Get<Slider>() : nullptr)
        progress->SetValue(20.0f * static_cast<float>(completed));

    if (SceneObject* shine = ChildOf(strip, "ShineEffect")) {
        // A full turn ends at the angle it began with, so the linear restart shows no jump.
        tweens.LocalRotateBy(shine->transform, glm::vec3(0, 0, -360.0f), 5.0f)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
        // From here SetUIState drops requests until the shine has faded in. The same callback then
        // lifts the hold and settles in MainMenu, so both steps depend on the ShineEffect child
        // being there.
        _isTransition = true;
        Ref<GUIManager> self = this;
        FadeImage(shine->Get<Image>(), 1.0f, LevelsAnimDuration).OnComplete([self] {
            if (!self)
                return;
            self->_isTransition = false;
            self->SetGuiActiveState(UIState::MainMenu);
        });
    }
    // The bar is scaled to full size only after the chest has faded in, which undoes the shrink to
    // zero that KillLevelsSection leaves behind.
    Ref<SceneObject> progressRef = progressObject;
    FadeImage(ImageOf(strip, "ChestIcon"), 1.0f, LevelsAnimDuration / 2.0f).OnComplete([progressRef] {
        if (progressRef)
            progressRef->scene().engine().tweens.Scale(progressRef->transform, glm::vec3(1.0f), 0.125f);
    });
}

// Fades the strip out and switches it off at the end. It stays active until the chest's fade
// completes, and InitLevelsSection does nothing during that time.
void GUIManager::KillLevelsSection() {
    SceneObject* strip = _levelsSectionUi.get();
    if (!strip || !strip->activeSelf())
        return;
    TweenRunner& tweens = engine().tweens;
    float quick = LevelsAnimDuration / 2.0f;
    Ref<SceneObject> skull = ChildOf(strip, "Level5SkullIcon");
    // The controls hint goes off with the skull's fade too. KillControlsSection hides the same
    // object at the end of its own fade, so the earlier of the two takes effect.
    Ref<SceneObject> controls = _controllerUi;
    FadeImage(skull ? skull->Get<Image>() : nullptr, 0.0f, quick).OnComplete([skull, controls] {
        if (skull) {
            // The rewind has to come before the kill: it puts the skull back to its starting
            // scale, while the kill ends the endless pulse.
            skull->scene().engine().tweens.RewindTweensOf(skull->transform);
            skull->scene().engine().tweens.KillTweensOf(skull->transform);
        }
        if (controls)
            controls->SetActive(false);
    });
    Ref<SceneObject> shine = ChildOf(strip, "ShineEffect");
    FadeImage(shine ? shine->Get<Image>() : nullptr, 0.0f, quick).OnComplete([shine] {
        // No rewind here: the next showing turns the shine relative to whatever angle it stopped
        // at.
        if (shine)
            shine->scene().engine().tweens.KillTweensOf(shine->transform);
    });
    for (int i = 1; i <= LevelCount; ++i) {
        // Fades the key icons of slots 1 to 4 whether or not InitLevelsSection lit them.
        if (i <= 4)
            FadeImage(ImageOf(strip, "Level" + std::to_string(i) + "KeyIcon"), 0.0f, quick);
        if (SceneObject* box = ChildOf(strip, "LevelBox" + std::to_string(i))) {
            FadeImage(box->Get<Image>(), 0.0f, quick);
            FadeText(box->FindInDescendants<Text>(), 0.0f, quick);
        }
    }
    // A quarter of the duration against the chest's half, so the bar is gone before the strip is
    // switched off.
    if (SceneObject* progress = ChildOf(strip, "LevelProgress"))
        tweens.Scale(progress->transform, glm::vec3(0.0f), LevelsAnimDuration / 4.0f);
    Ref<SceneObject> stripRef = _levelsSectionUi;
    FadeImage(ImageOf(strip, "ChestIcon"), 0.0f, quick).OnComplete([stripRef] {
        if (stripRef)
            stripRef->SetActive(false);
    });
}

// Shows the gesture hint that fits controllerType. The endless loops get string ids, and
// KillControlsSection stops them by those same strings, so an id must be changed in both places.
void GUIManager::InitControlsSection() {
    SceneObject* hint = _controllerUi.get();
    if (!hint || hint->activeSelf())
        return;
    hint->SetActive(true);
    TweenRunner& tweens = engine().tweens;
    SceneObject* finger = ChildOf(hint, "Finger");
    Image* fingerImage = finger ? finger->Get<Image>() : nullptr;
    switch (controllerType) {
        case ControllerType::DragSideWays:
            if (finger)
                tweens.LocalMoveX(finger->transform, -85.0f, ControllerUiFingerSpeed)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetId("fingerObjMove");
            {
                // Appended tweens run one after the other: the arrow takes the first half second
                // and the finger the next.
                SequenceHandle sequence = tweens.Sequence();
                sequence.Append(FadeImage(ImageOf(hint, "Arrow"), 1.0f, 0.5f));
                sequence.Append(FadeImage(fingerImage, 1.0f, 0.5f));
            }
            break;
        case ControllerType::DragFourWays: {
            if (finger) {
                float z = finger->transform.localPosition().z;
                // This start is also the last point of the path below, so the loop closes and its
                // restart does not make the finger jump. The finger's own z is used throughout to
                // keep it in its plane.
                finger->transform.SetLocalPosition({140.0f, -90.0f, z});
                finger->transform.SetLocalScale(glm::vec3(1.25f));
                std::vector<glm::vec3> path = {{-10, 5, z}, {-50, -40, z}, {-10, -90, z},
                                               {140, 5, z}, {185, -40, z}, {140, -90, z}};
                tweens.LocalPath(finger->transform, path, 2.0f, false, 10)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Restart)
                    .SetId("DragFourWaysAnimSeq");
            }
            FadeImage(fingerImage, 1.0f, ControlSectionFadeInDuration);
            FadeImage(ImageOf(hint, "Infinity"), 1.0f, ControlSectionFadeInDuration);
            break;
        }
        case ControllerType::TapToStart:
            break;
        case ControllerType::HoldToPlay: {
            Text* text = TextOf(hint, "Text");
            SceneObject* area = ChildOf(hint, "Area");
            if (text)
                text->text = ControllerUiTitle;
            // The title is already set by now, but without a finger or an area there is nothing to
            // animate, and the fades below are skipped too.
            if (!finger || !area)
                break;
            glm::vec3 at = finger->transform.localPosition();
            finger->transform.SetLocalPosition({35.0f, at.y, at.z});
            finger->transform.SetLocalScale(glm::vec3(1.25f));
            Transform& f = finger->transform;
            Transform& a = area->transform;
            Image* areaImage = area->Get<Image>();
            SequenceHandle seq = tweens.Sequence();
            // First half of the round: the finger moves, tilts and shrinks while the area scales
            // to 1. The area's 1.5 seconds outlast the finger's scale and move.
            seq.Append(tweens.LocalMoveY(f, -60.0f, 0.5f).SetEase(Ease::InOutSine));
            seq.Join(
                tweens.LocalRotate(f, glm::vec3(-30, 0, 10), 0.5f).SetEase(Ease::InOutSine).SetDelay(0.5f));
            seq.Join(tweens.Scale(f, glm::vec3(1.15f), 0.5f).SetEase(Ease::InOutSine));
            seq.Join(tweens.Scale(a, glm::vec3(1.0f), 1.5f).SetEase(Ease::InOutSine));
            if (areaImage)
                seq.Join(TweenAlpha(tweens, *areaImage, 0.75f, 1.5f).SetEase(Ease::InOutSine));
            // Append makes the second half wait for the whole first half. The finger straightens
            // and returns to scale 1.25, the value set before the sequence, so that scale matches
            // when the round restarts.
            seq.Append(
                tweens.LocalRotate(f, glm::vec3(0.0f), 0.5f).SetEase(Ease::InOutSine).SetDelay(0.375f));
            if (areaImage)
                seq.Join(TweenAlpha(tweens, *areaImage, 0.0f, 0.75f).SetEase(Ease::InOutSine));
            seq.Join(tweens.Scale(a, glm::vec3(1.25f), 0.75f).SetEase(Ease::InOutSine));
            seq.Join(tweens.LocalMoveY(f, -40.0f, 0.5f).SetEase(Ease::InOutSine));
            seq.Join(tweens.Scale(f, glm::vec3(1.25f), 0.5f).SetEase(Ease::InOutSine));
            seq.SetDelay(0.5f).SetLoops(-1, LoopType::Restart).SetId("HoldToPlayAnimSeq");
            _fingerSeq = seq;
            if (text) {
                Ref<Text> textRef = text;
                // The pulse starts once the fade-in is over because both drive the text's alpha;
                // run together they would fight over it.
                FadeText(text, 1.0f, 0.5f).OnComplete([textRef] {
                    if (!textRef)
                        return;
                    TweenRunner& t = textRef->scene().engine().tweens;
                    TweenAlpha(t, *textRef, 0.5f, 0.5f)
                        .SetEase(Ease::InOutSine)
                        .SetLoops(-1, LoopType::Yoyo)
                        .SetId("TextAnimFade");
                    t.Scale(textRef->transform(), glm::vec3(0.9f), 0.5f)
                        .SetEase(Ease::InOutSine)
                        .SetLoops(-1, LoopType::Yoyo)
                        .SetId("TextAnimScale");
                });
            }
            FadeImage(fingerImage, 1.0f, 0.5f);
            break;
        }
        default:
            throw std::out_of_range("cType: " + std::to_string(static_cast<int>(controllerType)) +
                                    " is not a ControllerType");
    }
}

// Fades out the extras of all controller types, then stops the loops and hides the hint when the
// finger's fade ends.
void GUIManager::KillControlsSection() {
    SceneObject* hint = _controllerUi.get();
    if (!hint || !hint->activeSelf())
        return;
    for (const char* name : {"Infinity", "Area", "Arrow"})
        FadeImage(ImageOf(hint, name), 0.0f, 0.25f);
    FadeText(TextOf(hint, "Text"), 0.0f, 0.25f);
    SceneObject* finger = ChildOf(hint, "Finger");
    Ref<GUIManager> self = this;
    Ref<SceneObject> hintRef = _controllerUi;
    FadeImage(finger ? finger->Get<Image>() : nullptr, 0.0f, 0.25f).OnComplete([self, hintRef] {
        if (!self)
            return;
        // The loops stop only now because KillObjAnimLoop rewinds them, which would make a visible
        // finger jump. controllerType is read at this late point, so it must still be the value
        // the hint was shown with.
        switch (self->controllerType) {
            case ControllerType::DragSideWays:
                self->KillObjAnimLoop("fingerObjMove");
                break;
            case ControllerType::DragFourWays:
                self->KillObjAnimLoop("DragFourWaysAnimSeq");
                break;
            case ControllerType::HoldToPlay:
                self->KillObjAnimLoop("HoldToPlayAnimSeq");
                self->KillObjAnimLoop("TextAnimScale");
                self->KillObjAnimLoop("TextAnimFade");
                break;
            case ControllerType::TapToStart:
                break;
            default:
                throw std::out_of_range("cType: not a ControllerType");
        }
        if (hintRef)
            hintRef->SetActive(false);
    });
}
