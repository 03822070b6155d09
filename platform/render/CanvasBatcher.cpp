/*
 * Walks the interface's object tree and writes it as quads and fans into a DrawLayer. Visit
 * carries the product of group alphas down the tree and hands each visible graphic to AddImage or
 * AddText, which place it through the object's local-to-world matrix. The order of adding is the
 * order of drawing, so whatever is added later blends over what is already there.
 */
#include "platform/render/CanvasBatcher.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/DrawLayer.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace {
constexpr float twoPi = 6.28318530718f;

// The alpha of `color` is ignored on purpose: callers pass it already multiplied into `alpha`, and
// only the tint's alpha is still to be applied.
glm::vec4 Tinted(Color color, Color tint, float alpha) {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, alpha * tint.a};
}

// A local rectangle as a quad through `model`, with texture coordinates spanning `uv` (min at the
// rectangle's bottom-left in u, v = 0 at the texture's top).
void LocalQuad(DrawLayer& layer, const glm::mat4& model, Rect r, glm::vec2 uvMin, glm::vec2 uvMax,
               glm::vec4 color, DrawTexture texture, const std::shared_ptr<const Sprite>& sprite) {
    // Also drops the empty cells that a sliced image yields when a border is zero or the middle
    // has been squeezed away.
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)); };
    layer.AddQuad({at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)},
                  {glm::vec2(uvMin.x, uvMax.y), glm::vec2(uvMin.x, uvMin.y), glm::vec2(uvMax.x, uvMin.y),
                   glm::vec2(uvMax.x, uvMax.y)},
                  color, texture, sprite);
}

// Finds the largest centred rectangle of the sprite's shape inside `r`. A square sprite in a 200
// by 100 rectangle becomes 100 by 100, moved in by 50 on the left.
Rect PreserveAspect(Rect r, const Sprite& sprite) {
    float spriteAspect = static_cast<float>(sprite.width) / static_cast<float>(sprite.height);
    if (r.height <= 0.0f || spriteAspect <= 0.0f)
        return r;
    float rectAspect = r.width / r.height;
    glm::vec2 c = r.center();
    if (rectAspect > spriteAspect) {
        float w = r.height * spriteAspect;
        return {c.x - w * 0.5f, r.y, w, r.height};
    }
    float h = r.width / spriteAspect;
    return {r.x, c.y - h * 0.5f, r.width, h};
}

// The point where a ray from the rectangle's centre at `angle` leaves it.
glm::vec2 EdgePoint(Rect r, float angle) {
    glm::vec2 c = r.center();
    glm::vec2 d(std::cos(angle), std::sin(angle));
    float half[2] = {r.width * 0.5f, r.height * 0.5f};
    // Takes the nearer of the distances to a vertical and a horizontal side. For 200 by 100 at 45
    // degrees these are about 141 and 70.7, so the ray leaves at (50, 50) from the centre. A
    // direction almost parallel to a side never meets it and is skipped, which avoids dividing by
    // zero.
    float t = 1e30f;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) > 1e-6f)
            t = std::min(t, half[axis] / std::abs(d[axis]));
    }
    return c + d * t;
}
}  // namespace

void CanvasBatcher::Build(const Scene& scene, DrawLayer& layer) {
    for (Canvas* canvas : UiSystem::RootCanvases(scene))
        Visit(canvas->object(), 1.0f, layer);
}

void CanvasBatcher::Visit(SceneObject& object, float groupAlpha, DrawLayer& layer) {
    // Leaving here, or at zero group alpha below, drops the whole subtree, while a disabled
    // graphic is skipped alone and its children are still visited.
    if (!object.activeInHierarchy() || object.destroyQueued())
        return;
    for (CanvasGroup* group : object.GetAll<CanvasGroup>()) {
        // `groupAlpha` is this call's own copy, so siblings are not affected. A group at 0.5
        // inside another at 0.5 leaves 0.25 for what lies below.
        if (group->enabled)
            groupAlpha *= group->alpha;
    }
    if (groupAlpha <= 0.0f)
        return;
    for (Graphic* graphic : object.GetAll<Graphic>()) {
        if (!graphic->enabled || !graphic->rect())
            continue;
        float alpha = graphic->color.a * groupAlpha;
        if (alpha <= 0.0f)
            continue;
        if (auto* image = dynamic_cast<Image*>(graphic))
            AddImage(*image, alpha, layer);
        else if (auto* text = dynamic_cast<Text*>(graphic))
            AddText(*text, alpha, layer);
    }
    for (Transform* child : object.transform.children())
        Visit(child->object(), groupAlpha, layer);
}

