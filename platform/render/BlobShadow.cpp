/*
 * Registers the four tunable numbers of a blob shadow under their field names.
 */
#include "platform/render/BlobShadow.h"

void BlobShadow::Describe(FieldTable<BlobShadow>& t) {
    t.Field("radius", &BlobShadow::radius)
        .Field("strength", &BlobShadow::strength)
        .Field("reach", &BlobShadow::reach)
        .Field("lift", &BlobShadow::lift);
}
