/*
 * Turns asset and scene names into canonical file paths inside the assets root, and reads files
 * under a size cap. The constructor resolves the root and its two subfolders once, and both
 * lookups test their results against those stored paths. Resolve only yields a path and does not
 * check that the file exists. LoadScene goes on to read the text through ReadWholeFile and hands
 * it to Template::Parse together with this store.
 */
#include "platform/assets/AssetStore.h"

#include <algorithm>
#include <fstream>

#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"

namespace fs = std::filesystem;

AssetStore::AssetStore(fs::path assetsRoot, const ComponentRegistry& registry)
    : _root(std::move(assetsRoot)),
      _canonicalRoot(fs::weakly_canonical(_root)),
      _resources(fs::weakly_canonical(_root / "Resources")),
      _scenes(fs::weakly_canonical(_root / "Scenes")),
      _registry(registry) {}

namespace {
// Whether `path`, already canonical, lies inside the canonical folder `root`.
bool Inside(const fs::path& path, const fs::path& root) {
    // Compares whole path components, so /x/assets2 does not count as inside /x/assets, as it
    // would with a string prefix test.
    return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}
}  // namespace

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
    // The `<=` gives a trailing slash one more pass: for "a/" start reaches 2, the size, and the
    // empty last segment is refused.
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
    // So may the Resources folder itself.
    fs::path resolved = fs::weakly_canonical(file);
    if (!Inside(resolved, _resources) || !Inside(resolved, _canonicalRoot))
        refuse("it resolves outside the assets root");
    return resolved;
}

std::shared_ptr<Template> AssetStore::LoadScene(std::string_view name) {
    std::string fileName = "Scenes/" + std::string(name) + ".json";
    // Refusing dots along with separators rules out ".." and a spelled-out extension: "Arena"
    // reads Scenes/Arena.json, while "Arena.json" is refused.
    if (name.empty() || name.find_first_of("/\\:.") != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        throw AssetError(fileName + ": not a scene name");
    std::error_code error;
    fs::path file = fs::weakly_canonical(_root / fileName, error);
    if (error)
        throw AssetError(fileName + ": cannot be resolved (" + error.message() + ")");
    // A link inside the root may still point outside it, and so may the Scenes folder itself.
    if (!Inside(file, _scenes) || !Inside(file, _canonicalRoot))
        throw AssetError(fileName + ": refused, it resolves outside the assets root, to " + file.string());
    if (!fs::is_regular_file(file))
        throw AssetError(fileName + ": no such scene file under " + _root.string());
    return Template::Parse(ReadWholeFile(file, fileName, Template::maxFileBytes), fileName, *this);
}

std::string ReadWholeFile(const fs::path& file, const std::string& name, std::uintmax_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetError(name + ": cannot be read");
    std::error_code error;
    std::uintmax_t size = fs::file_size(file, error);
    // On failure file_size returns the largest uintmax_t, so without the `!error` test a file of
    // unknown size would be refused here.
    if (!error && size > maxBytes)
        throw AssetError(name + ": " + std::to_string(size) + " bytes, more than the " +
                         std::to_string(maxBytes) + " allowed");
    // The size can change under the reader, and a device has none: the cap holds while reading too.
    std::string text;
    char chunk[65536];
    // A short last read fails but still delivers bytes, which gcount() catches: 70000 bytes arrive
    // as 65536, then 4464, and a third pass with 0 ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes)
            throw AssetError(name + ": more than the " + std::to_string(maxBytes) + " bytes allowed");
    }
    // Reaching the end of the file also sets the fail bit, so only bad() tells a real read error
    // from a normal finish.
    if (in.bad())
        throw AssetError(name + ": cannot be read");
    return text;
}
