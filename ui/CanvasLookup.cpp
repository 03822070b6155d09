/*
 * Puts null checks around scene lookups and tween starts, so that interface code can chain them
 * without testing each step. TextOf and ImageOf go through ChildOf, and their results can go
 * straight into FadeText or FadeImage. RequireSprite is the exception: it throws instead of
 * returning null.
 */
#include "ui/CanvasLookup.h"

#include "platform/assets/AssetStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/ColorTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/ResourceLoader.h"

namespace canvas {

SceneObject* ChildOf(SceneObject* parent, const std::string& name) {
    if (!parent)
        return nullptr;
    Transform* child = parent->transform.Child(name);
    return child ? &child->object() : nullptr;
}

Text* TextOf(SceneObject* parent, const std::string& name) {
    SceneObject* child = ChildOf(parent, name);
    // Searches below the child as well, while ImageOf looks only at the child itself.
    return child ? child->FindInDescendants<Text>() : nullptr;
}

Image* ImageOf(SceneObject* parent, const std::string& name) {
    SceneObject* child = ChildOf(parent, name);
    return child ? child->Get<Image>() : nullptr;
}

TweenHandle FadeText(TweenRunner& tweens, Text* text, float alpha, float duration) {
    return text ? TweenAlpha(tweens, *text, alpha, duration) : TweenHandle();
}

TweenHandle FadeImage(TweenRunner& tweens, Image* image, float alpha, float duration) {
    return image ? TweenAlpha(tweens, *image, alpha, duration) : TweenHandle();
}

glm::vec3 ScreenPointOf(const SceneObject* camera, glm::vec3 world) {
    // An object without a Camera component counts as no camera, and the zero result cannot be told
    // from a real point at the origin.
    Camera* view = camera ? camera->Get<Camera>() : nullptr;
    return view ? view->WorldToScreenPoint(world) : glm::vec3(0.0f);
}

std::shared_ptr<Sprite> RequireSprite(AssetStore& assets, const std::string& path) {
    auto sprite = assets.Load<Sprite>(path);
    if (!sprite)
        throw FileNotFoundError(path + ".png: sprite missing from the assets");
    return sprite;
}

}  // namespace canvas
