/*
 * Ties a replay to the build and starting state it needs. Read comes first and throws on another
 * build's recording; the header it returns then feeds Apply, which overwrites what the run had
 * asked for.
 */
#include "app/runner/ReplayStart.h"

#include "app/runner/BuildId.h"
#include "platform/input/InputScript.h"
#include "progression/PlayerPreferences.h"

std::optional<ReplayHeader> ReplayStart::Read(const std::filesystem::path& file, const std::string& shown) {
    std::optional<ReplayHeader> header = ReplayHeader::Read(file, PlayerPreferences::maxLevel, shown);
    // A plain script has no header, so it passes without a build check.
    if (header && header->build != BuildId())
        throw InputScript::Error((shown.empty() ? file.string() : shown) + ": recorded with build " +
                                 header->build + ", this is build " + BuildId() +
                                 "; a replay plays the same match only on the build that recorded it");
    return header;
}

void ReplayStart::Apply(const ReplayHeader& header, RunOptions& run, bool dataFolderChosen) {
    run.seed = header.seed;
    run.level = header.level;
    run.coins = header.coins;
    run.look = header.look;
    // The header's level and coins are stored at the start, so the player's own store must be kept
    // out of it.
    run.storesInMemory = !dataFolderChosen;
}

std::string ReplayStart::Contradiction(const std::string& option, const std::string& file,
                                       const std::string& recorded) {
    return option + " contradicts the replay " + file + ", which was recorded with " + recorded +
           "; leave the option out to play it as recorded";
}
