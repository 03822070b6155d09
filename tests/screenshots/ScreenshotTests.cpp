// Runs the built game in a window under Xvfb and checks the frames it writes: the main menu, a match in
// play with the bomb live, the success screen and the fail screen. The result screens come from matches
// the autopilot plays; which seeds win and lose, and when their screens settle, is read from headless
// runs of the same build first, so the shots follow the game as it plays today.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/FrameImage.h"

namespace fs = std::filesystem;

namespace {
const fs::path output = BOMBTAG_SCREENSHOTS;
const fs::path work = output / "work";
const std::string game = BOMBTAG_EXE;
const std::string xvfbRun = XVFB_RUN;

// Headless search: seeds tried together, and how far a seed's first match may run.
constexpr int searchBatch = 6;
constexpr int searchSeeds = 60;
constexpr double searchUntil = 45.0;
// A result screen settles when its buttons are armed; its plain button has grown in 1.5 s later, just
// before the autopilot taps.
constexpr double resultShownFor = 1.5;

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Runs a shell command with its output in `log`; the command's exit code.
int RunLogged(const std::string& command, const fs::path& log) {
    int status = std::system((command + " >" + Quoted(log) + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string Tail(const fs::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

struct TraceEvent {
    double t = 0.0;
    std::string event;
    std::string value;  // the "value" field, for state changes
};

std::string TextField(const std::string& line, const std::string& key) {
    std::string marker = "\"" + key + "\":\"";
    std::size_t start = line.find(marker);
    if (start == std::string::npos)
        return "";
    start += marker.size();
    return line.substr(start, line.find('"', start) - start);
}

std::vector<TraceEvent> ReadTrace(const fs::path& file) {
    std::vector<TraceEvent> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::size_t t = line.find("\"t\":");
        if (t == std::string::npos)
            continue;
        events.push_back({std::stod(line.substr(t + 4)), TextField(line, "event"), TextField(line, "value")});
    }
    return events;
}

// When the interface first settled in `state`, or a negative time.
double FirstSettled(const std::vector<TraceEvent>& trace, const std::string& state) {
    for (const TraceEvent& e : trace) {
        if (e.event == "ui_state" && e.value == state)
            return e.t;
    }
    return -1.0;
}

// The interface state that had settled at time `t`.
std::string StateAt(const std::vector<TraceEvent>& trace, double t) {
    std::string state = "Preload";
    for (const TraceEvent& e : trace) {
        if (e.event == "ui_state" && e.t <= t + 1e-6)
            state = e.value;
    }
    return state;
}

bool HasEvent(const std::vector<TraceEvent>& trace, const std::string& name, double before) {
    for (const TraceEvent& e : trace) {
        if (e.event == name && e.t <= before + 1e-6)
            return true;
    }
    return false;
}

struct Shot {
    std::string name;
    std::string arguments;
    double at = 0.0;
    int exitCode = -1;
    fs::path png() const { return output / (name + ".png"); }
    fs::path trace() const { return work / (name + ".jsonl"); }
    fs::path log() const { return work / (name + ".log"); }
};

// An autoplayed match that reached a result screen: its seed and when the screen settled.
struct Outcome {
    std::uint64_t seed = 0;
    double settled = -1.0;
};

struct Search {
    Outcome win;
    Outcome loss;
};

// Plays the first match of seeds headless, a batch at a time, until one is won and one is lost; of each
// kind the one whose screen settles first is kept.
Search FindOutcomes() {
    Search found;
    for (int first = 1; first <= searchSeeds && (found.win.settled < 0 || found.loss.settled < 0);
         first += searchBatch) {
        std::vector<std::future<void>> runs;
        for (int seed = first; seed < first + searchBatch; ++seed) {
            runs.push_back(std::async(std::launch::async, [seed] {
                std::string tag = "search-" + std::to_string(seed);
                fs::remove_all(work / tag);
                RunLogged(Quoted(game) + " --headless --autoplay --matches 2 --until " +
                              std::to_string(searchUntil) + " --seed " + std::to_string(seed) +
                              " --data-dir " + Quoted(work / tag) + " --trace " +
                              Quoted(work / (tag + ".jsonl")),
                          work / (tag + ".log"));
            }));
        }
        for (auto& run : runs)
            run.get();
        for (int seed = first; seed < first + searchBatch; ++seed) {
            auto trace = ReadTrace(work / ("search-" + std::to_string(seed) + ".jsonl"));
            double won = FirstSettled(trace, "SuccessLevel");
            double lost = FirstSettled(trace, "FailLevel");
            // only the first match counts: a later one starts from another level
            if (won >= 0 && (lost < 0 || won < lost) && (found.win.settled < 0 || won < found.win.settled))
                found.win = {static_cast<std::uint64_t>(seed), won};
            if (lost >= 0 && (won < 0 || lost < won) && (found.loss.settled < 0 || lost < found.loss.settled))
                found.loss = {static_cast<std::uint64_t>(seed), lost};
        }
    }
    return found;
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// Standard deviation of the pixels' brightness, 0 to 255.
double BrightnessSpread(const FrameImage& image) {
    std::vector<double> brightness;
    brightness.reserve(image.pixels.size() / 4);
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        brightness.push_back(0.299 * image.pixels[i] + 0.587 * image.pixels[i + 1] +
                             0.114 * image.pixels[i + 2]);
    double mean = Mean(brightness);
    double sum = 0.0;
    for (double b : brightness)
        sum += (b - mean) * (b - mean);
    return std::sqrt(sum / static_cast<double>(brightness.size()));
}

// The share of pixels where some channel differs by more than a tenth of its range.
double ChangedShare(const FrameImage& a, const FrameImage& b) {
    if (a.width != b.width || a.height != b.height)
        return 1.0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > 25) {
                ++changed;
                break;
            }
        }
    }
    return static_cast<double>(changed) / static_cast<double>(a.pixels.size() / 4);
}

class Screenshots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (xvfbRun.empty() || !fs::exists(xvfbRun))
            return;
        fs::create_directories(work);
        search = FindOutcomes();

        // The player's one touch: it starts the match on the settled menu, then leaves the player be.
        fs::path tap = work / "tap.jsonl";
        std::ofstream(tap)
            << "{\"t\":0.8,\"pointer\":\"down\",\"x\":270,\"y\":480}\n{\"t\":0.9,\"pointer\":\"up\"}\n";
        shots["menu"] = {"menu", "--seed 1", 1.5};
        shots["play"] = {"play", "--seed 1 --input " + Quoted(tap), 6.0};
        if (search.win.settled >= 0)
            shots["success"] = {"success", "--autoplay --matches 2 --seed " + std::to_string(search.win.seed),
                                search.win.settled + resultShownFor};
        if (search.loss.settled >= 0)
            shots["fail"] = {"fail", "--autoplay --matches 2 --seed " + std::to_string(search.loss.seed),
                             search.loss.settled + resultShownFor};

        std::vector<std::future<void>> runs;
        for (auto& [name, shot] : shots) {
            fs::remove(shot.png());
            fs::remove_all(work / (name + "-data"));
            std::string command = Quoted(xvfbRun) + " -a -s '-screen 0 1280x1024x24' " + Quoted(game) + " " +
                                  shot.arguments + " --data-dir " + Quoted(work / (name + "-data")) +
                                  " --trace " + Quoted(shot.trace()) + " --screenshot " + Quoted(shot.png()) +
                                  " --at " + std::to_string(shot.at);
            Shot* target = &shot;
            runs.push_back(std::async(std::launch::async, [target, command] {
                target->exitCode = RunLogged(command, target->log());
            }));
            // each xvfb-run picks a free display as it starts; starting them apart keeps them from
            // picking the same one
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
        for (auto& run : runs)
            run.get();
    }

    void SetUp() override {
        if (xvfbRun.empty() || !fs::exists(xvfbRun))
            GTEST_SKIP() << "xvfb-run is not installed: no window to take screenshots in";
    }

    // The shot's frame, checked for what every shot must be.
    static FrameImage Checked(const std::string& name, const std::string& settledState) {
        auto found = shots.find(name);
        if (found == shots.end()) {
            ADD_FAILURE() << "no " << name << " shot was taken: no seed from 1 to " << searchSeeds
                          << " reached that screen within " << searchUntil << " s";
            return {};
        }
        const Shot& shot = found->second;
        if (shot.exitCode != 0 || !fs::exists(shot.png())) {
            ADD_FAILURE() << name << ": the game exited with " << shot.exitCode << "\n" << Tail(shot.log());
            return {};
        }
        FrameImage image = FrameImage::LoadPng(shot.png());
        EXPECT_EQ(image.width, 480) << shot.png();
        EXPECT_EQ(image.height, 853) << "the 540 x 960 window's aspect at 480 across";
        EXPECT_GT(BrightnessSpread(image), 12.0) << shot.png() << " looks blank";
        auto trace = ReadTrace(shot.trace());
        EXPECT_EQ(StateAt(trace, shot.at), settledState) << name << " at " << shot.at << " s";
        return image;
    }

    static inline Search search;
    static inline std::map<std::string, Shot> shots;
};
}  // namespace

