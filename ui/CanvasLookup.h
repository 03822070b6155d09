#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/tween/TweenRunner.h"

class AssetStore;
class SceneObject;
class Sprite;
class Text;
class Image;

// The lookups and fades every section of the interface canvas uses: a widget is found by the name of a
// direct child, and a missing widget turns each step into nothing rather than an error.
namespace canvas {

// The direct child of parent with that name, or null.
SceneObject* ChildOf(SceneObject* parent, const std::string& name);
// The first text under that child, or null.
Text* TextOf(SceneObject* parent, const std::string& name);
// The image on that child, or null.
Image* ImageOf(SceneObject* parent, const std::string& name);
// Fades to alpha; an empty handle for a missing widget.
TweenHandle FadeText(TweenRunner& tweens, Text* text, float alpha, float duration);
TweenHandle FadeImage(TweenRunner& tweens, Image* image, float alpha, float duration);
// The sprite at that path; throws FileNotFoundError naming its file when the assets lack it.
std::shared_ptr<Sprite> RequireSprite(AssetStore& assets, const std::string& path);
// Where a world point lands on the screen through that camera; the origin without one.
glm::vec3 ScreenPointOf(const SceneObject* camera, glm::vec3 world);

}  // namespace canvas
