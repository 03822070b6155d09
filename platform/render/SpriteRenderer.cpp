/*
 * Enters the renderer's sprite, colour, size and sorting order in the field table under their
 * member names.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Sprite.h"

void SpriteRenderer::Describe(FieldTable<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}
