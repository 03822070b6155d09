#include "platform/input/ReplayHeader.h"

#include <gtest/gtest.h>

#include "platform/input/InputScript.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {
constexpr int maxLevel = 1000000000;

std::string ParseError(const std::string& line) {
    try {
        ReplayHeader::Parse(line, "r.jsonl:1", maxLevel);
    } catch (const InputScript::Error& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(ReplayHeader, ItsLineReadsBackToTheSameStart) {
    ReplayHeader header;
    header.build = "0123456789ab";
    header.seed = 18446744073709551615ull;
    header.level = maxLevel;
    header.coins = 2147483647;
    header.width = 405;
    header.height = 720;
    header.safeArea = {0.1f, 44.333332f, 0.0f, 34.5f};
    header.look = "wizard";
    TempFolder folder;
    WriteFile(folder.path() / "r.jsonl", header.Line() + "{\"t\":1,\"key\":\"H\"}\n");
    std::optional<ReplayHeader> read = ReplayHeader::Read(folder.path() / "r.jsonl", maxLevel);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->build, header.build);
    EXPECT_EQ(read->seed, header.seed);
    EXPECT_EQ(read->level, header.level);
    EXPECT_EQ(read->coins, header.coins);
    EXPECT_EQ(read->width, 405);
    EXPECT_EQ(read->height, 720);
    EXPECT_EQ(read->safeArea, header.safeArea) << "every bit of the insets";
    EXPECT_EQ(read->look, "wizard");
}

TEST(ReplayHeader, APlainScriptHasNone) {
    for (const char* line : {R"({"t":0.5,"pointer":"up"})", "", "not json", R"(["replay",1])"})
        EXPECT_FALSE(ReplayHeader::Parse(line, "s.jsonl:1", maxLevel)) << line;
}

TEST(ReplayHeader, ABadFieldIsNamedWithTheFileAndLine) {
    const std::string good = R"("build":"ab12","seed":7,"level":2,"screen":[540,960])";
    struct Case {
        std::string line;
        const char* says;
    };
    const Case cases[] = {
        {R"({"replay":2,)" + good + "}", "\"replay\" must be 1"},
        {R"({"replay":"1",)" + good + "}", "\"replay\" must be 1"},
        {R"({"replay":1,"seed":7,"level":2,"screen":[540,960]})", "\"build\" must be"},
        {R"({"replay":1,"build":"AB-12","seed":7,"level":2,"screen":[540,960]})", "\"build\" must be"},
        {R"({"replay":1,"build":"ab","level":2,"screen":[540,960]})", "needs \"seed\""},
        {R"({"replay":1,"build":"ab","seed":-7,"level":2,"screen":[540,960]})",
         "\"seed\" must be a whole number"},
        {R"({"replay":1,"build":"ab","seed":7.5,"level":2,"screen":[540,960]})",
         "\"seed\" must be a whole number"},
        {R"({"replay":1,"build":"ab","seed":18446744073709551616,"level":2,"screen":[540,960]})",
         "\"seed\" must be a whole number"},
        {R"({"replay":1,"build":"ab","seed":7,"level":0,"screen":[540,960]})",
         "\"level\" must be a whole number from 1"},
        {R"({"replay":1,"build":"ab","seed":7,"level":1000000001,"screen":[540,960]})", "to 1000000000"},
        {R"({"replay":1,"build":"ab","seed":7,"screen":[540,960]})", "needs \"level\""},
        {R"({"replay":1,"build":"ab","seed":7,"level":2,"coins":-1,"screen":[540,960]})",
         "\"coins\" must be"},
        {R"({"replay":1,"build":"ab","seed":7,"level":2,"coins":2147483648,"screen":[540,960]})",
         "\"coins\" must be"},
        {R"({"replay":1,"build":"ab","seed":7,"level":2})", "\"screen\" must be"},
        {R"({"replay":1,"build":"ab","seed":7,"level":2,"screen":[540]})", "\"screen\" must be"},
        {R"({"replay":1,"build":"ab","seed":7,"level":2,"screen":[63,960]})", "\"screen\" must be"},
        {R"({"replay":1,"build":"ab","seed":7,"level":2,"screen":[540.5,960]})", "\"screen\" must be"},
        {R"({"replay":1,"build":"ab","seed":7,"level":2,"screen":[540,960],"safe_area":[0,0,0]})",
         "\"safe_area\""},
        {R"({"replay":1,"build":"ab","seed":7,"level":2,"screen":[540,960],"safe_area":[0,-1,0,0]})",
         "\"safe_area\""},
        {R"({"replay":1,"build":"ab","seed":7,"level":2,"screen":[540,960],"safe_area":[300,0,240,0]})",
         "\"safe_area\""},
        {R"({"replay":1,"build":"ab","seed":7,"level":2,"screen":[540,960],"look":""})", "\"look\" must be"},
        {R"({"replay":1,"build":"ab","seed":7,"level":2,"screen":[540,960],"look":"../x"})",
         "\"look\" must be"},
        {R"({"replay":1,"build":"ab","seed":7,"level":2,"screen":[540,960],"look":3})", "\"look\" must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string message = ParseError(c.line);
        EXPECT_EQ(message.rfind("r.jsonl:1: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}