void CanvasBatcher::AddImage(Image& image, float alpha, DrawLayer& layer) {
    UiRect* rect = image.rect();
    // Keep this ahead of reading the rectangle and the matrix, so that both are taken after the
    // sync.
    rect->Sync();
    Rect r = rect->rect();
    glm::mat4 model = image.transform().localToWorldMatrix();
    glm::vec4 color = Tinted(image.color, image.tint, alpha);
    std::shared_ptr<const Sprite> sprite = image.sprite;
    DrawTexture texture = sprite ? DrawTexture::Sprite : DrawTexture::White;
    ImageType type = image.type;
    // Slicing divides by the sprite's size and needs a border to cut along; without either, one
    // stretched quad does the job.
    if (type == ImageType::Sliced && (!sprite || image.border == glm::vec4(0.0f)))
        type = ImageType::Simple;
    if (type == ImageType::Filled && image.fillAmount >= 1.0f)
        type = ImageType::Simple;
    // Sliced images keep the full rectangle, since their middle cells are meant to stretch.
    if (sprite && image.preserveAspect && type != ImageType::Sliced)
        r = PreserveAspect(r, *sprite);

    switch (type) {
        case ImageType::Simple:
            LocalQuad(layer, model, r, {0, 0}, {1, 1}, color, texture, sprite);
            return;
        case ImageType::Sliced: {
            // borders in local units, shrunk together when the rectangle is too small for them
            float perUnit = image.pixelsPerUnit > 0.0f ? image.pixelsPerUnit : 1.0f;
            glm::vec4 b = image.border / perUnit;  // left, bottom, right, top
            // With left and right borders of 20 in a rectangle 30 wide, fitX is 0.75: both become
            // 15 and the middle column has no width. The test for a sum above zero prevents a
            // division by zero.
            float fitX = b.x + b.z > r.width && b.x + b.z > 0.0f ? r.width / (b.x + b.z) : 1.0f;
            float fitY = b.y + b.w > r.height && b.y + b.w > 0.0f ? r.height / (b.y + b.w) : 1.0f;
            b.x *= fitX;
            b.z *= fitX;
            b.y *= fitY;
            b.w *= fitY;
            float sw = static_cast<float>(sprite->width);
            float sh = static_cast<float>(sprite->height);
            float xs[4] = {r.x, r.x + b.x, r.xMax() - b.z, r.xMax()};
            // Texture cuts use the original border in sprite pixels, not the shrunk one, so a
            // squeezed corner still shows its whole part of the sprite.
            float us[4] = {0.0f, image.border.x / sw, 1.0f - image.border.z / sw, 1.0f};
            float ys[4] = {r.y, r.y + b.y, r.yMax() - b.w, r.yMax()};
            // Runs from 1 down to 0 while `ys` runs upwards, because v = 0 is the texture's top.
            // That is why a cell takes its smaller v from `vs[j + 1]`.
            float vs[4] = {1.0f, 1.0f - image.border.y / sh, image.border.w / sh, 0.0f};
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                    LocalQuad(layer, model, cell, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, color, texture,
                              sprite);
                }
            }
            return;
        }
        case ImageType::Filled:
            break;
    }

    float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f)
        return;
    // A partial fill crops the sprite rather than squeezing it. At 0.25 of a width of 200, the
    // left origin draws 50 units with u from 0 to 0.25, and origin 1 draws the rightmost 50 with u
    // from 0.75 to 1.
    if (image.fillMethod == FillMethod::Horizontal) {
        if (image.fillOrigin == 1)
            LocalQuad(layer, model, {r.xMax() - r.width * amount, r.y, r.width * amount, r.height},
                      {1.0f - amount, 0.0f}, {1.0f, 1.0f}, color, texture, sprite);
        else
            LocalQuad(layer, model, {r.x, r.y, r.width * amount, r.height}, {0.0f, 0.0f}, {amount, 1.0f},
                      color, texture, sprite);
        return;
    }
    if (image.fillMethod == FillMethod::Vertical) {
        // Origin 1 fills from the top, where v starts at 0; otherwise the fill rises from the
        // bottom, where v ends at 1.
        if (image.fillOrigin == 1)
            LocalQuad(layer, model, {r.x, r.yMax() - r.height * amount, r.width, r.height * amount},
                      {0.0f, 0.0f}, {1.0f, amount}, color, texture, sprite);
        else
            LocalQuad(layer, model, {r.x, r.y, r.width, r.height * amount}, {0.0f, 1.0f - amount},
                      {1.0f, 1.0f}, color, texture, sprite);
        return;
    }

    // radial: a fan from the centre through the corners the sweep passes
    static constexpr float startAngles[4] = {-0.25f * twoPi, 0.0f, 0.25f * twoPi, 0.5f * twoPi};
    // Origins 0 to 3 start at the bottom, right, top and left. Clamping keeps other values inside
    // the table.
    float start = startAngles[std::clamp(image.fillOrigin, 0, 3)];
    float direction = image.fillClockwise ? -1.0f : 1.0f;
    float sweep = amount * twoPi;
    std::vector<float> steps = {0.0f, sweep};
    for (float corner : {std::atan2(r.height, r.width), std::atan2(r.height, -r.width),
                         std::atan2(-r.height, -r.width), std::atan2(-r.height, r.width)}) {
        // how far along the sweep the corner lies
        float along = std::fmod((corner - start) * direction + 2.0f * twoPi, twoPi);
        if (along > 0.0f && along < sweep)
            steps.push_back(along);
    }
    // Corners were tested in a fixed order, not in sweep order, and the fan joins neighbouring
    // points.
    std::sort(steps.begin(), steps.end());
    auto vertexAt = [&](glm::vec2 p) {
        glm::vec2 uv((p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height);
        return DrawVertex{glm::vec3(model * glm::vec4(p, 0.0f, 1.0f)), uv, color};
    };
    std::vector<DrawVertex> fan = {vertexAt(r.center())};
    for (float along : steps)
        fan.push_back(vertexAt(EdgePoint(r, start + direction * along)));
    layer.AddFan(fan, texture, sprite);
}

