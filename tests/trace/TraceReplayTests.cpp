// The built game run from outside, as a player or a tool starts it: an input script replayed headless,
// the match trace it writes, and how the run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>

#include "tests/platform/prefs/TempFolder.h"
#include "tests/support/BombtagRun.h"
#include "tests/support/TraceFile.h"

namespace {
using Kind = TraceLine::Value::Kind;

// A touch while the main menu is still appearing, then one after it has settled (0.5 s after the first
// frame).
constexpr const char* openingScript =
    "{\"t\":0.3,\"pointer\":\"down\",\"x\":270,\"y\":480}\n"
    "{\"t\":0.35,\"pointer\":\"up\",\"x\":270,\"y\":480}\n"
    "{\"t\":1.0,\"pointer\":\"down\",\"x\":270,\"y\":480}\n"
    "{\"t\":1.05,\"pointer\":\"up\"}\n";

// The opening, then a drag that steers the player once the bomb is live, and the developer key that pops
// a text.
const std::string matchScript = std::string(openingScript) +
                                "{\"t\":5.0,\"pointer\":\"down\",\"x\":270,\"y\":480}\n"
                                "{\"t\":5.2,\"pointer\":\"move\",\"x\":270,\"y\":700}\n"
                                "{\"t\":6.0,\"key\":\"G\"}\n"
                                "{\"t\":7.5,\"pointer\":\"up\"}\n";

// Fixture that starts the game as a child process and judges it by its exit code, its output and
// the files it leaves. Runs within a test get named subfolders of one temporary folder, so their
// traces can be compared side by side.
class Trace : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (folder.path() / name).string(); }

    // Returns the full path, which goes to --input and is also what the game's error messages are
    // expected to name.
    std::string Script(const std::string& name, const std::string& text) const {
        WriteFile(Path(name), text);
        return Path(name);
    }

    // A headless run on a fresh data folder of its own (so every run starts on level 1); `name` keeps
    // the runs' files apart.
    BombtagRun Headless(const std::string& name, std::vector<std::string> args) const {
        // The folder has to exist before the start: the run's stdout.txt and stderr.txt are opened
        // in it, and opening a file does not create its folder.
        std::filesystem::create_directories(Path(name));
        // `args` is taken by value so the shared options can be put in front of the caller's
        // without changing the caller's list.
        args.insert(args.begin(), {"--headless", "--data-dir", Path(name + "/data")});
        return BombtagRun::Start(args, Path(name));
    }

    // Runs the script headless with seed 7 until `until` and reads the trace back.
    std::vector<TraceLine> Replay(const std::string& name, const std::string& script,
                                  const std::string& until) {
        // The seed is fixed here, so a test that needs another one calls Headless itself.
        BombtagRun run = Headless(name, {"--seed", "7", "--input", script, "--until", until, "--trace",
                                         Path(name + "/trace.jsonl")});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<TraceLine> lines;
        // A trace that does not parse fails the test but leaves `lines` empty and goes on, so
        // callers check for lines before they use front() or back().
        EXPECT_NO_THROW(lines = TraceReader::Read(Path(name + "/trace.jsonl")));
        ExpectStamped(lines);
        return lines;
    }

    // Every line opens with "t" (four decimals of game time), "frame" and "event"; headless frames last
    // 1/60 s, and neither count runs backwards.
    static void ExpectStamped(const std::vector<TraceLine>& lines) {
        // The last bracket takes a comma or a closing brace, because an event without fields of
        // its own, such as release, ends right after its name.
        static const std::regex opening(R"(^\{"t":[0-9]+\.[0-9]{4},"frame":[0-9]+,"event":"[a-z_]+"[,}])");
        // Starting at 0 also catches a line without a frame, which reads as -1.
        long lastFrame = 0;
        for (const TraceLine& line : lines) {
            SCOPED_TRACE(line.raw);
            EXPECT_TRUE(std::regex_search(line.raw, opening));
            // Four decimals can be off by 0.00005 through rounding, and the limit sits just above
            // that. Frame 1 is 0.016667 s, written as 0.0167, which is 0.000033 off. As time is
            // tied to the frame here, checking the frame order below covers both.
            EXPECT_NEAR(line.t(), static_cast<double>(line.frame()) / 60.0, 0.00006);
            EXPECT_GE(line.frame(), lastFrame);
            lastFrame = line.frame();
        }
    }

    // The pointers refer into `lines`, so the vector must stay alive and unchanged for as long as
    // the result is used.
    static std::vector<const TraceLine*> Named(const std::vector<TraceLine>& lines,
                                               const std::string& event) {
        std::vector<const TraceLine*> found;
        for (const TraceLine& line : lines) {
            if (line.event() == event)
                found.push_back(&line);
        }
        return found;
    }

    // This build's id, as `--version` gives it.
    std::string BuildIdOfGame() const {
        std::filesystem::create_directories(Path("version"));
        BombtagRun run = BombtagRun::Start({"--version"}, Path("version"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // rfind with position 0 can match only at the very start, so this is a prefix test; the
        // file uses the same form elsewhere.
        EXPECT_EQ(run.out.rfind("bombtag build ", 0), 0u) << run.out;
        // Takes the twelve characters after the prefix, which leaves out the newline or anything
        // else that follows the id.
        return run.out.substr(std::string("bombtag build ").size(), 12);
    }

    // A replay's first line for this build.
    std::string FirstLine(const std::string& fields) const {
        // `fields` is the inside of a JSON object without its braces. The id is asked from the
        // game on each call, so the line fits whichever build is under test.
        return "{\"replay\":1,\"build\":\"" + BuildIdOfGame() + "\"," + fields + "}\n";
    }

    // The data folder a run without --data-dir would use, made to lie inside the test's folder.
    std::filesystem::path DefaultDataHome() const {
        std::filesystem::path home = folder.path() / "xdg";
        std::filesystem::create_directories(home);
        // Set in the test's own process because BombtagRun hands its environment on to the game;
        // the 1 replaces a value that is already there.
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        return home;
    }

    // gtest makes a new fixture object for each test, so each test has its own TempFolder object
    // and run names need to differ only within one test.
    TempFolder folder;
};
}  // namespace

