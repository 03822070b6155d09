#pragma once

#include <array>
#include <string>

// What the match needs of its templates, said once: the gameplay manager loads and checks them this way
// when it sets a match up, and --validate-assets reports every template that falls short of it.
namespace MatchRequirements {
// A match template: its key in the gameplay manager, its path under Resources, and the component its
// root must carry (none for the player, whose character is checked on its own).
struct MatchTemplate {
    const char* key;
    const char* path;
    const char* rootComponent;
};
inline constexpr std::array<MatchTemplate, 6> templates = {{
    {"Player", "Prefabs/Player/Player", nullptr},
    {"Hit", "Prefabs/Player/Hit", "ParticleEffect"},
    {"BombZone", "Prefabs/Player/BombZone", "BombZoneController"},
    {"fPrefab", "Prefabs/Player/fPrefab", "FeetFadeOut"},
    {"bomb", "Prefabs/Entities/Bomb", "Bomb"},
    {"Confetti", "Prefabs/Effects/Confetti", "ParticleEffect"},
}};

// The player template's child that is the character and holds the ragdoll rig.
inline constexpr const char* playerCharacter = "RagdollDummy";
// The components the match takes from the player's character.
inline constexpr std::array<const char*, 4> playerComponents = {"RigidBody", "CharMovement", "CharAnimator",
                                                                "CharCollecter"};
// The level templates, one per real level.
inline constexpr int levelCount = 5;
inline std::string LevelPath(int level) {
    return "Prefabs/Levels/Level" + std::to_string(level);
}

// "A, B, C and D".
inline std::string Listed(const std::array<const char*, 4>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}
}  // namespace MatchRequirements
