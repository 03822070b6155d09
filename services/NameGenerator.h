#pragma once

#include <string>
#include <vector>

class AssetStore;
class Random;

// Draws distinct display names for bots from the name list "Util/EnemyNames", one name a line.
class NameGenerator {
public:
    // Reads the list from `assets`; the draws come from `random`.
    NameGenerator(AssetStore& assets, Random& random);

    // `count` distinct names of the list, each in a random letter-case style with its spaces removed.
    // `count` must not exceed the number of distinct lines.
    std::vector<std::string> GetRandomEnemyNames(int count);

    const std::vector<std::string>& allNames() const { return names; }

private:
    std::string FormatEnemyName(const std::string& name);

    Random& _random;
    std::vector<std::string> names;
};
