/*
 * Checks the two analytics sinks and the JSON text of a single event. The file tests write through
 * JsonLinesAnalytics into a temporary folder and read the file back as lines, while the in-memory
 * sink is checked through its event list and observer. Times come from the running clock, so they
 * are matched by shape; only the event built by hand has a fixed time.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/analytics/MemoryAnalytics.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderError.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {

const std::string timePattern = R"("time":"\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z")";

// Text after the last newline still counts as a line, so a cut-off ending shows up in the result.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::istringstream in(ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class JsonLinesAnalyticsTest : public testing::Test {
protected:
    // Members are initialised in this order and destroyed in reverse: folder and file need temp's
    // path, and temp must outlive folder.
    TempFolder temp;
    DataFolder folder{temp.path() / "data"};
    std::filesystem::path file = temp.path() / "data" / "analytics.jsonl";
};

TEST_F(JsonLinesAnalyticsTest, WritesOneLinePerEventInTheDocumentedShape) {
    JsonLinesAnalytics analytics(folder);
    analytics.LevelStarted("7");
    analytics.LevelFinished(true, 1.0f, "7");
    analytics.LevelFinished(false, 0.0f, "12");
    analytics.LevelFinished(false, 0.5f, "3");

    // each line is in the file as soon as the call returns, before the sink closes
    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u);
    // These are regular expressions, hence the escaped braces; TIME is a placeholder filled in
    // below.
    const char* expected[] = {
        R"(\{"event":"level_started","level":"7",TIME\})",
        R"(\{"event":"level_finished","completed":true,"score":1,"level":"7",TIME\})",
        R"(\{"event":"level_finished","completed":false,"score":0,"level":"12",TIME\})",
        R"(\{"event":"level_finished","completed":false,"score":0.5,"level":"3",TIME\})",
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The replacement text treats only $ as special, so the backslashes in timePattern arrive
        // intact.
        std::string pattern = std::regex_replace(expected[i], std::regex("TIME"), timePattern);
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(pattern))) << lines[i];
    }
}

TEST_F(JsonLinesAnalyticsTest, AppendsAcrossRunsAndStartsAfterABrokenLastLine) {
    { JsonLinesAnalytics(folder).LevelStarted("1"); }
    // The sink above was a temporary, already destroyed here. Losing five bytes removes the line's
    // end and part of its time but leaves the level, which is checked below.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 5);  // a run cut off mid-line
    { JsonLinesAnalytics(folder).LevelStarted("2"); }
    auto lines = Lines(file);
    // Two lines show that the second run began a new one instead of continuing the broken text.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find(R"({"event":"level_started","level":"1")"), 0u) << lines[0];
    EXPECT_EQ(lines[1].find(R"({"event":"level_started","level":"2")"), 0u) << lines[1];
}

TEST_F(JsonLinesAnalyticsTest, AFileThatCannotBeOpenedIsAnErrorNamingIt) {
    std::filesystem::create_directories(file);  // a folder where the file should be
    try {
        JsonLinesAnalytics analytics(folder);
        ADD_FAILURE() << "opened a folder as the analytics file";
    } catch (const DataFolderError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST(AnalyticsEventTest, LevelTextIsEscapedSoEveryEventStaysOneLine) {
    AnalyticsEvent event;
    event.level = "7\"\n\\";
    event.time = "t";
    EXPECT_EQ(event.JsonLine(), R"({"event":"level_started","level":"7\"\n\\","time":"t"})");
    event.kind = AnalyticsEvent::Kind::LevelFinished;
    // JSON has no infinity, so the score is expected as null.
    event.score = std::numeric_limits<float>::infinity();
    EXPECT_EQ(event.JsonLine(),
              R"({"event":"level_finished","completed":false,"score":null,"level":"7\"\n\\","time":"t"})");
}

TEST(MemoryAnalyticsTest, KeepsEventsInOrderAndTheObserverSeesEachOnceTheSinkHasIt) {
    MemoryAnalytics analytics;
    std::vector<std::string> seen;
    analytics.observer = [&](const AnalyticsEvent& event) {
        // Guards the back() call below, which is undefined on an empty list, and requires the
        // event to be stored before the observer runs.
        ASSERT_FALSE(analytics.events().empty());
        EXPECT_EQ(analytics.events().back().JsonLine(), event.JsonLine());
        seen.push_back(event.JsonLine());
    };
    analytics.LevelStarted("5");
    analytics.LevelFinished(true, 1.0f, "5");

    ASSERT_EQ(analytics.events().size(), 2u);
    EXPECT_EQ(analytics.events()[0].kind, AnalyticsEvent::Kind::LevelStarted);
    EXPECT_EQ(analytics.events()[0].level, "5");
    const AnalyticsEvent& finished = analytics.events()[1];
    EXPECT_EQ(finished.kind, AnalyticsEvent::Kind::LevelFinished);
    EXPECT_TRUE(finished.completed);
    EXPECT_EQ(finished.score, 1.0f);
    EXPECT_TRUE(
        std::regex_match(finished.time, std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)")));
    // Together with the check inside the observer, this shows one call per event.
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
