#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

class ComponentRegistry;
class Template;

// The stored assets by path. A path is relative to the Resources folder of the assets root, uses "/"
// and carries no extension; each asset type knows its own file extension and how to read its file.
// Loads are cached: the same path gives the same asset until it is released.
class AssetStore {
public:
    AssetStore(std::filesystem::path assetsRoot, const ComponentRegistry& registry);

    const std::filesystem::path& root() const { return _root; }
    const ComponentRegistry& registry() const { return _registry; }

    // The file of `path` with `extension`, checked to stay inside the Resources folder.
    // Throws UnsafeAssetPath for an absolute path, "..", or anything that resolves outside.
    std::filesystem::path Resolve(std::string_view path, std::string_view extension) const;

    // The asset at `path`, or empty when there is no such file. A file that exists but cannot be read
    // throws AssetError. T provides `static constexpr const char* extension` and
    // `static std::shared_ptr<T> LoadFile(const std::filesystem::path&, const std::string& path,
    // AssetStore&)`.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        if (auto it = _cache.find(key); it != _cache.end())
            return std::static_pointer_cast<T>(it->second);
        std::filesystem::path file = Resolve(path, T::extension);
        if (!std::filesystem::is_regular_file(file))
            return nullptr;
        std::shared_ptr<T> asset = T::LoadFile(file, key.second, *this);
        _cache.emplace(key, asset);
        return asset;
    }

    // The scene file Scenes/<name>.json of the assets root; throws AssetError when it is missing,
    // malformed, or resolves outside the Scenes folder.
    std::shared_ptr<Template> LoadScene(std::string_view name);

    // Forgets the cached asset of that type and path; holders keep theirs.
    template <class T>
    void Release(std::string_view path) {
        _cache.erase(std::make_pair(std::type_index(typeid(T)), std::string(path)));
    }

private:
    std::filesystem::path _root;           // holds Resources/ and Scenes/
    std::filesystem::path _canonicalRoot;  // the root with its links followed
    std::filesystem::path _resources;      // canonical Resources folder
    std::filesystem::path _scenes;         // canonical Scenes folder
    const ComponentRegistry& _registry;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> _cache;
};

// The bytes of a file; throws AssetError naming it as `name` when it cannot be read or holds more than
// `maxBytes`.
std::string ReadWholeFile(const std::filesystem::path& file, const std::string& name,
                          std::uintmax_t maxBytes = std::uintmax_t(64) << 20);
