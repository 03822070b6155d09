// An autoplayed run stops only when its last match has been left through the result screen, so what the
// data folder keeps agrees with every line the run printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "platform/desktop/SqlitePrefsStore.h"
#include "platform/prefs/DataFolder.h"
#include "tests/platform/prefs/TempFolder.h"
#include "tests/support/BombtagRun.h"

namespace {
namespace fs = std::filesystem;

struct Printed {
    int matches = 0;
    int won = 0;
    int lost = 0;
    int coins = 0;  // what each match paid into the store, its result screen's reward included
    std::string summary;
};

// Tallies the per-match lines and keeps the closing JSON line unparsed. For "match 2 level 1: won
// in 31.5 s, 4 explosions, 6 passes, 3 coins" the groups are "2", "won" and "3", so won rises by 1
// and coins by 3. The level number is matched but not captured.
Printed ReadReport(const std::string& output) {
    Printed printed;
    const std::regex matchLine(
        R"(^match (\d+) level \d+: (won|lost) in [0-9.]+ s, \d+ explosions, \d+ passes, (\d+) coins$)");
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch parts;
        if (std::regex_match(line, parts, matchLine)) {
            ++printed.matches;
            (parts[2] == "won" ? printed.won : printed.lost) += 1;
            printed.coins += std::stoi(parts[3]);
        } else if (line.starts_with("{\"matches\"")) {
            printed.summary = line;
        }
    }
    return printed;
}

TEST(AutoplayRun, TheDataFolderHasBookedEveryPrintedMatch) {
    // Several seeds, so that a booking which only holds for the way one seed's matches end shows.
    for (const char* seed : {"2", "5", "9", "13", "21"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        TempFolder temp;
        fs::path data = temp.path() / "data";
        const int matches = 6;
        BombtagRun run = BombtagRun::Start({"--headless", "--autoplay", "--matches", std::to_string(matches),
                                            "--seed", seed, "--level", "1", "--data-dir", data.string()},
                                           temp.path());
        const std::string& printedText = run.out;
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

        Printed printed = ReadReport(printedText);
        ASSERT_EQ(printed.matches, matches) << printedText;
        ASSERT_GT(printed.won + printed.lost, 0);
        EXPECT_NE(printed.summary.find("\"won\":" + std::to_string(printed.won) + ","), std::string::npos)
            << printed.summary;
        EXPECT_NE(printed.summary.find("\"coins\":" + std::to_string(printed.coins) + ","), std::string::npos)
            << printed.summary;

        DataFolder folder(data);
        SqlitePrefsStore store(folder);
        EXPECT_EQ(store.GetInt("win_count", 0), printed.won);
        EXPECT_EQ(store.GetInt("lose_count", 0), printed.lost);
        EXPECT_EQ(store.GetInt("coin", 0), printed.coins);
        EXPECT_EQ(store.GetInt("level", 0), 1 + printed.won);

        std::string analytics = ReadFile(data / "analytics.jsonl");
        EXPECT_EQ(Occurrences(analytics, "\"event\":\"level_started\""), matches);
        EXPECT_EQ(Occurrences(analytics, "\"event\":\"level_finished\""), matches);
        EXPECT_EQ(Occurrences(analytics, "\"event\":\"level_finished\",\"completed\":true"), printed.won);
    }
}
}  // namespace
