/*
 * Starts one 2.9 s colour tween on a sprite below the object, and does nothing if there is none.
 */
#include "characters/FeetFadeOut.h"

#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/ColorTweens.h"
#include "platform/tween/TweenRunner.h"

void FeetFadeOut::OnFirstFrame() {
    if (auto* sprite = object().FindInDescendants<SpriteRenderer>())
        TweenColor(engine().tweens, *sprite, Color{0, 0, 0, 0.05f}, 2.9f);
}
