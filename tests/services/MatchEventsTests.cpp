/*
 * Checks how MatchEvents passes published events to its subscribers and what a Subscription handle
 * means for its handler. The tests subscribe lambdas, publish events and compare what the lambdas
 * recorded. The record is declared before the handles, so it outlives the handlers that write to
 * it by reference.
 */
#include "services/MatchEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Who(const MatchEvent& event) {
    const auto* coin = std::get_if<CoinTaken>(&event);
    return coin ? coin->who : "?";
}

TEST(MatchEvents, EverySubscriberHearsEachEventInTheOrderItSubscribed) {
    MatchEvents events;
    EXPECT_FALSE(events.on());
    std::vector<std::string> heard;
    MatchEvents::Subscription first =
        events.Subscribe([&](const MatchEvent& e) { heard.push_back("1:" + Who(e)); });
    MatchEvents::Subscription second =
        events.Subscribe([&](const MatchEvent& e) { heard.push_back("2:" + Who(e)); });
    EXPECT_TRUE(events.on());
    events.Publish(CoinTaken{"Player"});
    events.Publish(CoinTaken{"Anna"});
    EXPECT_EQ(heard, (std::vector<std::string>{"1:Player", "2:Player", "1:Anna", "2:Anna"}));
}

TEST(MatchEvents, ASubscriptionEndsWhenCancelledMovedOverOrGone) {
    MatchEvents events;
    int heard = 0;
    {
        MatchEvents::Subscription gone = events.Subscribe([&](const MatchEvent&) { ++heard; });
        MatchEvents::Subscription moved = std::move(gone);
        events.Publish(PlayerWon{});
        EXPECT_EQ(heard, 1) << "a moved subscription still hears, once";
        // The new handler adds 10 instead of 1, so the total tells which handlers ran: 1 + 10 =
        // 11, while an old one still subscribed would make it 12.
        moved = events.Subscribe([&](const MatchEvent&) { heard += 10; });
        events.Publish(PlayerWon{});
        EXPECT_EQ(heard, 11) << "replacing a subscription ends the old one";
    }
    events.Publish(PlayerWon{});
    EXPECT_EQ(heard, 11);
    EXPECT_FALSE(events.on());
}

TEST(MatchEvents, AHandlerMayCancelAnotherOrSubscribeWhileHearing) {
    MatchEvents events;
    std::vector<std::string> heard;
    MatchEvents::Subscription later;
    MatchEvents::Subscription added;
    MatchEvents::Subscription first = events.Subscribe([&](const MatchEvent&) {
        heard.push_back("first");
        // Captured by reference, since `later` gets its handler only after this one is subscribed.
        // In the second round this cancels a subscription that has already ended.
        later.Cancel();
        // The size is 1 only in the first round; in the second it is already 2, so just one
        // handler is added.
        if (heard.size() == 1)
            added = events.Subscribe([&](const MatchEvent&) { heard.push_back("added"); });
    });
    later = events.Subscribe([&](const MatchEvent&) { heard.push_back("later"); });
    events.Publish(PlayerDied{});
    // the cancelled one is not called in the round it was cancelled in; the added one waits for the next
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    events.Publish(PlayerDied{});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(MatchEvents, ASubscriptionMayOutliveItsEvents) {
    MatchEvents::Subscription kept;
    {
        MatchEvents events;
        kept = events.Subscribe([](const MatchEvent&) {});
    }
    kept.Cancel();  // nothing left to leave; must not touch the gone list
    SUCCEED();
}

}  // namespace
