/*
 * Runs the built game with real command lines and judges it by its exit code, its printed text and
 * the files it leaves. Bombtag starts one run and waits for it; StoredInt then reads the
 * preferences store, so it is called once the runs on that folder are over. The broken-asset tests
 * write their changes into a TempAssets, often through Edited, and expect a message that names the
 * file. Exit code 0 means a run that went through, 1 one that failed on its assets, data, script
 * or trace, and 2 a refused command line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/SmallLevel.h"
#include "../support/TempAssets.h"
#include "platform/desktop/SqlitePrefsStore.h"
#include "platform/prefs/DataFolder.h"
#include "tests/platform/prefs/TempFolder.h"
#include "tests/support/BombtagRun.h"

namespace {
using testing::HasSubstr;
namespace fs = std::filesystem;

struct Outcome {
    int exitCode;        // -1 when the game did not exit on its own (a crash)
    std::string output;  // standard output and standard error together
};

// Runs the built game with these arguments and waits for it.
Outcome Bombtag(const std::vector<std::string>& arguments) {
    // Every call has a scratch folder of its own, because some tests call this from several
    // threads at once.
    TempFolder scratch;
    BombtagRun run = BombtagRun::Start(arguments, scratch.path());
    // The streams are joined, standard output first, so a check finds a message on either one; how
    // the two were interleaved is lost.
    return {run.exitCode, run.out + run.err};
}

// Gives -1 for a key that was never stored, which tells a missing count from a stored 0. The store
// is opened anew on each call, so the value is the one on disk after the run.
int StoredInt(const fs::path& dataDir, const char* key) {
    DataFolder folder(dataDir);
    SqlitePrefsStore store(folder);
    return store.GetInt(key, -1);
}

TEST(BombtagRun, AHeadlessRunBuildsLevelOneAndEachRunCountsOneLaunch) {
    TempFolder temp;
    // Three levels that do not exist, so the run has to create the parents as well as the data
    // folder itself.
    fs::path data = temp.path() / "not" / "there" / "yet";
    fs::path trace = temp.path() / "trace.jsonl";
    const std::vector<std::string> run = {"--headless",  "--frames", "300",         "--data-dir",
                                          data.string(), "--trace",  trace.string()};

    Outcome first = Bombtag(run);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Matches the trace's text as it stands, so the order of the fields in MatchTrace's
    // level_built line counts here.
    EXPECT_THAT(ReadFile(trace), HasSubstr(R"("event":"level_built","level":1,"real_level":1)"));
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.sqlite"));
    EXPECT_TRUE(fs::is_regular_file(data / "analytics.jsonl"));
    EXPECT_EQ(StoredInt(data, "launch_count"), 1);

    // The same arguments again: this run finds the folder the first one filled, and has to raise
    // the stored count from 1 to 2 rather than start over.
    Outcome second = Bombtag(run);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(StoredInt(data, "launch_count"), 2);
    EXPECT_EQ(StoredInt(data, "coin"), -1) << "no match was played, so nothing else is stored";
}

// No --assets is given, so this checks the assets the game finds by default, not a changed set.
TEST(BombtagRun, AssetValidationPassesTheBuildsAssets) {
    Outcome checked = Bombtag({"--validate-assets"});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_THAT(checked.output, HasSubstr("all templates load"));
}

// A build file with one piece of its text replaced; the piece must be there.
std::string Edited(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(fs::path(BOMBTAG_TEST_ASSETS) / "Resources" / file);
    // Only the first occurrence is replaced, so a piece that stands several times in the file
    // changes just the first node that holds it.
    auto at = text.find(from);
    // If the piece is gone from the file, this reports it and the text goes back unchanged.
    // Calling replace with npos as the position would throw std::out_of_range instead, without
    // saying which file or piece was meant.
    EXPECT_NE(at, std::string::npos) << file << " has no " << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// `count` members "_k0": value, "_k1": value, ... of a JSON object, without the braces.
std::string ManyKeys(int count, const std::string& value) {
    std::string members;
    // ManyKeys(2, "0") gives "_k0": 0, "_k1": 0. The number keeps the keys distinct, and no comma
    // follows the last member, so a caller that puts more members after these adds its own.
    for (int i = 0; i < count; ++i)
        members += (i ? ", \"_k" : "\"_k") + std::to_string(i) + "\": " + value;
    return members;
}

// One row of the validation table: `text` replaces the whole of `file`, then the validator has to
// end with `exitCode` and print each part of `outputHolds`.
struct LevelFile {
    const char* name;
    const char* file;  // under Resources
    std::string text;
    int exitCode;
    std::vector<std::string> outputHolds;
};
// GoogleTest finds this by argument-dependent lookup and shows a row by its name in a failure;
// without it the row would be printed as raw bytes.
void PrintTo(const LevelFile& c, std::ostream* os) {
    *os << c.name;
}

class LevelValidation : public testing::TestWithParam<LevelFile> {};

TEST_P(LevelValidation, ReportsEachBrokenLevelWithItsFileAndNode) {
    const LevelFile level = GetParam();
    // The row writes into assets of its own, so a level broken here stays broken for this row
    // alone.
    TempAssets assets(BOMBTAG_TEST_ASSETS);
    assets.Write(level.file, level.text);
    Outcome checked = Bombtag({"--validate-assets", "--assets", assets.root.string()});
    EXPECT_EQ(checked.exitCode, level.exitCode) << checked.output;
    // Each part is looked for by itself, so neither their order nor the text between them is
    // checked.
    for (const std::string& part : level.outputHolds)
        EXPECT_THAT(checked.output, HasSubstr(part));
}

// The sound small level comes first for a reason: it shows that what SmallLevel builds passes by
// itself, so the failures of the rows that switch off its navigation or its bots' roots come from
// that one change. The rows with very many keys expect success, as their size alone is no error.
// The function at the end names each test after its row; GoogleTest wants such names unique and
// without spaces or punctuation, which binds the name of a new row.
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
                    // Read in linear time: an object of a quarter million keys within the size limit.
                    LevelFile{
                        "CageWithAnObjectOfManyKeys",
                        "Meshes/Head.mesh.json",
                        Edited("Meshes/Head.mesh.json", "{", "{\"extra\": {" + ManyKeys(200000, "0") + "},"),
                        0,
                        {"all templates load"}},
                    LevelFile{"MaterialWithManyColours",
                              "Materials/Lit3D7DF2.mat.json",
                              Edited("Materials/Lit3D7DF2.mat.json", "\"colors\": {",
                                     "\"colors\": {" + ManyKeys(150000, "\"#102030\"") + ","),
                              0,
                              {"all templates load"}},
                    LevelFile{"MalformedJson",
                              "Prefabs/Levels/Level4.json",
                              R"({"name": "Level4", "children": [)",
                              1,
                              {"Prefabs/Levels/Level4.json"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BombtagRun, AHeadlessRunOnABrokenLevelStopsWithTheFileNamed) {
    TempFolder temp;
    // Each entry breaks level one, the level a run on a new data folder builds, so the run is
    // bound to meet it. The first lacks an object, the second ends in the middle of its JSON, and
    // the third is sound but for one added number.
    const std::pair<const char*, std::string> brokenLevels[] = {
        {"no navigation object", SmallLevel{.bots = 1, .spawnPoints = 2, .navMesh = false}.Json("Level1")},
        {"malformed", R"({"name": "Level1", "children": [{"name": })"},
        {"navigation cells too fine for the ground",
         Edited("Prefabs/Levels/Level1.json", "\"type\": \"NavSurface\"",
                "\"type\": \"NavSurface\", \"cellSize\": 0.001")},
    };
    for (const auto& [what, text] : brokenLevels) {
        TempAssets assets(BOMBTAG_TEST_ASSETS);
        assets.Write("Prefabs/Levels/Level1.json", text);
        // The frame limit ends the run even if the broken level goes unnoticed; the test then
        // fails on the exit code instead of waiting.
        Outcome run = Bombtag({"--headless", "--frames", "30", "--assets", assets.root.string(), "--data-dir",
                               (temp.path() / "data").string()});
        EXPECT_EQ(run.exitCode, 1) << what << ": " << run.output;
        EXPECT_THAT(run.output, HasSubstr("Prefabs/Levels/Level1.json")) << what;
    }
}

TEST(BombtagRun, ADataFolderThatCannotBeWrittenStopsTheRunWithItsName) {
    TempFolder temp;
    // A folder cannot be created below a regular file, whoever runs the test, so this case holds
    // for a privileged user too.
    WriteFile(temp.path() / "a-file", "not a folder");
    fs::path readOnly = temp.path() / "read-only";
    fs::create_directory(readOnly);
    // Reading and entering stay allowed and writing does not, so the folder can be found and
    // opened but no file can be made in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // A privileged user writes into a read-only folder anyway; that case then says nothing.
    bool readOnlyHolds = access(readOnly.c_str(), W_OK) != 0;

    // The two ways a data folder fails: the first path cannot be created at all, the second exists
    // but takes no files. Both have to end with the same kind of message, holding the full path.
    for (const fs::path& data : {temp.path() / "a-file" / "data", readOnly}) {
        if (data == readOnly && !readOnlyHolds)
            continue;
        Outcome run = Bombtag({"--headless", "--frames", "30", "--data-dir", data.string()});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_THAT(run.output, HasSubstr(data.string()));
        EXPECT_THAT(run.output, HasSubstr("data folder"));
    }
}
// What stands in the data folder in place of a store's file, and what a run then does.
struct DataFolderThing {
    const char* name;
    // Puts the thing in place; `data` exists by then, and `outside` is the folder around it, where
    // the file "target" stands.
    std::function<void(const fs::path& data, const fs::path& outside)> make;
    int exitCode;
    std::string reported;  // after the data folder's path
};

TEST(BombtagRun, ThingsInTheDataFolderThatAreNotItsFilesAreNamedAndNothingOutsideIsTouched) {
    // The first three things stop the run, because a store's file cannot be used in their place.
    // The link is different: the run goes on and exits with 0, but has to say that the link was
    // there and leave the file it pointed to as it was.
    const DataFolderThing things[] = {
        {"FIFO for the preferences",
         [](const fs::path& d, const fs::path&) { mkfifo((d / "prefs.sqlite").c_str(), 0644); }, 1,
         "/prefs.sqlite is a FIFO"},
        {"FIFO for the analytics",
         [](const fs::path& d, const fs::path&) { mkfifo((d / "analytics.jsonl").c_str(), 0644); }, 1,
         "/analytics.jsonl: it is a FIFO"},
        {"folder for the journal",
         [](const fs::path& d, const fs::path&) { fs::create_directory(d / "prefs.sqlite-wal"); }, 1,
         "/prefs.sqlite-wal is a folder"},
        {"analytics linked out of the folder",
         [](const fs::path& d, const fs::path& o) {
             fs::create_symlink(o / "target", d / "analytics.jsonl");
         },
         0, "/analytics.jsonl was a symbolic link"},
    };
    for (const DataFolderThing& thing : things) {
        TempFolder temp;
        fs::path data = temp.path() / "data";
        fs::create_directory(data);
        // Written before the thing is made, so the link points to a file that exists. A run that
        // wrote through the link would change this text, and the last check of the loop would show
        // it.
        WriteFile(temp.path() / "target", "not the game's");
        thing.make(data, temp.path());
        // Opening a FIFO for reading or writing alone normally waits for the other end, so a game
        // that opened it without looking at its type first could hang here.
        Outcome run = Bombtag({"--headless", "--frames", "30", "--data-dir", data.string()});
        EXPECT_EQ(run.exitCode, thing.exitCode) << thing.name << ": " << run.output;
        // The folder's path and the reported text are matched as one piece, which is why each
        // `reported` starts with a slash: the message has to give the full path of the thing.
        EXPECT_THAT(run.output, HasSubstr(data.string() + thing.reported)) << thing.name;
        EXPECT_EQ(ReadFile(temp.path() / "target"), "not the game's") << thing.name;
    }
}

// An immutable file stands in for a disk that fills during the run: every write of the run is refused.
TEST(BombtagRun, ARunWhoseProgressCannotBeSavedSaysSoAndFails) {
    TempFolder temp;
    fs::path data = temp.path() / "data";
    // A short run first, while writing still works, so that the store exists and can be made
    // immutable. The run under test then fails on saving and not on creating its files.
    ASSERT_EQ(Bombtag({"--headless", "--frames", "5", "--data-dir", data.string()}).exitCode, 0);
    fs::path prefs = data / "prefs.sqlite";
    // The immutable flag stops even root, whom a read-only mode would not. Setting it takes a
    // privilege and a file system that knows it; where either is lacking, chattr fails and the
    // test is skipped.
    if (std::system(("chattr +i " + prefs.string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this file system or user cannot make a file immutable";
    Outcome run = Bombtag({"--headless", "--autoplay", "--seed", "3", "--data-dir", data.string()});
    // Cleared before the checks and before the temporary folder goes, as an immutable file cannot
    // be deleted.
    std::system(("chattr -i " + prefs.string()).c_str());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The message has to say that saving failed, name the store's file and name a value that was
    // lost, here the coins.
    EXPECT_THAT(run.output, HasSubstr("progress was NOT saved"));
    EXPECT_THAT(run.output, HasSubstr(prefs.string()));
    EXPECT_THAT(run.output, HasSubstr("coin"));
}

TEST(BombtagRun, LaunchesStartedTogetherOnANewDataFolderAllStart) {
    TempFolder temp;
    // A new folder can be created only once, so each further folder gives a clash between first
    // launches another chance to show. Six folders with eight runs each make 48 runs.
    constexpr int folders = 6;
    constexpr int runs = 8;
    // Sized before any thread starts, so each thread writes a slot of its own and the vector does
    // not move its elements meanwhile; no lock is needed.
    std::vector<Outcome> outcomes(folders * runs);
    for (int f = 0; f < folders; ++f) {
        fs::path data = temp.path() / ("new" + std::to_string(f));
        std::vector<std::thread> starts;
        // The index is captured by value because the loop changes it while the threads run. The
        // rest is captured by reference, which holds because the threads are joined before `f`
        // changes and `data` goes.
        for (int i = 0; i < runs; ++i)
            starts.emplace_back([&, i] {
                // Run 3 on folder 2 goes into slot 2 * 8 + 3 = 19.
                outcomes[static_cast<std::size_t>(f * runs + i)] =
                    Bombtag({"--headless", "--frames", "2", "--data-dir", data.string()});
            });
        // Joined before the count is read, since a launch still under way may not have counted
        // itself yet. Destroying a thread that was not joined would also end the whole test
        // program.
        for (auto& start : starts)
            start.join();
        // The count has to be exact: if two launches read the same number and each wrote it back
        // plus one, it would stay below 8.
        EXPECT_EQ(StoredInt(data, "launch_count"), runs);
    }
    for (const Outcome& run : outcomes)
        EXPECT_EQ(run.exitCode, 0) << run.output;
}

struct BadAssets {
    const char* name;
    // A list, because one row breaks two files at once to show that the validator goes on after
    // the first problem.
    std::vector<std::pair<std::string, std::string>> files;  // under Resources: path, text
    std::vector<std::string> reported;  // by --validate-assets, and the first one by a run too
};
void PrintTo(const BadAssets& c, std::ostream* os) {
    *os << c.name;
}

class BadAssetFiles : public testing::TestWithParam<BadAssets> {};

// What the validator finds, the game refuses too: both name the file and the node, neither crashes.
TEST_P(BadAssetFiles, AreReportedByTheValidatorAndRefusedByTheGame) {
    const BadAssets bad = GetParam();
    TempAssets assets(BOMBTAG_TEST_ASSETS);
    // All of a row's files are in place before the validator starts, so a row with two problems
    // shows both in one pass.
    for (const auto& [file, text] : bad.files)
        assets.Write(file, text);
    Outcome checked = Bombtag({"--validate-assets", "--assets", assets.root.string()});
    EXPECT_EQ(checked.exitCode, 1) << checked.output;
    // The validator has to report every part, while the run further down is asked for the first
    // alone.
    for (const std::string& part : bad.reported)
        EXPECT_THAT(checked.output, HasSubstr(part));

    TempFolder data;
    // The same broken assets, now met by playing. The run has a data folder of its own, so nothing
    // stored earlier can change which level it builds.
    Outcome run = Bombtag({"--headless", "--frames", "120", "--assets", assets.root.string(), "--data-dir",
                           data.path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // Only the first part is asked of the run, so a row with several problems has to list first
    // the one the game meets too.
    EXPECT_THAT(run.output, HasSubstr(bad.reported.front()));
}

// Several rows sit just past a limit. 1e999 is beyond a double, while 3.5e38 fits a double but not
// a float, whose largest value is about 3.4e38. 1e38 fits a float, yet is beyond the 1e18 allowed
// for a cage, and edges of 1e-45 multiply to an area of 0 in floats. A face put in front becomes
// face 0 and moves the file's own faces up by one, so the clash of the reversed duplicate,
// reported at face 2, is with the second face of the unedited file.
INSTANTIATE_TEST_SUITE_P(
    Files, BadAssetFiles,
    testing::Values(
        BadAssets{"DeepArray",
                  {{"Prefabs/Levels/Level1.json", std::string(100000, '[') + std::string(100000, ']')}},
                  {"Prefabs/Levels/Level1.json: /0/0/0", "nested deeper than 256 levels"}},
        BadAssets{"NumberBeyondADoubleAndALaterProblem",
                  {{"Prefabs/Levels/Level1.json",
                    Edited("Prefabs/Levels/Level1.json", "\"position\": [", "\"position\": [1e999, ")},
                   {"Prefabs/Levels/Level4.json",
                    SmallLevel{.bots = 2, .spawnPoints = 6, .navMesh = false}.Json("Level4")}},
                  {"Prefabs/Levels/Level1.json: line ", "/transform/position/0: number 1e999 is too large",
                   "Prefabs/Levels/Level4.json: needs exactly one object tagged \"NavMesh\""}},
        BadAssets{
            "NumberBeyondAFloat",
            {{"Prefabs/Levels/Level1.json", Edited("Prefabs/Levels/Level1.json", "\"type\": \"NavSurface\"",
                                                   "\"type\": \"NavSurface\", \"agentHeight\": 3.5e38")}},
            {"Prefabs/Levels/Level1.json: /", "/agentHeight: number out of range"}},
        BadAssets{"CapsuleDirection",
                  {{"Prefabs/Player/Player.json", Edited("Prefabs/Player/Player.json", "\"radius\": 0.35,",
                                                         "\"radius\": 0.35, \"direction\": 9,")}},
                  {"Prefabs/Player/Player.json: /children/0/components/", "/direction: must be from 0 to 2"}},
        BadAssets{"PlayerScaledToNothing",
                  {{"Prefabs/Player/Player.json",
                    Edited("Prefabs/Player/Player.json", "{", R"({"transform": {"scale": [0, 0, 0]},)")}},
                  {"Prefabs/Player/Player.json: /children/0: a collider needs a non-zero scale"}},
        // Cages smoothing cannot take: named with their face before any smoothing starts.
        BadAssets{"CageFaceOnOnePosition",
                  {{"Meshes/Head.mesh.json",
                    Edited("Meshes/Head.mesh.json", "\"faces\": [", "\"faces\": [[0, 0, 0], ")}},
                  {"Meshes/Head.mesh.json: /faces/0: corners 0 and 1 are one point"}},
        BadAssets{"CageQuadWithARepeatedCorner",
                  {{"Meshes/Head.mesh.json",
                    Edited("Meshes/Head.mesh.json", "\"faces\": [", "\"faces\": [[0, 1, 1, 2], ")}},
                  {"Meshes/Head.mesh.json: /faces/0: corners 1 and 2 are one point"}},
        BadAssets{"CageWithAReversedDuplicateFace",
                  {{"Meshes/Head.mesh.json",
                    Edited("Meshes/Head.mesh.json", "\"faces\": [", "\"faces\": [[0, 1, 2], ")}},
                  {"Meshes/Head.mesh.json: /faces/2: its edge from position 2 to 0 already runs the same way "
                   "in face 0"}},
        BadAssets{"CageOfEqualPositions",
                  {{"Meshes/Head.mesh.json",
                    R"({"positions": [[1, 1, 1], [1, 1, 1], [1, 1, 1]], "faces": [[0, 1, 2]]})"}},
                  {"Meshes/Head.mesh.json: /faces/0: corners 0 and 1 are one point"}},
        BadAssets{"CageTooSmallForAFloat",
                  {{"Meshes/Head.mesh.json",
                    R"({"positions": [[0, 0, 0], [1e-45, 0, 0], [0, 1e-45, 0]], "faces": [[0, 1, 2]]})"}},
                  {"Meshes/Head.mesh.json: /faces/0: the face has no area"}},
        BadAssets{"CageNearTheFloatLimit",
                  {{"Meshes/Head.mesh.json",
                    R"({"positions": [[0, 0, 0], [1e38, 0, 0], [0, 1e38, 0]], "faces": [[0, 1, 2]]})"}},
                  {"Meshes/Head.mesh.json: /positions/1: the coordinate is beyond 1e18"}},
        // A look that would take part in play, and one whose piece's cage smoothing cannot take.
        BadAssets{"LookWithACollider",
                  {{"Prefabs/Looks/cap.json",
                    Edited("Prefabs/Looks/cap.json",
                           "\"type\": \"MeshRenderer\",\n       \"mesh\": \"Meshes/LookDisc\"",
                           "\"type\": \"SphereCollider\"}, {\"type\": \"MeshRenderer\", \"mesh\": "
                           "\"Meshes/LookDisc\"")}},
                  {"Prefabs/Looks/cap.json: /children/0/children/1/components/0: a look only draws, and a "
                   "SphereCollider would take part in play"}},
        BadAssets{"LookCageFaceOnOnePosition",
                  {{"Meshes/LookCrown.mesh.json",
                    Edited("Meshes/LookCrown.mesh.json", "\"faces\": [", "\"faces\": [[0, 0, 0], ")}},
                  {"Meshes/LookCrown.mesh.json: /faces/0: corners 0 and 1 are one point"}},
        // A template only the interface loads: the validator starts the game to find what it loads.
        BadAssets{"BrokenFlyingCoin",
                  {{"Prefabs/UI/FlyingCoin.json",
                    R"({"name": "FlyingCoin", "components": [{"type": "Nothing"}]})"}},
                  {"Prefabs/UI/FlyingCoin.json: /components/0"}},
        // A bomb that cannot go off would leave the match running for ever.
        BadAssets{"BombWithoutComponents",
                  {{"Prefabs/Entities/Bomb.json", R"({"name": "Bomb", "tag": "Bomb"})"}},
                  {"Prefabs/Entities/Bomb.json: the root needs a Bomb component"}},
        BadAssets{"MaterialNumberBeyondAFloat",
                  {{"Materials/Lit3D7DF2.mat.json", Edited("Materials/Lit3D7DF2.mat.json", "\"colors\"",
                                                           "\"floats\": {\"_Cull\": 1e39}, \"colors\"")}},
                  {"Materials/Lit3D7DF2.mat.json: /floats/_Cull: the number does not fit a float"}},
        BadAssets{"MaterialFloatsAsANumber",
                  {{"Materials/Lit3D7DF2.mat.json",
                    Edited("Materials/Lit3D7DF2.mat.json", "\"colors\"", "\"floats\": 2, \"colors\"")}},
                  {"Materials/Lit3D7DF2.mat.json: /floats: expected an object"}},
        BadAssets{"MaterialColoursAsAnArray",
                  {{"Materials/Lit3D7DF2.mat.json", R"({"shader": "Lit", "colors": ["#FF0000"]})"}},
                  {"Materials/Lit3D7DF2.mat.json: /colors: expected an object"}},
        BadAssets{
            "MaterialOfAnUnknownShader",
            {{"Materials/Lit3D7DF2.mat.json", Edited("Materials/Lit3D7DF2.mat.json", "\"Lit\"", "\"Lyt\"")}},
            {"Materials/Lit3D7DF2.mat.json: /shader: unknown shader \"Lyt\""}},
        BadAssets{
            "NavigationCellOfZero",
            {{"Prefabs/Levels/Level1.json", Edited("Prefabs/Levels/Level1.json", "\"type\": \"NavSurface\"",
                                                   "\"type\": \"NavSurface\", \"cellSize\": 0")}},
            {"Prefabs/Levels/Level1.json: /", "/cellSize: must be above 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BombtagRun, AssetsLinkedFromOutsideTheAssetsRootAreRefused) {
    struct Link {
        const char* what;  // under the assets root, moved outside and linked back
        std::string reported;
    } links[] = {
        {"Scenes/Main.json", "Scenes/Main.json: refused, it resolves outside the assets root"},
        {"Scenes", "Scenes/Main.json: refused, it resolves outside the assets root"},
        {"Resources", "refused: it resolves outside the assets root"},
    };
    // Each link starts from new assets, as the steps below take a piece of them away. The cases
    // cover a single file, a folder holding it and the whole resource folder.
    for (const Link& link : links) {
        TempAssets assets(BOMBTAG_TEST_ASSETS);
        // A temporary folder apart from the assets, so that what the link leads to lies outside
        // their root.
        TempFolder outside;
        fs::path stranger = outside.path() / "stranger";
        // Copy, remove, link, in this order: the copy needs the original, and a link cannot be
        // made under a name still in use. The content stays the same and is reached by the same
        // path, so where it resolves is the only ground for refusing it.
        fs::copy(assets.root / link.what, stranger, fs::copy_options::recursive);
        fs::remove_all(assets.root / link.what);
        fs::create_symlink(stranger, assets.root / link.what);
        // The validator and a played run are both tried, since either one could read the assets by
        // a way of its own.
        for (const std::vector<std::string>& how :
             {std::vector<std::string>{"--validate-assets"},
              std::vector<std::string>{"--headless", "--frames", "30"}}) {
            std::vector<std::string> arguments = how;
            arguments.insert(arguments.end(), {"--assets", assets.root.string(), "--data-dir",
                                               (outside.path() / "data").string()});
            Outcome run = Bombtag(arguments);
            EXPECT_EQ(run.exitCode, 1) << link.what << ": " << run.output;
            EXPECT_THAT(run.output, HasSubstr(link.reported)) << link.what;
        }
    }
}

// A trace the disk will not take is named and fails the run, never passed off as a whole one.
TEST(BombtagRun, ATraceThatCannotBeWrittenWholeFailsTheRunWithItsName) {
    // On Linux every write to /dev/full fails as if the disk had no room left, which needs neither
    // privileges nor a disk that is really full.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "this machine has no /dev/full";
    TempFolder data;
    // Two lengths, because output is commonly buffered: a short trace may meet the refusal only
    // when it is flushed at the end, a long one while the match is still running. Both have to
    // fail the run.
    for (const char* frames : {"5", "600"}) {
        Outcome run = Bombtag(
            {"--headless", "--frames", frames, "--trace", "/dev/full", "--data-dir", data.path().string()});
        EXPECT_EQ(run.exitCode, 1) << frames << " frames: " << run.output;
        EXPECT_THAT(run.output, HasSubstr("/dev/full could not be written whole (No space left on device)"));
    }
}

TEST(BombtagRun, MalformedCommandLinesAreRefusedWithTheUsage) {
    // Many values lie just past what is taken: 1000000001 is one above the highest level, and
    // 18446744073709551616 is 2^64, one above the largest 64-bit seed. "12x" starts as a number
    // but does not end as one, and "nan" and "inf" are texts that the usual number parsers accept,
    // so they have to be refused by a check of their own.
    const std::vector<std::string> lines[] = {
        {"--level", "2147483647"},
        {"--level", "1000000001"},
        {"--level", "0"},
        {"--seed", "-1"},
        {"--seed", "18446744073709551616"},
        {"--seed", "12x"},
        {"--until", "nan"},
        {"--until", "inf"},
        {"--at", "nan"},
        {"--at", "-1"},
        {"--frames", "-5"},
        {"--matches", "0"},
        {"--safe-area", "0,500,0,500"},
        {"--safe-area", "300,0,240,0"},
        {"--data-dir", ""},
    };
    for (const auto& line : lines) {
        std::vector<std::string> arguments{"--headless"};
        arguments.insert(arguments.end(), line.begin(), line.end());
        Outcome run = Bombtag(arguments);
        // Code 2 sets a refused command line apart from a run that started and failed, which gives
        // 1.
        EXPECT_EQ(run.exitCode, 2) << line[0] << " " << line[1] << ": " << run.output;
        // The message has to name the option at fault, so printing a general usage text without it
        // is not enough.
        EXPECT_THAT(run.output, HasSubstr(line[0])) << line[1];
    }

    // The ends of the ranges are taken.
    TempFolder data;
    // 18446744073709551615 is 2^64 - 1 and 1000000000 the highest level, the neighbours of two
    // values refused above, so together they pin the limits exactly. The first element spells out
    // its type because the type of the loop's list is deduced from it.
    for (const std::vector<std::string>& line : {std::vector<std::string>{"--seed", "18446744073709551615"},
                                                 {"--seed", "0"},
                                                 {"--level", "1000000000"}}) {
        Outcome run =
            Bombtag({"--headless", "--frames", "5", "--data-dir", data.path().string(), line[0], line[1]});
        EXPECT_EQ(run.exitCode, 0) << line[0] << " " << line[1] << ": " << run.output;
    }
}

TEST(BombtagRun, BadInputScriptsStopTheRunAtTheirLine) {
    TempFolder temp;
    // A sound line that opens every script, so the fault lies on the second line and the reported
    // ":2:" shows that lines are counted from 1.
    const std::string move = R"({"t":0.5,"pointer":"down","x":270,"y":480})";
    // 1e39 does not fit a float. The NUL is appended as a single char, because a C string would
    // end at it and the text after it has to be on the same line. The 5000 spaces push an
    // otherwise sound line past 4096 bytes, so its length is the one thing wrong with it.
    struct Script {
        const char* name;
        std::string text;
        std::string reported;  // after the file's name
    } scripts[] = {
        {"huge-x", move + "\n" + R"({"t":0.6,"pointer":"move","x":1e39,"y":480})" + "\n",
         ":2: \"x\" is too large"},
        {"nul", move + "\n" + std::string(R"({"t":0.6,"pointer":"up"})") + '\0' + "garbage\n",
         ":2: holds a NUL byte"},
        {"long-line", move + "\n" + std::string(5000, ' ') + move + "\n", ":2: longer than 4096 bytes"},
    };
    for (const Script& script : scripts) {
        fs::path file = temp.path() / script.name;
        WriteFile(file, script.text);
        Outcome run = Bombtag({"--headless", "--input", file.string(), "--until", "2", "--data-dir",
                               (temp.path() / "data").string()});
        EXPECT_EQ(run.exitCode, 1) << script.name << ": " << run.output;
        EXPECT_THAT(run.output, HasSubstr(file.string() + script.reported)) << script.name;
    }

    // The file has to exist before it can be resized; 65 << 20 is 68157440 bytes, one megabyte
    // above the 64 MB a script may have.
    fs::path huge = temp.path() / "huge.jsonl";
    WriteFile(huge, "");
    fs::resize_file(huge, std::uintmax_t(65) << 20);  // sparse: no disk space taken
    struct NotAScript {
        std::string path;
        std::string reported;
    } others[] = {{temp.path().string(), ": is a folder"},
                  {"/dev/zero", ":1: longer than 4096 bytes"},
                  {huge.string(), ": larger than 64 MB"}};
    for (const NotAScript& other : others) {
        Outcome run = Bombtag({"--headless", "--input", other.path, "--until", "2", "--data-dir",
                               (temp.path() / "data").string()});
        EXPECT_EQ(run.exitCode, 1) << other.path << ": " << run.output;
        EXPECT_THAT(run.output, HasSubstr(other.path + other.reported));
    }
}

// The coins a run credited: what the rewarded button, the one the autopilot taps, offered on each
// result screen before its last booked result (the credit is booked with it, when the screen is left).
int CreditedCoins(const std::string& trace) {
    // Offers after the last finished level were shown but not booked, so the trace is cut there:
    // with offers of 30 and 45 and a finished level only after the first, the result is 30. Where
    // no level was finished, the cut leaves nothing and the result is 0.
    std::size_t lastBooked = trace.rfind("\"name\":\"level_finished\"");
    // Relies on the order MatchTrace writes: a button's name directly followed by its coins. The
    // other button's coins on the same line are passed over. Being static, the expression is
    // compiled once for all traces.
    static const std::regex offer(
        R"re("event":"result_offer".*"button":"ButtonRewarded","coins":([0-9]+))re");
    int coins = 0;
    std::istringstream lines(trace.substr(0, lastBooked == std::string::npos ? 0 : lastBooked));
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch found;
        if (std::regex_search(line, found, offer))
            coins += std::stoi(found[1]);
    }
    return coins;
}

TEST(BombtagRun, RunsSharingADataFolderLoseNoCoinsNorCounts) {
    TempFolder temp;
    fs::path data = temp.path() / "shared";
    constexpr int runs = 3;
    // Each run waits for its own game in a thread of its own, so the three games play at the same time.
    std::vector<Outcome> outcomes(runs);
    std::vector<std::thread> players;
    for (int i = 0; i < runs; ++i) {
        players.emplace_back([&, i] {
            // The runs share the data folder but not the trace, which each writes to a file of its
            // own so it can be read apart. The seeds are 11, 12 and 13, so the three runs do not
            // play the same matches.
            outcomes[static_cast<std::size_t>(i)] = Bombtag(
                {"--headless", "--autoplay", "--matches", "6", "--seed", std::to_string(11 + i), "--data-dir",
                 data.string(), "--trace", (temp.path() / ("trace" + std::to_string(i))).string()});
        });
    }
    // Every run has to be over before the traces and the store are compared, or a match could be
    // in one and not yet in the other.
    for (auto& player : players)
        player.join();
    int credited = 0;
    int booked = 0;
    for (int i = 0; i < runs; ++i) {
        const Outcome& run = outcomes[static_cast<std::size_t>(i)];
        // An assertion, as the sums below mean nothing once a run has failed and its trace may be
        // cut short.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::string trace = ReadFile(temp.path() / ("trace" + std::to_string(i)));
        credited += CreditedCoins(trace);
        booked += Occurrences(trace, "\"name\":\"level_finished\"");
    }
    // Were no coins credited, a store that lost all of them would agree with the traces as well.
    ASSERT_GT(credited, 0) << "the runs picked up no coins, so the test shows nothing";
    // Shows a lost update: if two runs both read 40 and one writes back 50 and the other 60, the
    // store ends at 60 where the traces add up to 70.
    EXPECT_EQ(StoredInt(data, "coin"), credited);
    EXPECT_EQ(StoredInt(data, "launch_count"), runs);
    // StoredInt gives -1 for a count that was never stored, as when none of the matches was lost.
    // Taken as it is, that would turn 18 wins into a sum of 17, so a missing count is raised to 0.
    EXPECT_EQ(std::max(StoredInt(data, "win_count"), 0) + std::max(StoredInt(data, "lose_count"), 0), booked);
}
}  // namespace