void CanvasBatcher::AddText(Text& text, float alpha, DrawLayer& layer) {
    if (UiRect* rect = text.rect())
        rect->Sync();
    const TextLayout& laid = text.layout();
    glm::mat4 model = text.transform().localToWorldMatrix();
    // Screen pixels per local unit, measured along x. Glyphs are requested at the size they will
    // have on screen: size 20 at scale 1.5 asks for 30 pixels.
    float unitScale = glm::length(glm::vec3(model[0]));
    if (unitScale <= 0.0f)
        return;
    // The rim goes first, all of it, so that no glyph's rim covers its neighbour's fill. The atlas bakes
    // each glyph's rim as eight copies moved round the compass points, blended with the rim's own alpha.
    bool outlined = text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f;
    // The outline's own alpha is left out here because it goes to the atlas as part of `rim`;
    // multiplying it in again would fade the rim twice.
    glm::vec4 rimColor = Tinted(text.outlineColor, text.tint, alpha);
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
        for (const TextLayout::Glyph& glyph : laid.glyphs) {
            GlyphAtlas::Rim rim;
            // The width is given relative to the glyph's size. Both passes make the same request,
            // so a glyph's rim and fill come from the same kind of entry.
            if (outlined)
                rim = {text.outlineWidth / glyph.size, text.outlineColor.a};
            GlyphAtlas::Entry entry = _atlas.Get(*glyph.font, glyph.codepoint, glyph.size * unitScale, rim);
            if (entry.width == 0)
                continue;
            // Turns atlas pixels into local units. With size 20 and an entry made at 30 pixels, a
            // bitmap 15 pixels wide covers 10 units, which the scale of 1.5 brings back to 15 on
            // screen.
            float f = glyph.size / static_cast<float>(entry.pixelSize);
            float x0 = glyph.pen.x + static_cast<float>(entry.left) * f;
            float yTop = glyph.pen.y + static_cast<float>(entry.top) * f;
            Rect quad{x0, yTop - static_cast<float>(entry.height) * f, static_cast<float>(entry.width) * f,
                      static_cast<float>(entry.height) * f};
            if (pass == 0) {
                // The rim's picture reaches past the glyph on every side, so its quad grows by the
                // same padding to stay aligned with the fill.
                float pad = static_cast<float>(entry.rimPad) * f;
                Rect grown{quad.x - pad, quad.y - pad, quad.width + 2.0f * pad, quad.height + 2.0f * pad};
                LocalQuad(layer, model, grown, entry.rimUvMin, entry.rimUvMax, rimColor,
                          DrawTexture::GlyphRims, nullptr);
                continue;
            }
            glm::vec4 color = Tinted(glyph.color, text.tint, glyph.color.a * alpha);
            LocalQuad(layer, model, quad, entry.uvMin, entry.uvMax, color, DrawTexture::Glyphs, nullptr);
        }
    }
}
