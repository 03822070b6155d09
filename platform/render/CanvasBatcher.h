#pragma once

#include <glm/glm.hpp>

class DrawLayer;
class GlyphAtlas;
class Image;
class Scene;
class SceneObject;
class Text;

// Turns the screen-space interface into triangles in screen pixels: every active image and label under
// the root canvases, canvases by sorting order and each in drawing order (a parent before its children,
// siblings in order), each with its colour's alpha times the alphas of the CanvasGroups above it.
class CanvasBatcher {
public:
    explicit CanvasBatcher(GlyphAtlas& atlas) : _atlas(atlas) {}

    // Adds the whole interface of the scene to `layer`.
    void Build(const Scene& scene, DrawLayer& layer);
    // Adds one image drawn with alpha `alpha` (its own alpha already included).
    void AddImage(Image& image, float alpha, DrawLayer& layer);
    // Adds one label drawn with alpha `alpha` (its own alpha already included).
    void AddText(Text& text, float alpha, DrawLayer& layer);

private:
    void Visit(SceneObject& object, float groupAlpha, DrawLayer& layer);

    GlyphAtlas& _atlas;
};
