/*
 * Splits a text asset into lines and draws bot names from them. GetRandomEnemyNames first picks
 * all the names, then passes each through FormatEnemyName and strips its spaces. Both passes draw
 * from the same Random, so changing the number or order of draws changes the names that follow.
 */
#include "services/NameGenerator.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "platform/assets/AssetStore.h"
#include "platform/assets/TextAsset.h"
#include "platform/util/Random.h"

NameGenerator::NameGenerator(AssetStore& assets, Random& random) : _random(random) {
    auto list = assets.Load<TextAsset>("Util/EnemyNames");
    // Without its list the generator could never finish a draw; say so at once instead.
    if (!list)
        throw std::runtime_error("Util/EnemyNames.txt: the bot name list is missing");
    std::string& text = list->text;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        names.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The names are copies made by substr, so they do not depend on the asset after its release.
    assets.Release<TextAsset>("Util/EnemyNames");
}

std::vector<std::string> NameGenerator::GetRandomEnemyNames(int count) {
    std::set<std::string> used;
    std::vector<std::string> result(static_cast<std::size_t>(count));
    for (auto& slot : result) {
        std::string name;
        // Draws again until the line is new, comparing lines as listed, before any styling. With
        // more names asked for than distinct lines, this loop would never end.
        do {
            name = names[static_cast<std::size_t>(_random.Range(0, static_cast<int>(names.size())))];
        } while (used.contains(name));
        used.insert(name);
        slot = name;
    }
    for (auto& slot : result) {
        std::string formatted = FormatEnemyName(slot);
        std::erase(formatted, ' ');
        slot = formatted;
    }
    return result;
}

std::string NameGenerator::FormatEnemyName(const std::string& name) {
    // Of the ten values, 0 alternates the case, 1 gives capitals, 6 to 9 give small letters, and 2
    // to 5 keep the name as listed. Spaces still count in the alternation, so "Al Bo" becomes "Al
    // bO" and ends up as "AlbO".
    int v = _random.Range(0, 10);
    std::string out = name;
    // The cast to unsigned char is needed because std::toupper and std::tolower are undefined for
    // negative values, which non-ASCII bytes have where char is signed.
    auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    if (v == 0) {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = i % 2 == 0 ? upper(out[i]) : lower(out[i]);
    } else if (v == 1) {
        std::transform(out.begin(), out.end(), out.begin(), upper);
    } else if (v >= 6) {
        std::transform(out.begin(), out.end(), out.begin(), lower);
    }
    return out;
}
