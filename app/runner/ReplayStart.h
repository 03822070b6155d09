#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/runner/RunOptions.h"
#include "platform/input/ReplayHeader.h"

// How a run starts from a replay, the same on every host: the replay's first line is read before the
// game is made (its seed and screen are needed then), a replay recorded by another build is refused,
// since it would play a different match, and the run is set to start where the recording started.
class ReplayStart {
public:
    // The first line of `file` when the file is a replay, or nothing for a plain script; `shown` names the
    // file in messages when given. Throws InputScript::Error for a malformed line and for a replay that
    // another build recorded.
    static std::optional<ReplayHeader> Read(const std::filesystem::path& file, const std::string& shown = "");
    // Sets `run` to start where the recording did: its seed, stored level and coins. Unless the player
    // chose a data folder for it, the replay keeps its stores in memory and leaves their progress alone.
    static void Apply(const ReplayHeader& header, RunOptions& run, bool dataFolderChosen);
    // The sentence refusing `option` (as the player gave it, "--seed 8") that contradicts the replay's
    // `recorded` value for it.
    static std::string Contradiction(const std::string& option, const std::string& file,
                                     const std::string& recorded);
};
