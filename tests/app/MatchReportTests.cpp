/*
 * Checks how a match report turns game events into one printed line per match and a closing
 * summary. The tests publish events through the match context of a bare engine, then read the
 * report's two counters and the string it writes to. Order matters: the end of play makes a match
 * finished, and only the later change to the main menu, after the store's payment, books and
 * prints it.
 */
#include "app/runner/MatchReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/Engine.h"
#include "services/MatchContext.h"

namespace {
using testing::HasSubstr;

// A report over a game whose events the test tells, without a scene.
struct Reported {
    // The report is built from the engine and the stream, so both are declared before it and
    // destroyed after it.
    Engine engine{BOMBTAG_TEST_ASSETS};
    std::ostringstream out;
    MatchReport report{engine, out};
    // The tests check the report right after a call, so they rely on the event being handled
    // before Publish returns.
    void Tell(const MatchEvent& event) { MatchContext::Of(engine).events.Publish(event); }
};

TEST(MatchReport, AMatchIsPrintedWhenBookedWithTheCoinsTheStoreWasPaid) {
    struct Case {
        const char* name;
        SceneState end;
        int taken;         // coin events in play
        int takenAfter;    // coin events between the end of play and the result screen
        // In the second case 2 coin events meet a payment of 6 and the line must say 6, so the
        // printed figure is the payment and not a count of events.
        int paid;          // what the store was paid
        const char* line;  // what the match's line must hold
    } cases[] = {
        {"lost, a bot's coin after the fall", SceneState::DeadStage, 2, 1, 3,
         "lost in 0.0 s, 1 explosions, 1 passes, 3 coins"},
        {"won with a bonus", SceneState::WinStage, 2, 0, 6, "won in 0.0 s, 1 explosions, 1 passes, 6 coins"},
    };
    for (const Case& c : cases) {
        Reported r;
        r.Tell(SceneStateChanged{SceneState::InGame});
        for (int i = 0; i < c.taken; ++i)
            r.Tell(CoinTaken{"Player"});
        // A pickup changes the carrier but is no pass, so these two changes give the "1 passes" in
        // the expected line.
        r.Tell(CarrierChanged{"Anna", CarrierChanged::By::Pickup});
        r.Tell(CarrierChanged{"Player", CarrierChanged::By::Pass});
        r.Tell(BombExploded{{"Anna"}});
        r.Tell(SceneStateChanged{c.end});
        for (int i = 0; i < c.takenAfter; ++i)
            r.Tell(CoinTaken{"Anna"});
        EXPECT_EQ(r.report.finished(), 1) << c.name;
        EXPECT_EQ(r.report.booked(), 0) << c.name;
        EXPECT_EQ(r.out.str(), "") << c.name << ": printed before the result screen was left";
        // The payment has to come before the main menu, because the line printed on that change
        // already holds the amount.
        r.Tell(CoinsBooked{c.paid});
        r.Tell(SceneStateChanged{SceneState::MainMenu});
        EXPECT_EQ(r.report.booked(), 1) << c.name;
        EXPECT_THAT(r.out.str(), HasSubstr(c.line)) << c.name;
        r.report.PrintSummary(1.5);
        EXPECT_THAT(r.out.str(), HasSubstr("\"matches\":1")) << c.name;
        // The comma closes the number, so an expected 3 can't match a printed 30.
        EXPECT_THAT(r.out.str(), HasSubstr("\"coins\":" + std::to_string(c.paid) + ",")) << c.name;
        EXPECT_THAT(r.out.str(), HasSubstr("\"wall_seconds\":1.500")) << c.name;
    }
}

TEST(MatchReport, TheMainMenuBeforeAnyMatchBooksNothing) {
    Reported r;
    r.Tell(CoinsBooked{0});
    r.Tell(SceneStateChanged{SceneState::MainMenu});
    EXPECT_EQ(r.report.booked(), 0);
    EXPECT_EQ(r.out.str(), "");
}

}  // namespace
