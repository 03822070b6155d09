#pragma once

#include <memory>
#include <stdexcept>
#include <string>

class AssetStore;
class Template;
struct Material;
struct SoundClip;

// A resource the game asked for by path is not among the assets.
class FileNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads templates, materials and sound clips by resource path, turning a missing one into an error.
class ResourceLoader {
public:
    static constexpr const char* notFound = "...no file found - please check the configuration";

    // The template at `path`; throws FileNotFoundError when there is none.
    static std::shared_ptr<Template> LoadPrefab(AssetStore& assets, const std::string& path);
    // The material at `path`; throws FileNotFoundError when there is none.
    static std::shared_ptr<Material> LoadMaterial(AssetStore& assets, const std::string& path);
    // The sound clip at `path`; throws FileNotFoundError, whose message starts with the path, when there is
    // none.
    static std::shared_ptr<SoundClip> LoadAudioClip(AssetStore& assets, const std::string& path);
};
