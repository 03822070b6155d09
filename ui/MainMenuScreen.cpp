/*
 * Runs two parts of the main menu, the strip of level boxes and the controls hint. Each Init
 * method returns if its section is already active, and otherwise switches it on and starts its
 * fades and endless loops; the matching Kill method fades it out and leaves the switching off to a
 * completion callback. While the strip is up, names in the world that lie under it are made
 * transparent, and _namesUnderStrip keeps their old alpha until they are shown again. The hint's
 * loops are stopped by id string, so the ids used in its Init and Kill methods must match.
 */
#include "ui/MainMenuScreen.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldText.h"
#include "platform/tween/ColorTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "services/ResourceLoader.h"
#include "ui/CanvasLookup.h"
#include "ui/GUIManager.h"

using canvas::ChildOf;
using canvas::ImageOf;
using canvas::RequireSprite;
using canvas::TextOf;

void MainMenuScreen::Bind(SceneObject* safeArea, Ref<SceneObject> camera) {
    _camera = std::move(camera);
    AssetStore& assets = _ui.engine().assets;
    _levelCompletedSprite = RequireSprite(assets, "Canvas/levelCompleted");
    _levelNextSprite = RequireSprite(assets, "Canvas/levelNext");
    _levelCurrentSprite = RequireSprite(assets, "Canvas/levelCurrent");
    _controllerUi = ChildOf(safeArea, "ControllerSection");
    _levelsSectionUi = ChildOf(safeArea, "LevelsSection");
    // Kept here only to be measured: HideNames treats the coin counter as something that covers
    // names, just like the strip.
    _collectibleUi = ChildOf(safeArea, "CollectibleSection");
}

void MainMenuScreen::InitLevelsSection(int level) {
    SceneObject* strip = _levelsSectionUi.get();
    if (!strip || strip->activeSelf())
        return;
    TweenRunner& tweens = _ui.engine().tweens;
    // p is the current level's box, from 1 to LevelCount. If LevelCount is 5, level 7 gives p = 2
    // and boxes numbered 6 to 10; level 10 gives a remainder of 0, which is turned into p = 5, so
    // the boxes still read 6 to 10 and the strip moves on only at level 11.
    int p = level % LevelCount == 0 ? LevelCount : level % LevelCount;
    int completed = 0;
    for (int i = 1; i <= LevelCount; ++i) {
        int n = level - p + i;
        SceneObject* box = ChildOf(strip, "LevelBox" + std::to_string(i));
        if (!box)
            continue;
        Text* label = box->FindInDescendants<Text>();
        if (label)
            label->text = std::to_string(n);
        Image* image = box->Get<Image>();
        canvas::FadeImage(_ui.engine().tweens, image, 1.0f, LevelsAnimDuration);
        canvas::FadeText(_ui.engine().tweens, label, 1.0f, LevelsAnimDuration);
        // KillLevelsSection doesn't stop the current box's endless pulse, so it is cleared here.
        // Otherwise a box that was current last time would go on pulsing against the scale set
        // below.
        tweens.RewindTweensOf(box->transform);
        tweens.KillTweensOf(box->transform);
        box->transform.SetLocalScale(glm::vec3(1.0f));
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
        // Keys belong to every KeyLevelsDivider-th box except the last, and fade in only from the
        // current box onwards, so completed levels get none.
        if (KeysLevelsActive && i % KeyLevelsDivider == 0 && i % LevelCount != 0 && i >= p)
            canvas::FadeImage(_ui.engine().tweens, ImageOf(strip, "Level" + std::to_string(i) + "KeyIcon"),
                              1.0f, LevelsAnimDuration);
        if (BossLevelActive && p == LevelCount) {
            if (SceneObject* skull = ChildOf(strip, "Level5SkullIcon"))
                tweens.Scale(skull->transform, glm::vec3(0.85f), 1.0f).SetLoops(-1, LoopType::Yoyo);
        }
    }
    strip->SetActive(true);
    canvas::FadeImage(_ui.engine().tweens, ImageOf(strip, "Level5SkullIcon"), 1.0f, LevelsAnimDuration);
    SceneObject* progressObject = ChildOf(strip, "LevelProgress");
    // Counts the completed boxes of this strip, not levels overall: in the example of level 7 one
    // box is done, so the bar stands at 20.
    if (auto* progress = progressObject ? progressObject->Get<Slider>() : nullptr)
        progress->SetValue(20.0f * static_cast<float>(completed));

    if (SceneObject* shine = ChildOf(strip, "ShineEffect")) {
        tweens.LocalRotateBy(shine->transform, glm::vec3(0, 0, -360.0f), 5.0f)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
        // The hold is taken beside the fade whose completion calls Settle, so a strip without a
        // shine takes no hold that nothing would settle.
        _ui.HoldTransition();
        Ref<GUIManager> self = &_ui;
        canvas::FadeImage(_ui.engine().tweens, shine->Get<Image>(), 1.0f, LevelsAnimDuration)
            .OnComplete([self] {
                if (!self)
                    return;
                self->Settle(UIState::MainMenu);
            });
    }
    HideNames(false);
    Ref<SceneObject> progressRef = progressObject;
    // The progress bar grows to full size only after the chest has faded in. KillLevelsSection
    // shrinks it to zero again, which is where this growth starts the next time.
    canvas::FadeImage(_ui.engine().tweens, ImageOf(strip, "ChestIcon"), 1.0f, LevelsAnimDuration / 2.0f)
        .OnComplete([progressRef] {
            if (progressRef)
                progressRef->scene().engine().tweens.Scale(progressRef->transform, glm::vec3(1.0f), 0.125f);
        });
}

