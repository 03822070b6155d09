#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CanvasBatcher.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Font.h"

namespace {
const Material& DefaultMaterial() {
    static const Material plain;
    return plain;
}

glm::vec4 ToVec4(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Blended world triangles of one renderer, ordered as a whole against the others.
struct Piece {
    int order = 0;
    float depth = 0.0f;
    DrawLayer layer;
};

const std::array<glm::vec2, 4> fullUvs = {glm::vec2(0, 1), glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1)};
}  // namespace

void DrawList::Clear() {
    hasCamera = false;
    opaqueMeshes.clear();
    transparentMeshes.clear();
    world.Clear();
    canvas.Clear();
}

void DrawList::Build(Engine& engine, GlyphAtlas& atlas) {
    width = engine.display.width();
    height = engine.display.height();
    // A full atlas starts over while the frame is gathered; gathering again keeps every glyph valid.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int generation = atlas.generation();
        Clear();
        GatherWorld(engine, atlas);
        CanvasBatcher(atlas).Build(engine.scene, canvas);
        if (atlas.generation() == generation)
            break;
    }
}

void DrawList::GatherWorld(Engine& engine, GlyphAtlas& atlas) {
    Camera* camera = Camera::Main(engine.scene);
    if (!camera || !camera->isActiveAndEnabled())
        return;
    hasCamera = true;
    view = camera->viewMatrix();
    projection = camera->projectionMatrix();
    const Transform& eye = camera->transform();
    cameraPosition = eye.position();
    cameraRight = eye.right();
    cameraUp = eye.up();
    glm::vec3 forward = eye.forward();
    cameraForward = forward;
    auto depthOf = [&](glm::vec3 p) { return glm::dot(p - cameraPosition, forward); };
    float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    float pixelsPerUnitAtDepth1 = static_cast<float>(height) / (2.0f * tanHalf);

    std::vector<Piece> pieces;
    for (const auto& owned : engine.scene.objects()) {
        SceneObject& object = *owned;
        if (!object.activeInHierarchy() || object.destroyQueued())
            continue;
        for (const auto& component : object.components()) {
            if (!component->enabled || component->destroyQueued())
                continue;
            Component* c = component.get();

            if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) {
                if (!renderer->mesh || renderer->mesh->SubmeshCount() == 0)
                    continue;
                MeshDraw draw;
                draw.mesh = renderer->mesh;
                draw.model = object.transform.localToWorldMatrix();
                draw.depth = depthOf(object.transform.position());
                bool blended = false;
                for (int s = 0; s < renderer->mesh->SubmeshCount(); ++s) {
                    const Material* material = renderer->MaterialFor(s);
                    if (!material)
                        material = &DefaultMaterial();
                    blended = blended || material->IsTransparent();
                    draw.materials.push_back(material);
                }
                (blended ? transparentMeshes : opaqueMeshes).push_back(std::move(draw));
            } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
                if (sprite->color.a <= 0.0f)
                    continue;
                Piece piece;
                piece.order = sprite->sortingOrder;
                piece.depth = depthOf(object.transform.position());
                glm::mat4 model = object.transform.localToWorldMatrix();
                glm::vec2 half = sprite->size * 0.5f;
                auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)); };
                piece.layer.AddQuad(
                    {at(-half.x, -half.y), at(-half.x, half.y), at(half.x, half.y), at(half.x, -half.y)},
                    fullUvs, ToVec4(sprite->color), sprite->sprite ? DrawTexture::Sprite : DrawTexture::White,
                    sprite->sprite, true);
                pieces.push_back(std::move(piece));
            } else if (auto* effect = dynamic_cast<ParticleEffect*>(c)) {
                if (effect->particles().empty())
                    continue;
                Piece piece;
                piece.depth = depthOf(object.transform.position());
                // farthest particles first, so nearer ones blend over them
                std::vector<std::pair<float, const ParticleEffect::Particle*>> order;
                for (const auto& p : effect->particles())
                    order.emplace_back(depthOf(effect->WorldPosition(p)), &p);
                std::sort(order.begin(), order.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
                DrawTexture texture = effect->sprite ? DrawTexture::Sprite : DrawTexture::Dot;
                for (const auto& [depth, p] : order) {
                    glm::vec3 center = effect->WorldPosition(*p);
                    float s = effect->SizeOf(*p) * 0.5f;
                    glm::vec3 r = cameraRight * s;
                    glm::vec3 u = cameraUp * s;
                    piece.layer.AddQuad({center - r - u, center - r + u, center + r + u, center + r - u},
                                        fullUvs, ToVec4(effect->ColorOf(*p)), texture, effect->sprite, true);
                }
                pieces.push_back(std::move(piece));
            } else if (auto* label = dynamic_cast<WorldText*>(c)) {
                if (label->text.empty() || label->color.a <= 0.0f)
                    continue;
                glm::vec3 origin = object.transform.position();
                float depth = depthOf(origin);
                if (depth <= 0.0f)
                    continue;
                float scale = object.transform.lossyScale().x;
                glm::vec3 right = label->faceCamera ? cameraRight : object.transform.right();
                glm::vec3 up = label->faceCamera ? cameraUp : object.transform.up();
                right *= scale;
                up *= scale;
                float pixelsPerUnit = pixelsPerUnitAtDepth1 / depth * std::abs(scale);
                Piece piece;
                piece.depth = depth;
                for (const TextLayout::Glyph& glyph : label->layout().glyphs) {
                    GlyphAtlas::Entry entry =
                        atlas.Get(*glyph.font, glyph.codepoint, glyph.size * pixelsPerUnit);
                    if (entry.width == 0)
                        continue;
                    float f = glyph.size / static_cast<float>(entry.pixelSize);
                    float x0 = glyph.pen.x + static_cast<float>(entry.left) * f;
                    float x1 = x0 + static_cast<float>(entry.width) * f;
                    float y1 = glyph.pen.y + static_cast<float>(entry.top) * f;
                    float y0 = y1 - static_cast<float>(entry.height) * f;
                    auto at = [&](float x, float y) { return origin + right * x + up * y; };
                    glm::vec4 color = ToVec4(glyph.color);
                    color.w *= label->color.a;
                    piece.layer.AddQuad({at(x0, y0), at(x0, y1), at(x1, y1), at(x1, y0)},
                                        {glm::vec2(entry.uvMin.x, entry.uvMax.y), entry.uvMin,
                                         glm::vec2(entry.uvMax.x, entry.uvMin.y), entry.uvMax},
                                        color, DrawTexture::Glyphs, nullptr, false);
                }
                pieces.push_back(std::move(piece));
            }
        }
    }

    std::sort(transparentMeshes.begin(), transparentMeshes.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.order != b.order ? a.order < b.order : a.depth > b.depth;
    });
    for (const Piece& piece : pieces)
        world.Append(piece.layer);
}