TEST_F(Screenshots, MainMenu) {
    Checked("menu", "MainMenu");
    EXPECT_FALSE(HasEvent(ReadTrace(shots["menu"].trace()), "analytics", 1.5)) << "no match has started";
}

TEST_F(Screenshots, MatchInPlayWithTheBombLive) {
    Checked("play", "MainMenu");
    auto trace = ReadTrace(shots["play"].trace());
    double started = -1.0;
    for (const TraceEvent& e : trace) {
        if (e.event == "scene_state" && e.value == "InGame" && started < 0)
            started = e.t;
    }
    EXPECT_NEAR(started, 0.8, 0.02) << "the scripted touch starts the match";
    EXPECT_TRUE(HasEvent(trace, "carrier", 6.0)) << "someone carries the bomb, so its pointer is up";
    EXPECT_FALSE(HasEvent(trace, "die", 6.0));
    EXPECT_FALSE(HasEvent(trace, "win", 6.0));
}

TEST_F(Screenshots, SuccessScreen) {
    Checked("success", "SuccessLevel");
}

TEST_F(Screenshots, FailScreen) {
    Checked("fail", "FailLevel");
}

TEST_F(Screenshots, TheFourShotsDiffer) {
    std::vector<std::pair<std::string, FrameImage>> images;
    for (const char* name : {"menu", "play", "success", "fail"}) {
        auto found = shots.find(name);
        if (found == shots.end() || !fs::exists(found->second.png()))
            GTEST_FAIL() << "the " << name << " shot is missing";
        images.emplace_back(name, FrameImage::LoadPng(found->second.png()));
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        for (std::size_t j = i + 1; j < images.size(); ++j) {
            EXPECT_GT(ChangedShare(images[i].second, images[j].second), 0.05)
                << images[i].first << " and " << images[j].first << " look alike";
        }
    }
}