void MainMenuScreen::KillLevelsSection() {
    SceneObject* strip = _levelsSectionUi.get();
    if (!strip || !strip->activeSelf())
        return;
    // Names come back at once, before the strip has faded. Clearing the flag as well matters for
    // HideEveryName, which would otherwise take the next request to hide as no change and drop it.
    ShowNamesUnderStrip();
    _everyNameHidden = false;
    TweenRunner& tweens = _ui.engine().tweens;
    float quick = LevelsAnimDuration / 2.0f;
    Ref<SceneObject> skull = ChildOf(strip, "Level5SkullIcon");
    Ref<SceneObject> controls = _controllerUi;
    canvas::FadeImage(_ui.engine().tweens, skull ? skull->Get<Image>() : nullptr, 0.0f, quick)
        .OnComplete([skull, controls] {
            if (skull) {
                // Rewinding before the kill puts the skull back at the scale its pulse began from.
                // A kill alone would leave it at whatever size it had reached, and the next pulse
                // would swing from there.
                skull->scene().engine().tweens.RewindTweensOf(skull->transform);
                skull->scene().engine().tweens.KillTweensOf(skull->transform);
            }
            // The controls hint goes down together with the strip, whether or not
            // KillControlsSection was called.
            if (controls)
                controls->SetActive(false);
        });
    Ref<SceneObject> shine = ChildOf(strip, "ShineEffect");
    canvas::FadeImage(_ui.engine().tweens, shine ? shine->Get<Image>() : nullptr, 0.0f, quick)
        .OnComplete([shine] {
            if (shine)
                shine->scene().engine().tweens.KillTweensOf(shine->transform);
        });
    // All key icons are faded, shown or not, which saves repeating the test InitLevelsSection used
    // to pick them.
    for (int i = 1; i <= LevelCount; ++i) {
        if (i <= 4)
            canvas::FadeImage(_ui.engine().tweens, ImageOf(strip, "Level" + std::to_string(i) + "KeyIcon"),
                              0.0f, quick);
        if (SceneObject* box = ChildOf(strip, "LevelBox" + std::to_string(i))) {
            canvas::FadeImage(_ui.engine().tweens, box->Get<Image>(), 0.0f, quick);
            canvas::FadeText(_ui.engine().tweens, box->FindInDescendants<Text>(), 0.0f, quick);
        }
    }
    if (SceneObject* progress = ChildOf(strip, "LevelProgress"))
        tweens.Scale(progress->transform, glm::vec3(0.0f), LevelsAnimDuration / 4.0f);
    Ref<SceneObject> stripRef = _levelsSectionUi;
    // The strip stays active until this fade ends, so a call to InitLevelsSection during the
    // fade-out returns without effect.
    canvas::FadeImage(_ui.engine().tweens, ImageOf(strip, "ChestIcon"), 0.0f, quick).OnComplete([stripRef] {
        if (stripRef)
            stripRef->SetActive(false);
    });
}

