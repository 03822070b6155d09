// The debug log keeps its latest messages and no more, so a long run cannot grow it without end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/DebugLog.h"

namespace {
TEST(DebugLog, KeepsTheLatestMessagesUpToItsCapacityAndCountsTheRest) {
    struct Case {
        std::size_t capacity;
        int logged;
        std::vector<std::string> kept;
        std::size_t dropped;
    };
    // The dropped count is what was logged less what was kept: seven messages into a capacity of
    // three keep m4 to m6 and drop four. A capacity of zero behaves as one.
    const std::vector<Case> cases = {
        {3, 2, {"m0", "m1"}, 0},
        {3, 3, {"m0", "m1", "m2"}, 0},
        {3, 7, {"m4", "m5", "m6"}, 4},
        {0, 2, {"m1"}, 1},  // a log that kept nothing would swallow every message unseen
    };
    for (const Case& c : cases) {
        DebugLog log(c.capacity);
        for (int i = 0; i < c.logged; ++i)
            log.Log("m" + std::to_string(i));
        EXPECT_EQ(log.Messages(), c.kept) << "capacity " << c.capacity << ", " << c.logged << " logged";
        EXPECT_EQ(log.dropped(), c.dropped) << "capacity " << c.capacity << ", " << c.logged << " logged";
    }
}

TEST(DebugLog, ClearForgetsMessagesAndTheDroppedCountAndLogsAfresh) {
    DebugLog log(2);
    // Three messages into room for two leave one dropped, so the zero checked after Clear is a
    // real reset.
    for (const char* m : {"a", "b", "c"})
        log.Log(m);
    log.Clear();
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(log.dropped(), 0u);
    log.Log("d");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"d"});
}

TEST(DebugLog, EchoesToStandardErrorOnlyWhileSwitchedOn) {
    DebugLog log;
    // One capture spans all three calls, so the single comparison below proves both the echo and
    // the silence around it.
    testing::internal::CaptureStderr();
    log.Log("quiet");
    log.SetEcho(true);
    log.Log("loud");
    log.SetEcho(false);
    log.Log("quiet again");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "loud\n");
    // Echoing has no bearing on keeping: the two quiet messages are stored like the loud one.
    EXPECT_EQ(log.Messages().size(), 3u);
}
}  // namespace
