#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A throwaway assets root (Resources/ and Scenes/) for tests that need files of their own.
class TempAssets {
public:
    TempAssets() {
        std::random_device seed;
        root = std::filesystem::temp_directory_path() / ("bombtag-test-" + std::to_string(seed()));
        std::filesystem::create_directories(root / "Resources");
        std::filesystem::create_directories(root / "Scenes");
    }
    ~TempAssets() { std::filesystem::remove_all(root); }

    // Writes `text` to Resources/<relative>.
    void Write(const std::string& relative, const std::string& text) const {
        auto file = root / "Resources" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path root;
};