void MainMenuScreen::HideEveryName(bool hidden) {
    if (hidden == _everyNameHidden)
        return;
    _everyNameHidden = hidden;
    // Lifting the general hiding while the strip is up must not bring back the names beneath it,
    // so HideNames runs again and picks just those. With the strip down, everything is restored.
    if (hidden || (_levelsSectionUi && _levelsSectionUi->activeSelf()))
        HideNames(hidden);
    else
        ShowNamesUnderStrip();
}

void MainMenuScreen::HideNames(bool every) {
    // Restoring first keeps the saved values true. A name that is already hidden would otherwise
    // be saved a second time with alpha 0 and never become visible again.
    ShowNamesUnderStrip();
    // What the menu shows at the top of the screen, each part grown by room for a name's letters round
    // its anchor point.
    constexpr glm::vec2 nameHalfSize{40.0f, 14.0f};
    std::vector<Rect> covered;
    for (const Ref<SceneObject>& section : {_levelsSectionUi, _collectibleUi}) {
        if (!section)
            continue;
        for (UiRect* part : section->GetAllInDescendants<UiRect>()) {
            // The section's own rectangle is left out, as it spans the gaps between the parts and
            // would hide names that can be seen there.
            if (&part->object() == section.get())
                continue;
            Rect r = part->screenRect();
            // A part at (10, 20) sized 100 by 40 becomes one at (-30, 6) sized 180 by 68: the
            // margin is added on both sides, hence twice in the size. Parts without an area cover
            // nothing.
            if (r.width > 0.0f && r.height > 0.0f)
                covered.push_back({r.x - nameHalfSize.x, r.y - nameHalfSize.y,
                                   r.width + 2.0f * nameHalfSize.x, r.height + 2.0f * nameHalfSize.y});
        }
    }
    for (const auto& object : _ui.scene().objects()) {
        WorldText* name = object->Get<WorldText>();
        if (!name || object->destroyQueued())
            continue;
        glm::vec3 at = canvas::ScreenPointOf(_camera.get(), object->transform.position());
        // Only the anchor point is tested, which is why the rectangles were grown beforehand. The
        // choice is made once per call, so a name that moves under the strip later stays visible
        // until the next call.
        bool under = at.z > 0.0f && std::any_of(covered.begin(), covered.end(), [&](const Rect& r) {
                         return r.Contains({at.x, at.y});
                     });
        if (!under && !every)
            continue;
        // The alpha is saved before it is zeroed, and the object stays active, so only the
        // lettering vanishes.
        _namesUnderStrip.emplace_back(Ref<WorldText>(name), name->color.a);
        name->color.a = 0.0f;
    }
}

void MainMenuScreen::ShowNamesUnderStrip() {
    for (auto& [name, alpha] : _namesUnderStrip) {
        // A name destroyed while hidden leaves an empty Ref and is skipped.
        if (name)
            name->color.a = alpha;
    }
    _namesUnderStrip.clear();
}

