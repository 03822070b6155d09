/*
 * Fetches a resource of a given type from the asset store and throws when the store returns null,
 * so callers can use the result without testing it.
 */
#include "services/ResourceLoader.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/Template.h"
#include "platform/audio/SoundClip.h"
#include "platform/render/Material.h"

std::shared_ptr<Template> ResourceLoader::LoadPrefab(AssetStore& assets, const std::string& path) {
    auto prefab = assets.Load<Template>(path);
    // The message is the fixed text alone, as in LoadMaterial, so it does not tell which path
    // failed.
    if (!prefab)
        throw FileNotFoundError(notFound);
    return prefab;
}

std::shared_ptr<Material> ResourceLoader::LoadMaterial(AssetStore& assets, const std::string& path) {
    auto material = assets.Load<Material>(path);
    if (!material)
        throw FileNotFoundError(notFound);
    return material;
}

std::shared_ptr<SoundClip> ResourceLoader::LoadAudioClip(AssetStore& assets, const std::string& path) {
    auto clip = assets.Load<SoundClip>(path);
    if (!clip)
        throw FileNotFoundError(path + notFound);
    return clip;
}
