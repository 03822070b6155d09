// Runs the built game in a window under Xvfb and checks the frames it writes: the main menu, the
// how-to-play card over a first launch's menu, the settings card, the wardrobe on a look owned, one the
// coins reach and one they do not, a match in play with the bomb live, a
// blast going off, a blown-up body in flight, a blown-up player's body at rest, the win stage, the success
// screen and the fail screen. The result screens and the win stage come from matches the autopilot plays;
// which seeds win and lose, and when, is read from headless runs of the same build first, as is when the
// bomb of the scripted match goes off, so the shots follow the game as it plays today.
#include <gtest/gtest.h>

#include <array>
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
#include <utility>
#include <vector>

#include "platform/desktop/SqlitePrefsStore.h"
#include "platform/prefs/DataFolder.h"
#include "platform/render/FrameImage.h"
#include "services/Looks.h"
#include "tests/support/BombtagRun.h"
#include "tests/support/TraceFile.h"

namespace fs = std::filesystem;

namespace {
const fs::path output = BOMBTAG_SCREENSHOTS;
const fs::path work = output / "work";
const std::string xvfbRun = XVFB_RUN;

// The windows the wardrobe is seen in beside the plain one, with a phone's safe-area insets where it has
// them.
const std::pair<const char*, const char*> wardrobeWindows[] = {
    {"360x640", "0,0,0,0"}, {"390x844", "0,47,0,34"}, {"844x390", "47,0,47,21"}, {"1280x800", "0,0,0,0"}};

// Headless search: seeds tried together, and how far a seed's first match may run.
constexpr int searchBatch = 6;
constexpr int searchSeeds = 60;
constexpr double searchUntil = 45.0;
// A result screen settles when its buttons are armed; its plain button has grown in 1.5 s later, just
// before the autopilot taps.
constexpr double resultShownFor = 1.5;
// The blast is caught with its flash and fireball up, the body a little later on its way up, and the win
// stage once its confetti is in the air.
constexpr double blastShownFor = 0.08;
constexpr double flightShownFor = 0.4;
constexpr double winShownFor = 0.7;
// A blown-up player's body has landed and lies still a little over 3 s after the blast, just before the
// fail screen comes in.
constexpr double restShownFor = 3.3;

// The game's output, for a message.
std::string Tail(const BombtagRun& run) {
    std::string text = run.out + run.err;
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// When the first event of that name was written, or a negative time.
double FirstEvent(const std::vector<TraceLine>& trace, const std::string& name) {
    for (const TraceLine& e : trace) {
        if (e.event() == name)
            return e.t();
    }
    return -1.0;
}

// When the interface first settled in `state`, or a negative time.
double FirstSettled(const std::vector<TraceLine>& trace, const std::string& state) {
    for (const TraceLine& e : trace) {
        if (e.event() == "ui_state" && e.Text("value") == state)
            return e.t();
    }
    return -1.0;
}

// The interface state that had settled at time `t`.
std::string StateAt(const std::vector<TraceLine>& trace, double t) {
    std::string state = "Preload";
    for (const TraceLine& e : trace) {
        if (e.event() == "ui_state" && e.t() <= t + 1e-6)
            state = e.Text("value");
    }
    return state;
}

bool HasEvent(const std::vector<TraceLine>& trace, const std::string& name, double before) {
    for (const TraceLine& e : trace) {
        if (e.event() == name && e.t() <= before + 1e-6)
            return true;
    }
    return false;
}

struct Shot {
    std::string name;
    std::vector<std::string> arguments;
    double at = 0.0;
    bool howToPlaySeen = false;  // the data folder starts as one whose player has put the card away
    int coins = 0;               // the data folder starts with these coins and looks
    std::string ownedLooks;
    BombtagRun run{};
    fs::path png() const { return output / (name + ".png"); }
    fs::path trace() const { return work / (name + ".jsonl"); }
    fs::path folder() const { return work / (name + "-run"); }
    std::string wornLook{};  // the data folder starts with this look bought and worn
};

// An autoplayed match that reached a result screen: its seed and when the screen settled.
struct Outcome {
    std::uint64_t seed = 0;
    double settled = -1.0;
    double winStage = -1.0;  // when the win stage began, for a won match
};

struct Search {
    Outcome win;
    Outcome loss;
    Outcome blownUp;  // a first match lost to a blast; `settled` holds when the blast went off
};

// When the blast that blew the player up went off: the kill that the player's death follows 1.5 s later.
double PlayerBlownUp(const std::vector<TraceLine>& trace) {
    double died = FirstEvent(trace, "die");
    for (const TraceLine& e : trace) {
        if (died >= 0 && e.event() == "kill" && std::abs(died - 1.5 - e.t()) < 0.02)
            return e.t();
    }
    return -1.0;
}

// Plays the first match of seeds headless, a batch at a time, until one is won and one is lost; of each
// kind the one whose screen settles first is kept.
Search FindOutcomes() {
    Search found;
    for (int first = 1; first <= searchSeeds &&
                        (found.win.settled < 0 || found.loss.settled < 0 || found.blownUp.settled < 0);
         first += searchBatch) {
        std::vector<std::future<void>> runs;
        for (int seed = first; seed < first + searchBatch; ++seed) {
            runs.push_back(std::async(std::launch::async, [seed] {
                std::string tag = "search-" + std::to_string(seed);
                fs::remove_all(work / tag);
                fs::create_directories(work / tag);
                BombtagRun::Start(
                    {"--headless", "--autoplay", "--matches", "2", "--until", std::to_string(searchUntil),
                     "--seed", std::to_string(seed), "--data-dir", (work / tag / "data").string(), "--trace",
                     (work / (tag + ".jsonl")).string()},
                    work / tag);
            }));
        }
        for (auto& run : runs)
            run.get();
        for (int seed = first; seed < first + searchBatch; ++seed) {
            auto trace = TraceReader::Read((work / ("search-" + std::to_string(seed) + ".jsonl")).string());
            double won = FirstSettled(trace, "SuccessLevel");
            double lost = FirstSettled(trace, "FailLevel");
            // only the first match counts: a later one starts from another level
            if (won >= 0 && (lost < 0 || won < lost) && (found.win.settled < 0 || won < found.win.settled))
                found.win = {static_cast<std::uint64_t>(seed), won, FirstEvent(trace, "win")};
            if (lost >= 0 && (won < 0 || lost < won) && (found.loss.settled < 0 || lost < found.loss.settled))
                found.loss = {static_cast<std::uint64_t>(seed), lost};
            double blast = PlayerBlownUp(trace);
            if (lost >= 0 && (won < 0 || lost < won) && blast >= 0 &&
                (found.blownUp.settled < 0 || blast < found.blownUp.settled))
                found.blownUp = {static_cast<std::uint64_t>(seed), blast};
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
        // A person at the window: the plain menu of a player who has seen the card, and a first launch.
        shots["menu"] = {"menu", {"--seed", "1"}, 1.5, true};
        shots["howto"] = {"howto", {"--seed", "1"}, 1.5};
        // A tap on the settings button in the top left corner, 50 pixels in from either edge.
        fs::path settingsTap = work / "settings-tap.jsonl";
        std::ofstream(settingsTap)
            << "{\"t\":0.8,\"pointer\":\"down\",\"x\":50,\"y\":910}\n{\"t\":0.85,\"pointer\":\"up\"}\n";
        shots["settings"] = {"settings", {"--seed", "1", "--input", settingsTap.string()}, 1.5};
        // Taps on the wardrobe's button under the coin counter, then on the card's right arrow: the card
        // shows the look after the free one, owned, within the coins' reach, or beyond it.
        fs::path wardrobeTaps = work / "wardrobe-taps.jsonl";
        std::ofstream(wardrobeTaps)
            << "{\"t\":0.8,\"pointer\":\"down\",\"x\":490,\"y\":751}\n{\"t\":0.85,\"pointer\":\"up\"}\n"
            << "{\"t\":1.1,\"pointer\":\"down\",\"x\":456,\"y\":241}\n{\"t\":1.15,\"pointer\":\"up\"}\n";
        const Look& next = Looks()[1];
        std::vector<std::string> browsing = {"--seed", "1", "--input", wardrobeTaps.string()};
        shots["wardrobe-owned"] = {"wardrobe-owned",
                                   browsing,
                                   1.6,
                                   false,
                                   next.price - 1,
                                   std::string(Looks()[0].id) + "," + std::string(next.id)};
        shots["wardrobe-affordable"] = {"wardrobe-affordable", browsing, 1.6, false, next.price + 7};
        shots["wardrobe-dear"] = {"wardrobe-dear", browsing, 1.6, false, next.price - 1};
        // the wardrobe opened and browsed by keys in windows of a phone's, a turned phone's and a desktop's
        // shape, where the camera frames the character in the space left above the card
        fs::path wardrobeKeys = work / "wardrobe-keys.jsonl";
        std::ofstream(wardrobeKeys) << "{\"t\":0.8,\"key\":\"L\",\"action\":\"down\"}\n"
                                    << "{\"t\":0.85,\"key\":\"L\",\"action\":\"up\"}\n"
                                    << "{\"t\":1.1,\"key\":\"Right\",\"action\":\"down\"}\n"
                                    << "{\"t\":1.15,\"key\":\"Right\",\"action\":\"up\"}\n";
        for (const auto& [window, insets] : wardrobeWindows) {
            std::string name = std::string("wardrobe-") + window;
            shots[name] = {
                name,
                {"--seed", "1", "--input", wardrobeKeys.string(), "--window", window, "--safe-area", insets},
                1.6};
        }
        std::vector<std::string> tapped = {"--seed", "1", "--input", tap.string()};
        shots["play"] = {"play", tapped, 6.0};

        // the same match in a bought look, seen in a phone's window held upright and turned
        for (const char* window : {"390x844", "844x390"}) {
            std::vector<std::string> phone = tapped;
            phone.insert(phone.end(), {"--window", window});
            std::string name = std::string("look-") + window;
            shots[name] = {name, phone, 6.0};
            shots[name].wornLook = "viking";
        }
        // when the bomb of the tapped match goes off, from a headless run of the same match
        fs::path probe = work / "blast-probe";
        fs::remove_all(probe);
        fs::create_directories(probe);
        std::vector<std::string> probing = tapped;
        probing.insert(probing.end(),
                       {"--headless", "--until", std::to_string(searchUntil), "--data-dir",
                        (probe / "data").string(), "--trace", (probe / "trace.jsonl").string()});
        BombtagRun::Start(probing, probe);
        blastAt = FirstEvent(TraceReader::Read((probe / "trace.jsonl").string()), "explode");
        if (blastAt >= 0) {
            shots["blast"] = {"blast", tapped, blastAt + blastShownFor};
            shots["flight"] = {"flight", tapped, blastAt + flightShownFor};
        }
        if (search.win.winStage >= 0)
            shots["win"] = {"win",
                            {"--autoplay", "--matches", "2", "--seed", std::to_string(search.win.seed)},
                            search.win.winStage + winShownFor};
        if (search.win.settled >= 0)
            shots["success"] = {"success",
                                {"--autoplay", "--matches", "2", "--seed", std::to_string(search.win.seed)},
                                search.win.settled + resultShownFor};
        if (search.loss.settled >= 0)
            shots["fail"] = {"fail",
                             {"--autoplay", "--matches", "2", "--seed", std::to_string(search.loss.seed)},
                             search.loss.settled + resultShownFor};
        if (search.blownUp.settled >= 0)
            shots["rest"] = {"rest",
                             {"--autoplay", "--matches", "2", "--seed", std::to_string(search.blownUp.seed)},
                             search.blownUp.settled + restShownFor};
        // the same fail screen in a wide window: the game keeps its portrait column
        if (search.loss.settled >= 0)
            shots["fail-landscape"] = {"fail-landscape",
                                       {"--window", "1280x720", "--autoplay", "--matches", "2", "--seed",
                                        std::to_string(search.loss.seed)},
                                       search.loss.settled + resultShownFor};

        std::vector<std::future<void>> runs;
        for (auto& [name, shot] : shots) {
            fs::remove(shot.png());
            fs::remove_all(shot.folder());
            fs::create_directories(shot.folder());
            if (shot.howToPlaySeen || shot.coins || !shot.ownedLooks.empty()) {
                DataFolder data(shot.folder() / "data");
                SqlitePrefsStore store(data);
                store.SetInt("how_to_play_seen", shot.howToPlaySeen ? 1 : 0);
                store.SetInt("coin", shot.coins);
                if (!shot.ownedLooks.empty())
                    store.SetString("skin", shot.ownedLooks);
            }
            std::vector<std::string> arguments = shot.arguments;
            if (!shot.wornLook.empty()) {
                // as the wardrobe leaves them: the looks owned by id, the worn one by its index
                DataFolder data(shot.folder() / "data");
                SqlitePrefsStore store(data);
                store.SetString("skin", "classic," + shot.wornLook);
                store.SetInt("active_skin", LookIndex(shot.wornLook));
            }
            arguments.insert(arguments.end(), {"--data-dir", (shot.folder() / "data").string(), "--trace",
                                               shot.trace().string(), "--screenshot", shot.png().string(),
                                               "--at", std::to_string(shot.at)});
            Shot* target = &shot;
            runs.push_back(std::async(std::launch::async, [target, arguments] {
                target->run = BombtagRun::Start(arguments, target->folder(),
                                                {xvfbRun, "-a", "-s", "-screen 0 1280x1024x24"});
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
        if (shot.run.exitCode != 0 || !fs::exists(shot.png())) {
            ADD_FAILURE() << name << ": the game exited with " << shot.run.exitCode << "\n" << Tail(shot.run);
            return {};
        }
        FrameImage image = FrameImage::LoadPng(shot.png());
        EXPECT_EQ(image.width, 480) << shot.png();
        EXPECT_EQ(image.height, 853) << "the 540 x 960 window's aspect at 480 across";
        EXPECT_GT(BrightnessSpread(image), 12.0) << shot.png() << " looks blank";
        auto trace = TraceReader::Read(shot.trace().string());
        EXPECT_EQ(StateAt(trace, shot.at), settledState) << name << " at " << shot.at << " s";
        return image;
    }

    static inline Search search;
    static inline double blastAt = -1.0;
    static inline std::map<std::string, Shot> shots;
};
}  // namespace

TEST_F(Screenshots, MainMenu) {
    Checked("menu", "MainMenu");
    EXPECT_FALSE(HasEvent(TraceReader::Read(shots["menu"].trace().string()), "analytics", 1.5))
        << "no match has started";
}

TEST_F(Screenshots, TheHowToPlayCardOverTheFirstMenuAndTheSettingsCard) {
    FrameImage menu = Checked("menu", "MainMenu");
    for (const char* name : {"howto", "settings"}) {
        FrameImage shot = Checked(name, "MainMenu");
        auto trace = TraceReader::Read(shots[name].trace().string());
        EXPECT_FALSE(HasEvent(trace, "analytics", shots[name].at)) << name << ": no match has started";
        EXPECT_GT(ChangedShare(shot, menu), 0.05) << name << ": no card over the menu";
    }
}

// The wardrobe's card over the menu, on the look after the free one: owned, within reach, beyond it. The
// taps that opened it and browsed started no match and bought nothing.
TEST_F(Screenshots, TheWardrobeOnALookOwnedAffordableAndTooDear) {
    FrameImage menu = Checked("menu", "MainMenu");
    std::vector<FrameImage> cards;
    for (const char* name : {"wardrobe-owned", "wardrobe-affordable", "wardrobe-dear"}) {
        cards.push_back(Checked(name, "MainMenu"));
        auto trace = TraceReader::Read(shots[name].trace().string());
        EXPECT_FALSE(HasEvent(trace, "analytics", shots[name].at)) << name << ": no match has started";
        EXPECT_FALSE(HasEvent(trace, "skin", shots[name].at)) << name << ": browsing bought or wore nothing";
        EXPECT_GT(ChangedShare(cards.back(), menu), 0.05) << name << ": no card over the menu";
    }
    // the three differ where the card tells the look's state and its button
    for (std::size_t i = 0; i < cards.size(); ++i) {
        for (std::size_t j = i + 1; j < cards.size(); ++j)
            EXPECT_GT(ChangedShare(cards[i], cards[j]), 0.002) << i << " and " << j << " look alike";
    }
}

// The wardrobe on every screen shape: a picture with something in it, and the keys that opened and browsed
// it started no match and bought nothing.
TEST_F(Screenshots, TheWardrobeOnEveryScreenShape) {
    for (const auto& [window, insets] : wardrobeWindows) {
        const Shot& shot = shots[std::string("wardrobe-") + window];
        ASSERT_EQ(shot.run.exitCode, 0) << window << "\n" << Tail(shot.run);
        EXPECT_GT(BrightnessSpread(FrameImage::LoadPng(shot.png())), 12.0) << window << " looks blank";
        auto trace = TraceReader::Read(shot.trace().string());
        EXPECT_FALSE(HasEvent(trace, "analytics", shot.at)) << window << ": no match has started";
        EXPECT_FALSE(HasEvent(trace, "skin", shot.at)) << window << ": browsing bought or wore nothing";
    }
}

TEST_F(Screenshots, MatchInPlayWithTheBombLive) {
    Checked("play", "MainMenu");
    auto trace = TraceReader::Read(shots["play"].trace().string());
    double started = -1.0;
    for (const TraceLine& e : trace) {
        if (e.event() == "scene_state" && e.Text("value") == "InGame" && started < 0)
            started = e.t();
    }
    EXPECT_NEAR(started, 0.8, 0.02) << "the scripted touch starts the match";
    EXPECT_TRUE(HasEvent(trace, "carrier", 6.0)) << "someone carries the bomb, so its pointer is up";
    EXPECT_FALSE(HasEvent(trace, "die", 6.0));
    EXPECT_FALSE(HasEvent(trace, "win", 6.0));
}

// A look is worn, never played: the match in a bought look, upright and turned, plays as the plain one.
TEST_F(Screenshots, AMatchInABoughtLookPlaysAsThePlainOne) {
    std::vector<std::string> plain;
    for (const TraceLine& e : TraceReader::Read(shots["play"].trace().string()))
        plain.push_back(e.event() + "@" + std::to_string(e.t()));
    ASSERT_GT(plain.size(), 10u);
    for (const char* name : {"look-390x844", "look-844x390"}) {
        const Shot& shot = shots[name];
        ASSERT_EQ(shot.run.exitCode, 0) << name << "\n" << Tail(shot.run);
        FrameImage image = FrameImage::LoadPng(shot.png());
        EXPECT_GT(BrightnessSpread(image), 12.0) << name << " looks blank";
        std::vector<std::string> worn;
        for (const TraceLine& e : TraceReader::Read(shot.trace().string()))
            worn.push_back(e.event() + "@" + std::to_string(e.t()));
        worn.resize(std::min(worn.size(), plain.size()));
        std::vector<std::string> head(plain.begin(), plain.begin() + static_cast<long>(worn.size()));
        EXPECT_EQ(worn, head) << name;
    }
}

TEST_F(Screenshots, SuccessScreen) {
    Checked("success", "SuccessLevel");
}

TEST_F(Screenshots, FailScreen) {
    Checked("fail", "FailLevel");
}

TEST_F(Screenshots, ABlastGoingOffAndTheBodyItThrows) {
    ASSERT_GE(blastAt, 0.0) << "the tapped match's bomb never went off within " << searchUntil << " s";
    for (const char* name : {"blast", "flight"}) {
        Checked(name, "MainMenu");
        auto trace = TraceReader::Read(shots[name].trace().string());
        EXPECT_NEAR(FirstEvent(trace, "explode"), blastAt, 1e-3)
            << name << ": the window plays the same match";
        EXPECT_FALSE(HasEvent(trace, "win", shots[name].at)) << name;
    }
}

// The player's body, blown up, lies where it landed before the fail screen comes: the match is decided
// and the body has come to rest.
TEST_F(Screenshots, ABlownUpPlayerLyingWhereItLanded) {
    Checked("rest", "MainMenu");
    auto trace = TraceReader::Read(shots["rest"].trace().string());
    EXPECT_TRUE(HasEvent(trace, "die", shots["rest"].at)) << "the player is out";
}

TEST_F(Screenshots, TheWinStage) {
    // the interface stays on its match state until the success screen settles
    Checked("win", "MainMenu");
    auto trace = TraceReader::Read(shots["win"].trace().string());
    EXPECT_TRUE(HasEvent(trace, "win", shots["win"].at)) << "the win stage has begun";
}

// A 1280 x 720 window shows the whole fail screen in a centred portrait column (405 x 720, the game's
// 480 x 853 scaled) with the sky's colour beside it, not a short wide picture that cuts the screen off.
TEST_F(Screenshots, ALandscapeWindowShowsTheWholePortraitFailScreenInAColumn) {
    auto found = shots.find("fail-landscape");
    if (found == shots.end())
        GTEST_FAIL() << "no fail screen was reached, so no landscape shot was taken";
    const Shot& shot = found->second;
    ASSERT_EQ(shot.run.exitCode, 0) << Tail(shot.run);
    FrameImage image = FrameImage::LoadPng(shot.png());
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    EXPECT_EQ(StateAt(TraceReader::Read(shot.trace().string()), shot.at), "FailLevel");
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * 1280 + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // beside the column one colour, from top to bottom on both sides
    for (int x : {0, 200, 430, 850, 1279}) {
        for (int y : {0, 360, 719})
            EXPECT_EQ(pixel(x, y), pixel(0, 0)) << x << ", " << y;
    }
    FrameImage column;
    column.width = 405;
    column.height = 720;
    for (int y = 0; y < 720; ++y) {
        for (int x = 437; x < 437 + 405; ++x) {
            auto [r, g, b] = pixel(x, y);
            column.pixels.insert(column.pixels.end(),
                                 {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255});
        }
    }
    EXPECT_GT(BrightnessSpread(column), 12.0) << "the column looks blank";
    int differ = 0;
    for (int y = 0; y < 720; y += 9)
        differ += pixel(440, y) != pixel(0, 0) || pixel(838, y) != pixel(0, 0) ? 1 : 0;
    EXPECT_GT(differ, 40) << "the game's picture does not reach the column's edges";
}

TEST_F(Screenshots, TheShotsAllDiffer) {
    std::vector<std::pair<std::string, FrameImage>> images;
    for (const char* name :
         {"menu", "howto", "settings", "play", "blast", "flight", "rest", "win", "success", "fail"}) {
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