void MainMenuScreen::InitControlsSection() {
    SceneObject* hint = _controllerUi.get();
    if (!hint || hint->activeSelf())
        return;
    hint->SetActive(true);
    TweenRunner& tweens = _ui.engine().tweens;
    SceneObject* finger = ChildOf(hint, "Finger");
    Image* fingerImage = finger ? finger->Get<Image>() : nullptr;
    switch (_controllerType) {
        case ControllerType::DragSideWays:
            if (finger)
                tweens.LocalMoveX(finger->transform, -85.0f, ControllerUiFingerSpeed)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetId("fingerObjMove");
            {
                // The two fades are appended, not joined, so the finger starts to appear only
                // after the arrow's half second.
                SequenceHandle sequence = tweens.Sequence();
                sequence.Append(canvas::FadeImage(_ui.engine().tweens, ImageOf(hint, "Arrow"), 1.0f, 0.5f));
                sequence.Append(canvas::FadeImage(_ui.engine().tweens, fingerImage, 1.0f, 0.5f));
            }
            break;
        case ControllerType::DragFourWays: {
            if (finger) {
                float z = finger->transform.localPosition().z;
                // The finger is placed on the path's last point, (140, -90), so each restart of
                // the loop continues from where the last one ended instead of jumping. Its own z
                // is kept throughout.
                finger->transform.SetLocalPosition({140.0f, -90.0f, z});
                finger->transform.SetLocalScale(glm::vec3(1.25f));
                std::vector<glm::vec3> path = {{-10, 5, z}, {-50, -40, z}, {-10, -90, z},
                                               {140, 5, z}, {185, -40, z}, {140, -90, z}};
                tweens.LocalPath(finger->transform, path, 2.0f, false, 10)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Restart)
                    .SetId("DragFourWaysAnimSeq");
            }
            canvas::FadeImage(_ui.engine().tweens, fingerImage, 1.0f, ControlSectionFadeInDuration);
            canvas::FadeImage(_ui.engine().tweens, ImageOf(hint, "Infinity"), 1.0f,
                              ControlSectionFadeInDuration);
            break;
        }
        // Nothing moves for this type; switching the section on is all it needs.
        case ControllerType::TapToStart:
            break;
        case ControllerType::HoldToPlay: {
            Text* text = TextOf(hint, "Text");
            SceneObject* area = ChildOf(hint, "Area");
            if (text)
                text->text = ControllerUiTitle;
            if (!finger || !area)
                break;
            glm::vec3 at = finger->transform.localPosition();
            finger->transform.SetLocalPosition({35.0f, at.y, at.z});
            finger->transform.SetLocalScale(glm::vec3(1.25f));
            Transform& f = finger->transform;
            Transform& a = area->transform;
            Image* areaImage = area->Get<Image>();
            // One loop shows a press and a release. In the first block the finger moves to y -60,
            // tilts and shrinks to 1.15 while the area grows to 1 and fades in over 1.5 s. The
            // second block straightens the finger, lifts it to -40 and returns it to 1.25 while
            // the area grows on and fades out. Append starts a block, and Join adds to the one
            // under way.
            SequenceHandle seq = tweens.Sequence();
            seq.Append(tweens.LocalMoveY(f, -60.0f, 0.5f).SetEase(Ease::InOutSine));
            seq.Join(
                tweens.LocalRotate(f, glm::vec3(-30, 0, 10), 0.5f).SetEase(Ease::InOutSine).SetDelay(0.5f));
            seq.Join(tweens.Scale(f, glm::vec3(1.15f), 0.5f).SetEase(Ease::InOutSine));
            seq.Join(tweens.Scale(a, glm::vec3(1.0f), 1.5f).SetEase(Ease::InOutSine));
            if (areaImage)
                seq.Join(TweenAlpha(tweens, *areaImage, 0.75f, 1.5f).SetEase(Ease::InOutSine));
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
                // The pulse waits for the fade-in because both drive the text's alpha. From then
                // on it swings between 1 and 0.5 without end.
                canvas::FadeText(_ui.engine().tweens, text, 1.0f, 0.5f).OnComplete([textRef] {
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
            canvas::FadeImage(_ui.engine().tweens, fingerImage, 1.0f, 0.5f);
            break;
        }
        default:
            throw std::out_of_range("cType: " + std::to_string(static_cast<int>(_controllerType)) +
                                    " is not a ControllerType");
    }
}

void MainMenuScreen::KillControlsSection() {
    SceneObject* hint = _controllerUi.get();
    if (!hint || !hint->activeSelf())
        return;
    for (const char* name : {"Infinity", "Area", "Arrow"})
        canvas::FadeImage(_ui.engine().tweens, ImageOf(hint, name), 0.0f, 0.25f);
    canvas::FadeText(_ui.engine().tweens, TextOf(hint, "Text"), 0.0f, 0.25f);
    SceneObject* finger = ChildOf(hint, "Finger");
    Ref<GUIManager> self = &_ui;
    Ref<SceneObject> hintRef = _controllerUi;
    // The loops are stopped in the completion, so the finger keeps moving while it fades and
    // doesn't freeze in view. The other fades take the same 0.25 s and are done when the hint is
    // switched off.
    canvas::FadeImage(_ui.engine().tweens, finger ? finger->Get<Image>() : nullptr, 0.0f, 0.25f)
        .OnComplete([self, hintRef, this] {
            if (!self)
                return;
            // The type is read when the fade ends, not when it starts, so it must still be the one
            // InitControlsSection ran with; otherwise the ids of another type are stopped and the
            // running loops go on.
            switch (_controllerType) {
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
