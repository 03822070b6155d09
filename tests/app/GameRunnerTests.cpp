// The game runner over a host of the test's own: memory stores, the trace and report in strings, notices
// kept, frames stepped headless.
#include "app/runner/GameRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/analytics/MemoryAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {
using testing::HasSubstr;

// Keeps what the runner sends out so that a test can read it afterwards. The engine is held by
// reference and must outlive the host.
class TestHost final : public Host {
public:
    explicit TestHost(Engine& engine) : _engine(engine) { engine.display.SetDeviceSize(540, 960); }

    // The caller takes ownership, and the raw pointer kept here is good only while that owner
    // keeps the store alive.
    std::unique_ptr<PrefsStore> OpenPrefs() override {
        auto store = std::make_unique<MemoryPrefsStore>();
        prefs = store.get();
        return store;
    }
    std::unique_ptr<Analytics> OpenAnalytics() override {
        auto sink = std::make_unique<MemoryAnalytics>();
        analytics = sink.get();
        return sink;
    }
    std::ostream* trace() override { return &traced; }
    std::ostream& report() override { return reported; }
    void Notice(const std::string& text) override { notices.push_back(text); }
    void Fail(const std::exception& error) override { notices.push_back(error.what()); }
    void OpenWindow() override {}
    bool windowed() const override { return false; }
    // Blocks until the run is over, then calls ended once. Since over is asked before each step, a
    // run that is already over steps no frame. There is no frame cap here, so over has to turn
    // true or the test hangs.
    void Run(std::function<bool()> over, float fixedDelta, std::function<void()> ended) override {
        fixed = fixedDelta;
        while (!over())
            _engine.Step(fixedDelta);
        ended();
    }
    void SaveScreenshot(const std::filesystem::path& file) const override {
        throw std::runtime_error(file.string() + ": no picture");
    }

    MemoryPrefsStore* prefs = nullptr;  // owned by the game
    // Read after Start has returned and its local runner is gone, so the sink's owner has to
    // outlive the runner.
    MemoryAnalytics* analytics = nullptr;
    std::ostringstream traced;
    std::ostringstream reported;
    std::vector<std::string> notices;
    // Stays 0 until Run is called, so a value above 0 shows both that Run was reached and that it
    // got a real step.
    float fixed = 0.0f;

private:
    Engine& _engine;
};

struct Hosted {
    // Declared before the host, whose constructor takes the engine and sets its display size at
    // once.
    Engine engine{BOMBTAG_TEST_ASSETS};
    TestHost host{engine};
    // Starts at a value no test expects, so an end callback that never came can't pass for code 0
    // or 1.
    int code = -1;
    explicit Hosted(std::uint64_t seed) { engine.random.Seed(seed); }
    // The runner is a local and dies on return, so the whole run has to finish inside this call;
    // the blocking loop in TestHost::Run allows that.
    void Start(const RunOptions& options) {
        GameRunner runner(engine, host, options);
        runner.Start([this](int ended) { code = ended; });
    }
    int Count(const std::string& text, const std::string& what) const {
        int found = 0;
        // The search resumes one character past the last hit, so overlapping hits count too: "aa"
        // is found twice in "aaa".
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++found;
        return found;
    }
};

TEST(GameRunner, AnAutopilotRunEndsOnceEveryMatchItPrintedIsBooked) {
    Hosted run(3);
    RunOptions options;
    options.autoplay = true;
    options.matches = 2;
    options.level = 2;
    run.Start(options);
    EXPECT_EQ(run.code, 0);
    EXPECT_GT(run.host.fixed, 0.0f) << "the autopilot steps whole frames";
    const std::string report = run.host.reported.str();
    // The trailing space keeps the summary's "matches" out of the count, leaving only the lines of
    // the two matches.
    EXPECT_EQ(run.Count(report, "match "), 2) << report;
    EXPECT_THAT(report, HasSubstr("match 1 level 2:"));
    EXPECT_THAT(report, HasSubstr("{\"matches\":2,"));
    int finished = 0;
    for (const AnalyticsEvent& event : run.host.analytics->events())
        finished += event.kind == AnalyticsEvent::Kind::LevelFinished;
    EXPECT_EQ(finished, 2) << "the store and analytics booked what was printed";
    EXPECT_EQ(run.Count(run.host.traced.str(), "\"name\":\"level_finished\""), 2);
    EXPECT_TRUE(run.host.notices.empty());
}

TEST(GameRunner, AScriptThatDoesNotLoadStopsTheRunOrIsLeftOutWithANotice) {
    TempFolder temp;
    std::filesystem::path bad = temp.path() / "bad.jsonl";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the runner opens the file.
    std::ofstream(bad) << "not a script\n";
    {
        // A script that isn't marked optional lets the load error out of Start. The scope gives
        // this run its own engine, apart from the second one.
        Hosted run(1);
        RunOptions options;
        options.inputFile = bad.string();
        options.frames = 5;
        EXPECT_THROW(run.Start(options), InputScript::Error);
    }
    Hosted run(1);
    RunOptions options;
    options.inputFile = bad.string();
    options.inputName = "https://example.org/match.jsonl";
    options.inputOptional = true;
    options.autoplay = true;
    // Too few frames for a match to finish, hence the zero matches in the summary expected below.
    options.frames = 5;
    run.Start(options);
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.host.notices.size(), 1u);
    // named as the player knows it, not by the host's copy
    EXPECT_THAT(run.host.notices[0], HasSubstr("input=https://example.org/match.jsonl is left out: "
                                               "https://example.org/match.jsonl:1"));
    EXPECT_THAT(run.host.reported.str(), HasSubstr("{\"matches\":0,")) << "the autopilot played instead";
}

TEST(GameRunner, AMatchThatNeverEndsStopsTheRunAsAFault) {
    // The player's script never touches the screen, so the first match never starts, let alone ends.
    TempFolder temp;
    std::filesystem::path idle = temp.path() / "idle.jsonl";
    // The only event is set for 900, past the 600 s limit, so the run is stopped before the script
    // gets to it.
    std::ofstream(idle) << "{\"t\":900,\"pointer\":\"down\",\"x\":270,\"y\":480}\n";
    Hosted run(1);
    RunOptions options;
    options.autoplay = true;
    options.inputFile = idle.string();
    run.Start(options);
    EXPECT_EQ(run.code, 1);
    // Matches the whole list, so a second notice would fail the test as well.
    EXPECT_THAT(run.host.notices, testing::ElementsAre("match 1 did not end within 600 s of game time"));
    // Time moves in whole frames and may pass the limit by part of one; the extra second leaves
    // room for that.
    EXPECT_LT(run.engine.clock.time, 601.0);
    EXPECT_EQ(run.host.reported.str(), "") << "a stalled run prints no summary";
}

TEST(GameRunner, AHeadlessRunWithNothingToPlayStepsOneFrame) {
    Hosted run(1);
    run.Start(RunOptions{});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.engine.clock.frameCount, 1);
    EXPECT_EQ(run.host.reported.str(), "") << "no report without the autopilot";
}

}  // namespace
