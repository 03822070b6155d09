#include "platform/assets/AssetStore.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"

namespace fs = std::filesystem;

AssetStore::AssetStore(fs::path assetsRoot, const ComponentRegistry& registry)
    : _root(std::move(assetsRoot)),
      _resources(fs::weakly_canonical(_root / "Resources")),
      _registry(registry) {}

fs::path AssetStore::Resolve(std::string_view path, std::string_view extension) const {
    auto refuse = [&](const char* why) {
        throw UnsafeAssetPath("asset path \"" + std::string(path) + "\" refused: " + why);
    };
    if (path.empty())
        refuse("it is empty");
    if (path.front() == '/' || path.find(':') != std::string_view::npos)
        refuse("it is absolute");
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        refuse("it holds a backslash or a NUL");
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment == "..")
            refuse("it holds \"..\"");
        if (segment.empty() || segment == ".")
            refuse("it has an empty or \".\" segment");
        start = end + 1;
    }
    fs::path file = _resources / (std::string(path) + std::string(extension));
    // A link inside the root may still point outside it.
    fs::path resolved = fs::weakly_canonical(file);
    auto rootEnd =
        std::mismatch(_resources.begin(), _resources.end(), resolved.begin(), resolved.end()).first;
    if (rootEnd != _resources.end())
        refuse("it resolves outside the assets root");
    return resolved;
}

std::shared_ptr<Template> AssetStore::LoadScene(std::string_view name) {
    std::string fileName = "Scenes/" + std::string(name) + ".json";
    fs::path file = _root / fileName;
    if (!fs::is_regular_file(file))
        throw AssetError(fileName + ": no such scene file under " + _root.string());
    return Template::Parse(ReadWholeFile(file, fileName), fileName, *this);
}

std::string ReadWholeFile(const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetError(name + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
