#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A throwaway assets root (Resources/ and Scenes/) for tests that need files of their own, either empty or
// a copy of an existing root that the test then changes file by file.
class TempAssets {
public:
    TempAssets() {
        std::random_device seed;
        root = std::filesystem::temp_directory_path() / ("bombtag-test-" + std::to_string(seed()));
        std::filesystem::create_directories(root / "Resources");
        std::filesystem::create_directories(root / "Scenes");
    }
    // A copy of every file under `original`.
    explicit TempAssets(const std::filesystem::path& original) : TempAssets() {
        std::filesystem::copy(
            original, root,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    ~TempAssets() { std::filesystem::remove_all(root); }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes `text` to Resources/<relative>.
    void Write(const std::string& relative, const std::string& text) const {
        auto file = root / "Resources" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Deletes Resources/<relative>.
    void Remove(const std::string& relative) const { std::filesystem::remove(root / "Resources" / relative); }

    std::filesystem::path root;
};
