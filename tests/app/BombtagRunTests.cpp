#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/SmallLevel.h"
#include "../support/TempAssets.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "tests/platform/prefs/TempFolder.h"

extern char** environ;

namespace {
using testing::HasSubstr;
namespace fs = std::filesystem;

struct Outcome {
    int exitCode;        // -1 when the game did not exit on its own (a crash)
    std::string output;  // standard output and standard error together
};

// Runs the built game with these arguments, without a shell, and waits for it.
Outcome Bombtag(const std::vector<std::string>& arguments) {
    TempFolder scratch;
    std::string outputFile = (scratch.path() / "output").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> words{BOMBTAG_EXECUTABLE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {-1, "cannot start " + words[0]};
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(outputFile)};
}

int StoredInt(const fs::path& dataDir, const char* key) {
    DataFolder folder(dataDir);
    SqlitePrefsStore store(folder);
    return store.GetInt(key, -1);
}

TEST(BombtagRun, AHeadlessRunBuildsLevelOneAndEachRunCountsOneLaunch) {
    TempFolder temp;
    fs::path data = temp.path() / "not" / "there" / "yet";
    fs::path trace = temp.path() / "trace.jsonl";
    const std::vector<std::string> run = {"--headless",  "--frames", "300",         "--data-dir",
                                          data.string(), "--trace",  trace.string()};

    Outcome first = Bombtag(run);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_THAT(ReadFile(trace), HasSubstr(R"("event":"level_built","level":1,"real_level":1)"));
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.sqlite"));
    EXPECT_TRUE(fs::is_regular_file(data / "analytics.jsonl"));
    EXPECT_EQ(StoredInt(data, "launch_count"), 1);

    Outcome second = Bombtag(run);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(StoredInt(data, "launch_count"), 2);
    EXPECT_EQ(StoredInt(data, "coin"), -1) << "no match was played, so nothing else is stored";
}

TEST(BombtagRun, AssetValidationPassesTheBuildsAssets) {
    Outcome checked = Bombtag({"--validate-assets"});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_THAT(checked.output, HasSubstr("all templates load"));
}

struct LevelFile {
    const char* name;
    const char* file;  // under Resources
    std::string text;
    int exitCode;
    std::vector<std::string> outputHolds;
};
void PrintTo(const LevelFile& c, std::ostream* os) {
    *os << c.name;
}

class LevelValidation : public testing::TestWithParam<LevelFile> {};

TEST_P(LevelValidation, ReportsEachBrokenLevelWithItsFileAndNode) {
    const LevelFile level = GetParam();
    TempAssets assets(BOMBTAG_TEST_ASSETS);
    assets.Write(level.file, level.text);
    Outcome checked = Bombtag({"--validate-assets", "--assets", assets.root.string()});
    EXPECT_EQ(checked.exitCode, level.exitCode) << checked.output;
    for (const std::string& part : level.outputHolds)
        EXPECT_THAT(checked.output, HasSubstr(part));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelValidation,
    testing::Values(LevelFile{"SoundSmallLevel",
                              "Prefabs/Levels/Level2.json",
                              SmallLevel{.bots = 2, .spawnPoints = 6}.Json("Level2"),
                              0,
                              {"all templates load"}},
                    LevelFile{"NoNavMesh",
                              "Prefabs/Levels/Level2.json",
                              SmallLevel{.bots = 2, .spawnPoints = 6, .navMesh = false}.Json("Level2"),
                              1,
                              {"Prefabs/Levels/Level2.json", "\"NavMesh\", found 0"}},
                    LevelFile{"BotWithoutRoot",
                              "Prefabs/Levels/Level3.json",
                              SmallLevel{.bots = 2, .spawnPoints = 6, .botRoots = false}.Json("Level3"),
                              1,
                              {"Prefabs/Levels/Level3.json: object \"Level3/Bot1\"", "root of its own"}},
                    LevelFile{"MalformedJson",
                              "Prefabs/Levels/Level4.json",
                              R"({"name": "Level4", "children": [)",
                              1,
                              {"Prefabs/Levels/Level4.json"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BombtagRun, AHeadlessRunOnABrokenLevelStopsWithTheFileNamed) {
    TempFolder temp;
    const std::pair<const char*, std::string> brokenLevels[] = {
        {"no navigation object", SmallLevel{.bots = 1, .spawnPoints = 2, .navMesh = false}.Json("Level1")},
        {"malformed", R"({"name": "Level1", "children": [{"name": })"},
    };
    for (const auto& [what, text] : brokenLevels) {
        TempAssets assets(BOMBTAG_TEST_ASSETS);
        assets.Write("Prefabs/Levels/Level1.json", text);
        Outcome run = Bombtag({"--headless", "--frames", "30", "--assets", assets.root.string(), "--data-dir",
                               (temp.path() / "data").string()});
        EXPECT_EQ(run.exitCode, 1) << what << ": " << run.output;
        EXPECT_THAT(run.output, HasSubstr("Prefabs/Levels/Level1.json")) << what;
    }
}

TEST(BombtagRun, ADataFolderThatCannotBeWrittenStopsTheRunWithItsName) {
    TempFolder temp;
    WriteFile(temp.path() / "a-file", "not a folder");
    fs::path readOnly = temp.path() / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // A privileged user writes into a read-only folder anyway; that case then says nothing.
    bool readOnlyHolds = access(readOnly.c_str(), W_OK) != 0;

    for (const fs::path& data : {temp.path() / "a-file" / "data", readOnly}) {
        if (data == readOnly && !readOnlyHolds)
            continue;
        Outcome run = Bombtag({"--headless", "--frames", "30", "--data-dir", data.string()});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_THAT(run.output, HasSubstr(data.string()));
        EXPECT_THAT(run.output, HasSubstr("data folder"));
    }
}
}  // namespace
