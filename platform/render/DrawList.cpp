/*
 * Gathers everything one frame draws into lists: opaque meshes, blended meshes, shadows, other
 * blended world triangles and the interface. Build empties the lists, lets GatherWorld read the
 * camera and sort the scene's components into them, then has CanvasBatcher add the interface.
 * GatherWorld stores the camera's position and axes before it visits any object, and
 * AddMeshParticles relies on that. Without an enabled main camera the world lists stay empty, but
 * the interface is still built.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/BlobShadow.h"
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
    // One shared instance that outlives the frame, because draws keep only a pointer to their
    // materials.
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

// Follows AddQuad's corner order from the bottom-left, with v = 1 along the bottom edge.
const std::array<glm::vec2, 4> fullUvs = {glm::vec2(0, 1), glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1)};
}  // namespace

void DrawList::Clear() {
    // The matrices and camera axes keep their old values, so they mean something only while this
    // flag is true.
    hasCamera = false;
    opaqueMeshes.clear();
    transparentMeshes.clear();
    shadows.Clear();
    world.Clear();
    canvas.Clear();
}

void DrawList::Build(Engine& engine, GlyphAtlas& atlas) {
    width = engine.display.width();
    height = engine.display.height();
    // A full atlas starts over while the frame is gathered; gathering again keeps every glyph valid.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Compared again once both the world labels and the interface have asked for their glyphs.
        // A change means that quads gathered earlier may hold texture coordinates from before the
        // restart. Clear belongs inside the loop, or the first attempt's triangles would be drawn
        // as well.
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
    // Signed distance along the forward axis, not straight-line distance: things in one plane
    // facing the camera share a depth, and things behind it get a negative one.
    auto depthOf = [&](glm::vec3 p) { return glm::dot(p - cameraPosition, forward); };
    float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    // With 720 pixels of height and 60 degrees this is about 624, so one unit at depth 10 covers
    // about 62 pixels.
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
                    // A single transparent submesh sends the whole mesh to the blended list, as
                    // all its submeshes share one draw and one depth.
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
                // The quad lies in the object's own xy plane and turns with it, unlike particles,
                // which face the camera.
                piece.layer.AddQuad(
                    {at(-half.x, -half.y), at(-half.x, half.y), at(half.x, half.y), at(half.x, -half.y)},
                    fullUvs, ToVec4(sprite->color), sprite->sprite ? DrawTexture::Sprite : DrawTexture::White,
                    sprite->sprite, true);
                pieces.push_back(std::move(piece));
            } else if (auto* effect = dynamic_cast<ParticleEffect*>(c)) {
                if (effect->particles().empty())
                    continue;
                // Mesh particles become separate mesh draws and take no part in the ordering of
                // pieces.
                if (effect->mesh) {
                    AddMeshParticles(*effect);
                    continue;
                }
                Piece piece;
                // The effect is ordered against other pieces by its object's position alone; its
                // particles are sorted only among themselves.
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
                    // Half the size, as the quad reaches this far from its centre both ways along
                    // the camera's axes.
                    float s = effect->SizeOf(*p) * 0.5f;
                    glm::vec3 r = cameraRight * s;
                    glm::vec3 u = cameraUp * s;
                    piece.layer.AddQuad({center - r - u, center - r + u, center + r + u, center + r - u},
                                        fullUvs, ToVec4(effect->ColorOf(*p)), texture, effect->sprite, true);
                }
                pieces.push_back(std::move(piece));
            } else if (auto* shadow = dynamic_cast<BlobShadow*>(c)) {
                AddShadow(engine, *shadow);
            } else if (auto* label = dynamic_cast<WorldText*>(c)) {
                if (label->text.empty() || label->color.a <= 0.0f)
                    continue;
                glm::vec3 origin = object.transform.position();
                float depth = depthOf(origin);
                // Also keeps the division by depth below from meeting zero or a negative number.
                if (depth <= 0.0f)
                    continue;
                float scale = object.transform.lossyScale().x;
                glm::vec3 right = label->faceCamera ? cameraRight : object.transform.right();
                glm::vec3 up = label->faceCamera ? cameraUp : object.transform.up();
                right *= scale;
                up *= scale;
                // Asks the atlas for glyphs at about their size on screen. Continuing the example
                // above, 62 pixels per unit at a scale of 0.1 gives 6.2, so a glyph of size 10 is
                // made at about 62 pixels. The absolute value keeps the size positive for a
                // mirrored label.
                float pixelsPerUnit = pixelsPerUnitAtDepth1 / depth * std::abs(scale);
                Piece piece;
                piece.depth = depth;
                for (const TextLayout::Glyph& glyph : label->layout().glyphs) {
                    GlyphAtlas::Entry entry =
                        atlas.Get(*glyph.font, glyph.codepoint, glyph.size * pixelsPerUnit);
                    if (entry.width == 0)
                        continue;
                    // Brings atlas pixels back to label units, so the glyph's size in the world
                    // stays the same whatever pixel size the atlas used.
                    float f = glyph.size / static_cast<float>(entry.pixelSize);
                    float x0 = glyph.pen.x + static_cast<float>(entry.left) * f;
                    float x1 = x0 + static_cast<float>(entry.width) * f;
                    float y1 = glyph.pen.y + static_cast<float>(entry.top) * f;
                    float y0 = y1 - static_cast<float>(entry.height) * f;
                    auto at = [&](float x, float y) { return origin + right * x + up * y; };
                    glm::vec4 color = ToVec4(glyph.color);
                    color.w *= label->color.a;
                    // Labels are added without fog, while sprites, particles and shadows ask for
                    // it.
                    piece.layer.AddQuad({at(x0, y0), at(x0, y1), at(x1, y1), at(x1, y0)},
                                        {glm::vec2(entry.uvMin.x, entry.uvMax.y), entry.uvMin,
                                         glm::vec2(entry.uvMax.x, entry.uvMin.y), entry.uvMax},
                                        color, DrawTexture::Glyphs, nullptr, false);
                }
                pieces.push_back(std::move(piece));
            }
        }
    }

    // Farthest first, so that nearer meshes blend over those behind them.
    std::sort(transparentMeshes.begin(), transparentMeshes.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        // Sorting order outranks depth: a piece of order 0 at depth 5 is drawn before one of order
        // 1 at depth 50. The stable sort leaves full ties in scene order, so they do not swap
        // between frames. Only sprites set an order; particles and labels keep 0.
        return a.order != b.order ? a.order < b.order : a.depth > b.depth;
    });
    // Appending after the sort lets neighbouring pieces with the same texture and fog merge into
    // one batch.
    for (const Piece& piece : pieces)
        world.Append(piece.layer);
}

void DrawList::AddShadow(Engine& engine, const BlobShadow& shadow) {
    // The ray is longer by the same lift, so it still ends exactly `reach` below the object.
    glm::vec3 origin = shadow.transform().position() + glm::vec3(0.0f, shadow.lift, 0.0f);
    // Stops broken positions before they reach the physics query, and a zero reach before it is
    // divided by.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z) ||
        shadow.reach <= 0.0f)
        return;
    static const unsigned scenery = Layers::Mask({"Default", "Wall"});
    for (const RayHit& hit :
         engine.physics.RayHits(origin, glm::vec3(0.0f, -1.0f, 0.0f), shadow.reach + shadow.lift, scenery)) {
        // Passes over triggers and hits right at the ray's start. The first hit that remains is
        // used and the loop ends, so an object casts at most one shadow.
        if (hit.collider->isTrigger || hit.distance <= 0.0f)
            continue;
        // With the default values and a hit at distance 3.5, the height is 3, the fade 0.75, the
        // radius 0.875 and the middle's opacity 0.375. A hit within the lift counts as height 0.
        float height = std::max(0.0f, hit.distance - shadow.lift);
        float fade = std::clamp(1.0f - height / shadow.reach, 0.0f, 1.0f);
        float radius = shadow.radius * (1.0f + 0.25f * height);
        // just above the surface it lies on, so the depth test keeps it on top without flicker
        glm::vec3 normal = glm::length(hit.normal) > 0.5f ? glm::normalize(hit.normal) : glm::vec3(0, 1, 0);
        glm::vec3 center = hit.point + normal * 0.02f;
        // Builds two axes lying in the surface. The second reference axis is for normals nearly
        // along z, where the cross product with z would be close to zero and could not be
        // normalized.
        glm::vec3 side = glm::normalize(
            glm::cross(normal, std::abs(normal.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0)));
        glm::vec3 ahead = glm::cross(side, normal);
        glm::vec3 r = side * radius;
        glm::vec3 a = ahead * radius;
        shadows.AddQuad({center - r - a, center - r + a, center + r + a, center + r - a}, fullUvs,
                        glm::vec4(0.0f, 0.0f, 0.0f, shadow.strength * fade), DrawTexture::Dot, nullptr, true);
        return;
    }
}

void DrawList::AddMeshParticles(const ParticleEffect& effect) {
    // The draw borrows this pointer, so the effect must keep its material until the frame has been
    // drawn.
    const Material* material = effect.material ? effect.material.get() : &DefaultMaterial();
    for (const auto& p : effect.particles()) {
        MeshDraw draw;
        draw.mesh = effect.mesh;
        draw.model = effect.MeshMatrix(p);
        // Each particle has its own depth, so blended ones sort individually against other blended
        // meshes.
        draw.depth = glm::dot(effect.WorldPosition(p) - cameraPosition, cameraForward);
        draw.tint = ToVec4(effect.ColorOf(p));
        draw.materials.assign(static_cast<std::size_t>(effect.mesh->SubmeshCount()), material);
        // A particle that starts to fade moves to the blended list even when its material is
        // opaque; at full alpha the material decides.
        bool blended = draw.tint.w < 1.0f || material->IsTransparent();
        (blended ? transparentMeshes : opaqueMeshes).push_back(std::move(draw));
    }
}
