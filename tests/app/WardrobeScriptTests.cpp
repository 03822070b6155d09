// An input script works the wardrobe as a finger would, at the places the README gives on a 540 x 960
// screen, and the run's trace and data folder tell what it bought.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop/SqlitePrefsStore.h"
#include "platform/prefs/DataFolder.h"
#include "services/Looks.h"
#include "tests/platform/prefs/TempFolder.h"
#include "tests/support/BombtagRun.h"

namespace {
namespace fs = std::filesystem;

std::string Tap(double t, int x, int y) {
    return "{\"t\":" + std::to_string(t) + ",\"pointer\":\"down\",\"x\":" + std::to_string(x) +
           ",\"y\":" + std::to_string(y) + "}\n{\"t\":" + std::to_string(t + 0.05) + ",\"pointer\":\"up\"}\n";
}

std::string Key(double t, const char* key) {
    return "{\"t\":" + std::to_string(t) + ",\"key\":\"" + key + "\"}\n{\"t\":" + std::to_string(t + 0.05) +
           ",\"key\":\"" + key + "\",\"action\":\"up\"}\n";
}
}  // namespace

TEST(WardrobeScript, TapsAtTheDocumentedPlacesBuyTheNextLookAndEscapeClosesTheCardWithoutEndingTheRun) {
    const Look& look = Looks()[1];
    TempFolder scratch;
    fs::path data = scratch.path() / "data";
    {
        DataFolder folder(data);
        SqlitePrefsStore store(folder);
        store.SetInt("coin", look.price + 5);
    }
    // the wardrobe button, the right arrow, the card's button, Escape, the button again, the close
    // button, and a tap in the middle of the screen, which starts the match
    std::ofstream(scratch.path() / "script.jsonl")
        << Tap(1.5, 490, 751) << Tap(2.0, 456, 241) << Tap(2.5, 270, 110) << Key(3.0, "Escape")
        << Tap(3.5, 490, 751) << Tap(4.0, 464, 329) << Tap(4.5, 270, 480);
    BombtagRun run = BombtagRun::Start({"--headless", "--seed", "3", "--data-dir", data.string(), "--input",
                                        (scratch.path() / "script.jsonl").string(), "--until", "6", "--trace",
                                        (scratch.path() / "trace.jsonl").string()},
                                       scratch.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string trace = BombtagRun::Slurp(scratch.path() / "trace.jsonl");
    std::string id(look.id);
    std::string bought = "\"event\":\"skin\",\"action\":\"bought\",\"id\":\"" + id +
                         "\",\"price\":" + std::to_string(look.price) + "}";
    std::string worn = "\"event\":\"skin\",\"action\":\"worn\",\"id\":\"" + id + "\"";
    std::string sold = "\"event\":\"analytics\",\"name\":\"skin_bought\",\"id\":\"" + id + "\"";
    EXPECT_NE(trace.find(bought), std::string::npos) << trace;
    EXPECT_LT(trace.find(bought), trace.find(sold)) << trace;
    EXPECT_LT(trace.find(sold), trace.find(worn)) << trace;
    std::size_t started = trace.find("\"event\":\"scene_state\",\"value\":\"InGame\"");
    ASSERT_NE(started, std::string::npos) << "the tap after the card closed starts the match: " << trace;
    EXPECT_NE(trace.find("\"t\":4.5", started - 40), std::string::npos)
        << "started by the last tap: " << trace;

    DataFolder folder(data);
    SqlitePrefsStore store(folder);
    EXPECT_EQ(store.GetInt("coin", -1), 5);
    EXPECT_EQ(store.GetInt("active_skin", -1), 1);
    EXPECT_NE(store.GetString("skin").find(id), std::string::npos);
    EXPECT_NE(
        BombtagRun::Slurp(data / "analytics.jsonl").find("{\"event\":\"skin_bought\",\"id\":\"" + id + "\""),
        std::string::npos);
}