TEST_F(Trace, AReplayPlaysFromItsFirstLineAndKeepsNothing) {
    // Has to come before the first run, which gets no --data-dir and would otherwise use the real
    // default folder.
    const std::filesystem::path home = DefaultDataHome();
    // The first line gives the seed, level, coins and screen, and the last one gives the end, so
    // the run below needs no options for them.
    const std::string replay =
        Script("replay.jsonl", FirstLine(R"("seed":11,"level":3,"coins":12,"screen":[405,720])") +
                                   matchScript + "{\"t\":8.0,\"end\":true}\n");
    // Made by hand, since Headless would add a --data-dir and this run has to go without one.
    std::filesystem::create_directories(Path("replayed"));
    BombtagRun run = BombtagRun::Start(
        {"--headless", "--input", replay, "--trace", Path("replayed/trace.jsonl")}, Path("replayed"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(std::filesystem::exists(home / "bombtag")) << "the player's own progress is left alone";

    // the same script told by the command line, on a data folder of its own, plays the same match
    const std::string plain = Script("plain.jsonl", matchScript);
    // Repeats the first line as options: seed 11, level 3, a 405x720 screen and an end at 8 s. The
    // 12 coins are not passed on, so equal traces also show that the coin count leaves no mark on
    // these 8 seconds.
    BombtagRun told = Headless("told", {"--seed", "11", "--level", "3", "--window", "405x720", "--input",
                                        plain, "--until", "8", "--trace", Path("told/trace.jsonl")});
    ASSERT_EQ(told.exitCode, 0) << told.err;
    const std::string trace = BombtagRun::Slurp(Path("replayed/trace.jsonl"));
    // Slurp gives an empty string for a missing file, so two absent traces would compare equal.
    // Finding level 3 in the text shows there was a match and that it took its level from the
    // first line.
    EXPECT_NE(trace.find(R"("event":"level_built","level":3,)"), std::string::npos) << trace;
    EXPECT_EQ(trace, BombtagRun::Slurp(Path("told/trace.jsonl")));

    // pointed at a data folder on purpose, the replay plays there and books its start in it
    BombtagRun there = Headless("there", {"--input", replay, "--trace", Path("there/trace.jsonl")});
    ASSERT_EQ(there.exitCode, 0) << there.err;
    EXPECT_EQ(BombtagRun::Slurp(Path("there/trace.jsonl")), trace);
    EXPECT_TRUE(std::filesystem::exists(Path("there/data/prefs.sqlite")));
}

TEST_F(Trace, AReplayOfAnotherBuildOrAgainstTheCommandLineIsRefusedAndNothingPlays) {
    const std::string ours = BuildIdOfGame();
    // Shared by the scripts below, so that the foreign one differs from the good one only in its
    // build id and the unknown look only by the added field.
    const std::string fields = R"("seed":7,"level":2,"screen":[540,960],"safe_area":[0,44,0,34])";
    const std::string replay = Script("replay.jsonl", FirstLine(fields) + matchScript);
    const std::string foreign =
        Script("foreign.jsonl", "{\"replay\":1,\"build\":\"0123456789ab\"," + fields + "}\n" + matchScript);
    const std::string unknownLook =
        Script("unknown-look.jsonl", FirstLine(fields + R"(,"look":"tophat")") + matchScript);
    // One refused start. `code` is 1 when this build cannot play the replay and 2 when an option
    // disagrees with it. `says` is searched for in the error output, so it may be just the
    // beginning of the message.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    // The contradictions are kept small: the window is one pixel too high (961 against 960) and
    // the safe area differs only in its last number (0 against 34), so a comparison of just some
    // of the numbers would let them through.
    const Case cases[] = {
        {{"--input", unknownLook},
         1,
         unknownLook +
             ": the player wears the look \"tophat\" in this replay, and this build has no such look"},
        {{"--input", foreign},
         1,
         foreign + ": recorded with build 0123456789ab, this is build " + ours + "; a replay plays the same"},
        {{"--input", replay, "--seed", "8"},
         2,
         "--seed 8 contradicts the replay " + replay + ", which was recorded with seed 7"},
        {{"--input", replay, "--level", "4"}, 2, "--level 4 contradicts the replay"},
        {{"--input", replay, "--window", "540x961"}, 2, "--window 540x961 contradicts the replay"},
        {{"--input", replay, "--safe-area", "0,44,0,0"}, 2, "--safe-area 0,44,0,0 contradicts the replay"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // A folder per case, so the trace looked at below cannot come from an earlier case.
        const std::string name = "run" + std::to_string(n++);
        std::vector<std::string> args = c.args;
        // The --until bounds a run that is wrongly let through: it ends after 2 s and leaves a
        // trace for the check below to find.
        args.insert(args.end(), {"--trace", Path(name + "/trace.jsonl"), "--until", "2"});
        BombtagRun run = Headless(name, args);
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_NE(run.err.find("bombtag: " + c.says), std::string::npos) << run.err;
        // Passes both when the trace file was not created and when it was created but left empty.
        EXPECT_EQ(BombtagRun::Slurp(Path(name + "/trace.jsonl")), "") << "nothing played";
    }
    // agreeing options are no contradiction
    BombtagRun agreeing = Headless("agreeing", {"--input", replay, "--seed", "7", "--level", "2", "--window",
                                                "540x960", "--safe-area", "0,44,0,34", "--until", "2"});
    EXPECT_EQ(agreeing.exitCode, 0) << agreeing.err;
    // a look the player bought plays too: the replay starts them in it
    const std::string dressed =
        Script("dressed.jsonl", FirstLine(fields + R"(,"look":"wizard")") + matchScript);
    BombtagRun inWizard = Headless("dressed", {"--input", dressed, "--until", "2"});
    EXPECT_EQ(inWizard.exitCode, 0) << inWizard.err;
}

TEST_F(Trace, TheOpeningFollowsTheTouchesOnLevel1) {
    // Eight seconds take in the early touch, the start of the match, the hand-out and the release.
    std::vector<TraceLine> lines = Replay("opening", Script("script.jsonl", openingScript), "8");
    ASSERT_FALSE(lines.empty());

    // Level 1 is built in the first frame; the menu settles after the early touch and before the late one.
    EXPECT_EQ(lines.front().raw, R"({"t":0.0167,"frame":1,"event":"level_built","level":1,"real_level":1})");
    auto menus = Named(lines, "ui_state");
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.front()->Text("value"), "MainMenu");
    // Between the release of the early touch at 0.35 s and the press at 1.0 s; outside that span
    // the script would not test what it is meant to.
    EXPECT_GT(menus.front()->t(), 0.35);
    EXPECT_LT(menus.front()->t(), 1.0);

    // The touch at 0.3 s starts nothing; the one at 1.0 s starts the match in its own frame.
    auto states = Named(lines, "scene_state");
    ASSERT_FALSE(states.empty());
    const TraceLine& started = *states.front();
    EXPECT_EQ(started.Text("value"), "InGame");
    // The press at 1.0 s falls on frame 1.0 * 60 = 60. Its release at 1.05 s would be frame 63, so
    // the match starts on the press. As this is the first scene_state of the trace, the early
    // touch changed no state.
    EXPECT_EQ(started.frame(), 60);
    auto levelStarts = Named(lines, "analytics");
    ASSERT_FALSE(levelStarts.empty());
    EXPECT_EQ(levelStarts.front()->Text("name"), "level_started");
    // Text gives an empty string for a number, so this also checks that the analytics event writes
    // its level as a string.
    EXPECT_EQ(levelStarts.front()->Text("level"), "1");
    EXPECT_EQ(levelStarts.front()->frame(), 60);

    // The hand-out: the first hop on the player, a beep per hop, the count 3, 2, 1, then one release.
    auto hops = Named(lines, "hop");
    // Stops the test here if hops are missing, because front() and back() are used further down.
    ASSERT_GE(hops.size(), 3u);
    EXPECT_EQ(hops.front()->Text("target"), "RagdollDummy");
    EXPECT_EQ(hops.front()->frame(), 60);
    std::set<std::string> targets;
    for (const TraceLine* hop : hops)
        targets.insert(hop->Text("target"));
    // Comparing whole sets checks both directions: each of the three was hopped on at least once,
    // and nobody else was.
    EXPECT_EQ(targets, (std::set<std::string>{"RagdollDummy", "Bot1", "Bot2"}));
    std::vector<std::string> count;
    // Only the first three texts are the countdown; ones that pop up later in the run are passed
    // over.
    for (const TraceLine* pop : Named(lines, "pop_text")) {
        if (count.size() < 3) {
            count.push_back(pop->Text("text"));
            // Compares the raw line from its text field to the end, which fixes the order and
            // spelling of the fields as well as their values.
            EXPECT_EQ(pop->raw.substr(pop->raw.find(",\"text\"")),
                      ",\"text\":\"" + count.back() + "\",\"color\":\"#FFFFFF\",\"repeat\":true}");
        }
    }
    EXPECT_EQ(count, (std::vector<std::string>{"3", "2", "1"}));
    auto releases = Named(lines, "release");
    // Exactly one, and asserted because the frame of this release is the reference for the checks
    // below.
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_GT(releases.front()->frame(), hops.back()->frame()) << "no hop once the bomb is live";

    int beeps = 0;
    bool liveBeep = false;
    // Beep and BeepT are told apart by their whole names. Beeps are counted over the full run, so
    // one without a hop would show up as a difference.
    for (const TraceLine* sfx : Named(lines, "sfx")) {
        if (sfx->Text("name") == "Beep")
            ++beeps;
        // A BeepT counts only in the release's own frame, and the raw text fixes the pitch as the
        // line's last field, written 1.5.
        if (sfx->Text("name") == "BeepT" && sfx->frame() == releases.front()->frame())
            liveBeep = sfx->raw.find(",\"pitch\":1.5}") != std::string::npos;
    }
    EXPECT_EQ(beeps, static_cast<int>(hops.size()));
    EXPECT_TRUE(liveBeep) << "the release sounds BeepT at pitch 1.5";
    EXPECT_LE(lines.back().t(), 8.0);
}

TEST_F(Trace, TheSameSeedAndInputGiveTheSameTraceByteForByte) {
    const std::string script = Script("match.jsonl", matchScript);
    std::vector<TraceLine> first = Replay("first", script, "20");
    // The lines are not needed; the call is made for the file it leaves and for the checks Replay
    // does itself.
    Replay("second", script, "20");
    const std::string firstText = BombtagRun::Slurp(Path("first/trace.jsonl"));
    // The files are compared as text, so a difference in number format or field order counts too,
    // which parsed values could hide.
    EXPECT_EQ(firstText, BombtagRun::Slurp(Path("second/trace.jsonl")));

    // The run went past the opening: the key reached the game at 6 s, the bomb went off.
    auto pops = Named(first, "pop_text");
    // The G key is scripted at 6.0 s, which is frame 6.0 * 60 = 360; the text is matched by its
    // beginning only.
    EXPECT_TRUE(std::any_of(pops.begin(), pops.end(), [](const TraceLine* pop) {
        return pop->frame() == 360 && pop->Text("text").rfind("asd", 0) == 0;
    }));
    EXPECT_FALSE(Named(first, "explode").empty());

    // A different seed hands the bomb out differently: the seed is what the sameness rests on.
    BombtagRun other = Headless(
        "other", {"--seed", "8", "--input", script, "--until", "20", "--trace", Path("other/trace.jsonl")});
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_NE(firstText, BombtagRun::Slurp(Path("other/trace.jsonl")));
}

TEST_F(Trace, UntilEndsTheRunInTheFrameThatReachesIt) {
    const std::string script = Script("match.jsonl", matchScript);
    std::vector<TraceLine> whole = Replay("whole", script, "12");
    auto carriers = Named(whole, "carrier");
    ASSERT_FALSE(carriers.empty());
    // The end is a frame known to hold an event. Stopping one frame too soon would lose that line,
    // so the comparison below would notice.
    const long end = carriers.front()->frame();
    ASSERT_LT(end, whole.back().frame()) << "the whole run must go on after the chosen frame";

    char until[32];
    // Six decimals do not hit a frame's time exactly: frame 400 would give 6.666667, slightly more
    // than 400 / 60. The run must still end in that frame and not in the one after.
    std::snprintf(until, sizeof until, "%.6f", static_cast<double>(end) / 60.0);
    std::vector<TraceLine> cut = Replay("cut", script, until);
    std::vector<std::string> expected;
    for (const TraceLine& line : whole) {
        // The frame that reaches the limit is still played in full, so its own lines belong to the
        // expected ones.
        if (line.frame() <= end)
            expected.push_back(line.raw);
    }
    std::vector<std::string> got;
    for (const TraceLine& line : cut)
        got.push_back(line.raw);
    EXPECT_EQ(got, expected) << "--until " << until;
}

TEST_F(Trace, AMalformedScriptLineIsNamedAndTheRunEndsWithCode1) {
    const std::string script = Script("bad.jsonl",
                                      "{\"t\":0.3,\"pointer\":\"down\",\"x\":270,\"y\":480}\n"
                                      "{\"t\":0.4,\"pointer\":\"drag\",\"x\":270,\"y\":480}\n");
    BombtagRun run = Headless("bad", {"--input", script, "--until", "2"});
    EXPECT_EQ(run.exitCode, 1);
    // The path has to appear as it was given to --input; the reason after the line number is left
    // open.
    EXPECT_NE(run.err.find("bombtag: " + script + ":2: "), std::string::npos) << run.err;

    BombtagRun missing = Headless("missing", {"--input", Path("absent.jsonl"), "--until", "2"});
    EXPECT_EQ(missing.exitCode, 1);
    // With no file there is no line to name, so only the path is looked for.
    EXPECT_NE(missing.err.find(Path("absent.jsonl")), std::string::npos) << missing.err;
}

// Escape in a script quits, as the keyboard's does: the run ends in the frame the key comes in, exactly
// where --until that time would have ended it. F11 has no window to put in full screen and changes nothing.
TEST_F(Trace, AScriptedEscapeEndsTheRunAndAScriptedF11ChangesNothingHeadless) {
    const std::string plain = Script("plain.jsonl", matchScript);
    const std::string escape = Script("escape.jsonl", matchScript + "{\"t\":8.0,\"key\":\"Escape\"}\n");
    // The F11 line goes between the opening and the rest, at 4.0 s. Cutting the opening off
    // matchScript keeps the touches from being repeated and the times in rising order.
    const std::string f11 = Script("f11.jsonl", std::string(openingScript) + "{\"t\":4.0,\"key\":\"F11\"}\n" +
                                                    matchScript.substr(std::string(openingScript).size()));
    // The limit of 20 s lies far behind the key at 8.0 s, so a trace that stops at 8 s can only
    // have been ended by Escape.
    Replay("escape", escape, "20");
    Replay("until", plain, "8");
    EXPECT_EQ(BombtagRun::Slurp(Path("escape/trace.jsonl")), BombtagRun::Slurp(Path("until/trace.jsonl")));

    // Running on to 12 s leaves eight seconds after the F11 for a side effect to show in the
    // trace.
    Replay("f11", f11, "12");
    Replay("plain", plain, "12");
    EXPECT_EQ(BombtagRun::Slurp(Path("f11/trace.jsonl")), BombtagRun::Slurp(Path("plain/trace.jsonl")));
}

TEST_F(Trace, EveryEventCarriesExactlyItsFields) {
    // Autoplayed matches from level 7 (built from template 2), enough of them for a win and a loss.
    BombtagRun run = Headless("auto", {"--autoplay", "--matches", "6", "--seed", "2", "--level", "7",
                                       "--trace", Path("auto/trace.jsonl")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<TraceLine> lines;
    ASSERT_NO_THROW(lines = TraceReader::Read(Path("auto/trace.jsonl")));
    ExpectStamped(lines);

    using Fields = std::vector<std::pair<std::string, Kind>>;
    // The fields that follow the stamp, in order and with their kinds. The two analytics events
    // share one event name but not their fields, so they are keyed by their own name as well. A
    // new event, or a new field of an old one, has to be entered here or the test fails.
    const std::map<std::string, Fields> schema = {
        {"scene_state", {{"value", Kind::String}}},
        {"ui_state", {{"value", Kind::String}}},
        {"level_built", {{"level", Kind::Number}, {"real_level", Kind::Number}}},
        {"sfx", {{"name", Kind::String}, {"pitch", Kind::Number}}},
        {"pop_text", {{"text", Kind::String}, {"color", Kind::String}, {"repeat", Kind::Bool}}},
        {"hop", {{"target", Kind::String}}},
        {"release", {}},
        {"carrier", {{"who", Kind::String}, {"by", Kind::String}}},
        {"explode", {{"victims", Kind::List}}},
        {"kill", {{"who", Kind::String}}},
        {"die", {}},
        {"win", {}},
        {"coin", {{"who", Kind::String}}},
        {"result_offer", {{"screen", Kind::String}, {"buttons", Kind::Records}}},
        {"analytics/level_started", {{"name", Kind::String}, {"level", Kind::String}}},
        {"analytics/level_finished",
         {{"name", Kind::String},
          {"completed", Kind::Bool},
          {"score", Kind::Number},
          {"level", Kind::String}}},
    };
    // Values allowed in the trace. Unlike the kinds in the schema, these do not all have to occur.
    const std::set<std::string> sceneStates = {"MainMenu", "InGame", "DeadStage", "WinStage"};
    const std::set<std::string> uiStates = {"Preload", "MainMenu", "InGame", "FailLevel", "SuccessLevel"};
    const std::set<std::string> characters = {"RagdollDummy", "Bot1", "Bot2", "Bot3",
                                              "Bot4",         "Bot5", "Bot6", "Bot7"};
    static const std::regex color("#[0-9A-Fa-f]{6}");

    std::set<std::string> seen;
    // Carries the level of the latest level_built to the analytics lines after it, since several
    // matches share this trace.
    int builtLevel = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TraceLine& line = lines[i];
        SCOPED_TRACE(line.raw);
        std::string kind = line.event();
        if (kind == "analytics")
            kind += "/" + line.Text("name");
        seen.insert(kind);
        auto entry = schema.find(kind);
        // Asserted because `entry` is dereferenced from here on.
        ASSERT_NE(entry, schema.end()) << "an event outside the list";
        // The 3 are t, frame and event. An sfx line, with a name and a pitch, must have 5 fields.
        // The count is asserted so that the indexing below stays inside the list.
        ASSERT_EQ(line.fields.size(), entry->second.size() + 3);
        for (std::size_t f = 0; f < entry->second.size(); ++f) {
            EXPECT_EQ(line.fields[f + 3].first, entry->second[f].first);
            EXPECT_EQ(line.fields[f + 3].second.kind, entry->second[f].second);
        }

        if (kind == "scene_state") {
            EXPECT_EQ(sceneStates.count(line.Text("value")), 1u);
        } else if (kind == "ui_state") {
            EXPECT_EQ(uiStates.count(line.Text("value")), 1u);
        } else if (kind == "level_built") {
            builtLevel = static_cast<int>(line.Find("level")->number);
            // builtLevel was cut to an int, so a level such as 7.5 would differ from it.
            EXPECT_EQ(line.Find("level")->number, builtLevel) << "a whole number";
            // Levels go round five templates: level 5 gives (5 - 1) % 5 + 1 = 5, level 6 gives 1
            // again and level 7 gives 2.
            EXPECT_EQ(line.Find("real_level")->number, (builtLevel - 1) % 5 + 1);
        } else if (kind.rfind("analytics/", 0) == 0) {
            EXPECT_EQ(line.Text("level"), std::to_string(builtLevel))
                << "the level of the match being played";
        } else if (kind == "pop_text") {
            EXPECT_TRUE(std::regex_match(line.Text("color"), color));
        } else if (kind == "result_offer") {
            EXPECT_TRUE(line.Text("screen") == "SuccessLevel" || line.Text("screen") == "FailLevel");
            // Only scene_state and ui_state have a value field, and no scene state is called
            // SuccessLevel or FailLevel. So the line just before must be the ui_state that brought
            // up this very screen.
            EXPECT_EQ(line.Text("screen"), lines[i - 1].Text("value")) << "armed as the screen settles";
            const auto& buttons = line.Find("buttons")->records;
            ASSERT_EQ(buttons.size(), 2u);
            for (std::size_t b = 0; b < buttons.size(); ++b) {
                ASSERT_EQ(buttons[b].size(), 2u);
                EXPECT_EQ(buttons[b][0].first, "button");
                EXPECT_EQ(buttons[b][0].second, b == 0 ? "ButtonRewarded" : "ButtonNormal");
                EXPECT_EQ(buttons[b][1].first, "coins");
                // The reader keeps a record's numbers as written, so the pattern turns down 12.0
                // and -3, which a converted number might not show.
                EXPECT_TRUE(std::regex_match(buttons[b][1].second, std::regex("[0-9]+"))) << "whole coins";
            }
        } else if (kind == "carrier") {
            EXPECT_TRUE(line.Text("by") == "pickup" || line.Text("by") == "pass");
        }
        // Covers the hop, carrier, kill and coin events through the two keys they use for a
        // character.
        for (const char* key : {"target", "who"}) {
            if (line.Find(key)) {
                EXPECT_EQ(characters.count(line.Text(key)), 1u) << "characters go by the level's names";
            }
        }
        if (kind == "explode") {
            // Then each victim is killed once, in the order listed, in the same frame.
            std::vector<std::string> killed;
            // Collects kills up to the first line of another frame, skipping other events in
            // between. A kill that comes a frame late is therefore missing from the list.
            for (std::size_t k = i + 1; k < lines.size() && lines[k].frame() == line.frame(); ++k) {
                if (lines[k].event() == "kill")
                    killed.push_back(lines[k].Text("who"));
            }
            // Compares order and number together; an explosion without victims must have no kill
            // after it in its frame.
            EXPECT_EQ(killed, line.Find("victims")->list);
            for (const std::string& victim : killed)
                EXPECT_EQ(characters.count(victim), 1u);
        }
    }
    EXPECT_NE(lines.front().raw.find(R"("event":"level_built","level":7,"real_level":2})"),
              std::string::npos);
    // A kind that did not occur was not checked above, so the test insists on having seen them
    // all. What six matches on seed 2 show depends on the game's rules, so a change to those may
    // call for a different seed or more matches.
    for (const auto& [kind, fields] : schema)
        EXPECT_EQ(seen.count(kind), 1u) << kind << " never came up: pick a seed that shows every event";
}

namespace {
// Runs in a window: registered under a virtual display, skipped where there is none.
class TraceWindow : public Trace {
protected:
    // A skip in SetUp keeps gtest from running the test body, so no game is started.
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display to open a window on";
    }
};
}  // namespace

TEST_F(TraceWindow, AWindowRunRecordsInputThatReplaysHeadlessToTheSameTrace) {
    const std::string script = Script("match.jsonl", matchScript);
    // Made by hand because Headless, which does it elsewhere, would also pass --headless.
    std::filesystem::create_directories(Path("window"));
    BombtagRun window =
        BombtagRun::Start({"--seed", "7", "--input", script, "--record", Path("recorded.jsonl"), "--until",
                           "6", "--trace", Path("window/trace.jsonl"), "--data-dir", Path("window/data")},
                          Path("window"));
    ASSERT_EQ(window.exitCode, 0) << window.err;
    const std::string recorded = BombtagRun::Slurp(Path("recorded.jsonl"));
    // The script's 1.0 and 270 come back as 1.0000 and 270.00: same values, in the recording's own
    // fixed format.
    EXPECT_NE(recorded.find(R"({"t":1.0000,"pointer":"down","x":270.00,"y":480.00})"), std::string::npos)
        << recorded;

    // Replay passes --seed 7, the seed of the window run, so it agrees with the recording, and the
    // same --until as the window run had.
    std::vector<TraceLine> replayed = Replay("replayed", Path("recorded.jsonl"), "6");
    // Makes sure the compared part reaches the live bomb and is not just the menu.
    ASSERT_FALSE(Named(replayed, "release").empty());
    EXPECT_EQ(BombtagRun::Slurp(Path("replayed/trace.jsonl")), BombtagRun::Slurp(Path("window/trace.jsonl")));
}

// A recording starts with what its match started from and ends where the run ended, so it replays with
// nothing but itself, the column a landscape window keeps included.
TEST_F(TraceWindow, ARecordingReplaysWithNothingButItself) {
    // The replays below get no --data-dir, so the default folder is moved into the test's own.
    DefaultDataHome();
    const std::string script = Script("match.jsonl", matchScript);
    struct Case {
        const char* window;
        const char* screen;
    };
    // The first window is already 9:16, as 960 * 9 / 16 = 540, and is kept whole. The second is
    // wider than that, so only a column is kept: 720 * 9 / 16 = 405, at the full height.
    for (const Case& c : {Case{"540x960", "[540,960]"}, Case{"1280x720", "[405,720]"}}) {
        SCOPED_TRACE(c.window);
        const std::string name = std::string("window") + c.window;
        std::filesystem::create_directories(Path(name));
        BombtagRun window = BombtagRun::Start(
            {"--seed", "5", "--level", "2", "--window", c.window, "--safe-area", "0,30,0,20", "--input",
             script, "--record", Path(name + "/recorded.jsonl"), "--until", "7", "--trace",
             Path(name + "/trace.jsonl"), "--data-dir", Path(name + "/data")},
            Path(name));
        ASSERT_EQ(window.exitCode, 0) << window.err;
        const std::string recorded = BombtagRun::Slurp(Path(name + "/recorded.jsonl"));
        // The match began on a new data folder, hence 0 coins and the classic look. The line must
        // stand at the very start of the recording and match to the last character.
        EXPECT_EQ(recorded.rfind(FirstLine(std::string(R"("seed":5,"level":2,"coins":0,"screen":)") +
                                           c.screen + R"(,"safe_area":[0,30,0,20],"look":"classic")"),
                                 0),
                  0u)
            << recorded;
        // The end is written as a line of its own with the time given by --until, which is what
        // lets the replays below stop without that option.
        EXPECT_NE(recorded.find("{\"t\":7.0000,\"end\":true}\n"), std::string::npos) << recorded;

        // headless, and in a window of the replay's own screen
        for (bool headless : {true, false}) {
            // Separate names, so the second replay is not judged by the first one's trace.
            const std::string replayed = name + (headless ? "/headless.jsonl" : "/windowed.jsonl");
            // Seed, level, window size and safe area are left out on purpose: they have to come
            // from the recording.
            std::vector<std::string> args = {"--input", Path(name + "/recorded.jsonl"), "--trace",
                                             Path(replayed)};
            if (headless)
                args.insert(args.begin(), "--headless");
            BombtagRun replay = BombtagRun::Start(args, Path(name));
            ASSERT_EQ(replay.exitCode, 0) << replay.err;
            EXPECT_EQ(BombtagRun::Slurp(Path(replayed)), BombtagRun::Slurp(Path(name + "/trace.jsonl")))
                << replayed;
        }
    }
}

TEST_F(TraceWindow, AScriptedEscapeEndsAWindowRunWhereItComesIn) {
    const std::string escape = Script("escape.jsonl", matchScript + "{\"t\":8.0,\"key\":\"Escape\"}\n");
    std::filesystem::create_directories(Path("window"));
    // Here too --until lies well past the key, so it cannot be what ends the run at 8 s.
    BombtagRun window = BombtagRun::Start({"--seed", "7", "--input", escape, "--until", "20", "--trace",
                                           Path("window/trace.jsonl"), "--data-dir", Path("window/data")},
                                          Path("window"));
    ASSERT_EQ(window.exitCode, 0) << window.err;
    // The same script and seed without a window serve as the yardstick; equal traces mean both
    // ended in the same frame with the same events.
    Replay("headless", escape, "20");
    EXPECT_EQ(BombtagRun::Slurp(Path("window/trace.jsonl")), BombtagRun::Slurp(Path("headless/trace.jsonl")));
}
