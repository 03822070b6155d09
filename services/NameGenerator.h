#pragma once

#include <string>
#include <vector>

class AssetStore;

// Draws distinct display names for bots from the name list "Util/EnemyNames", one name a line.
class NameGenerator {
public:
    // The one instance, reading the list from `assets` the first time it is asked for.
    static NameGenerator& Instance(AssetStore& assets);

    // `count` distinct names of the list, each in a random letter-case style with its spaces removed.
    // `count` must not exceed the number of distinct lines.
    std::vector<std::string> GetRandomEnemyNames(int count);

    const std::vector<std::string>& allNames() const { return names; }

private:
    explicit NameGenerator(AssetStore& assets);
    std::string FormatEnemyName(const std::string& name);

    std::vector<std::string> names;
};
