// The page's address read as the command line: each parameter's accepted and refused values, and the
// sentence that names a refused one.
#include <gtest/gtest.h>

#include "app/web/AddressOptions.h"

namespace {
TEST(AddressOptions, ReadsEveryParameter) {
    // The seed is 2^64 - 1, the largest value 64 bits hold. In the input, %2F decodes to a slash
    // and the plus sign to a space.
    AddressOptions options = AddressOptions::Parse(
        "?seed=18446744073709551615&level=4&autoplay=1&matches=3&input=a%2Fb+c.jsonl&trace=1");
    EXPECT_TRUE(options.problems.empty());
    EXPECT_EQ(options.seed, 18446744073709551615ull);
    EXPECT_EQ(options.level, 4);
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.matches, 3);
    EXPECT_EQ(options.input, "a/b c.jsonl");
    EXPECT_TRUE(options.trace);
    // the highest level there is
    EXPECT_EQ(AddressOptions::Parse("level=1000000000").level, 1000000000);
}

TEST(AddressOptions, NothingGivenIsTheDefaultRun) {
    // Empty pairs and parameters the game does not know are passed over without a problem being
    // noted, so an address with tracking parameters still starts a default run.
    for (const char* query : {"", "?", "?&&", "?utm_source=x&fbclid=1"}) {
        SCOPED_TRACE(query);
        AddressOptions options = AddressOptions::Parse(query);
        EXPECT_TRUE(options.problems.empty());
        EXPECT_FALSE(options.seed);
        EXPECT_FALSE(options.level);
        EXPECT_FALSE(options.autoplay);
        EXPECT_EQ(options.matches, 1);
        EXPECT_TRUE(options.input.empty());
        EXPECT_FALSE(options.trace);
    }
}

TEST(AddressOptions, BadValuesAreNamedAndLeftOut) {
    // Pairs one refused parameter with the exact sentence expected for it.
    struct Case {
        const char* query;
        const char* problem;
    };
    // Several rows sit right at a limit: 18446744073709551616 is 2^64, one more than a seed can
    // hold, and 1000000001 is one above the highest level. 2147483647 fits a 32-bit int and is
    // refused all the same. Broken escapes such as %4 appear in the sentence as they were typed.
    const Case cases[] = {
        {"seed=abc", "seed=abc is left out: seed must be a whole number of 0 or more"},
        {"seed=-1", "seed=-1 is left out: seed must be a whole number of 0 or more"},
        {"seed=18446744073709551616",
         "seed=18446744073709551616 is left out: seed must be a whole number of 0 or more"},
        {"seed=7x", "seed=7x is left out: seed must be a whole number of 0 or more"},
        {"level=0", "level=0 is left out: level must be a whole number from 1 to 1000000000"},
        {"level=2.5", "level=2.5 is left out: level must be a whole number from 1 to 1000000000"},
        {"level=99999999999",
         "level=99999999999 is left out: level must be a whole number from 1 to 1000000000"},
        {"level=1000000001",
         "level=1000000001 is left out: level must be a whole number from 1 to 1000000000"},
        {"level=2147483647",
         "level=2147483647 is left out: level must be a whole number from 1 to 1000000000"},
        {"matches=", "matches= is left out: matches must be a whole number of 1 or more"},
        {"autoplay=yes", "autoplay=yes is left out: autoplay must be 1 or 0"},
        {"trace=2", "trace=2 is left out: trace must be 1 or 0"},
        {"input=", "input= is left out: input must be the address of an input script"},
        {"replay=", "replay= is left out: replay must be the address of a replay"},
        {"record=2", "record=2 is left out: record must be 1 or 0"},
        {"level=%4", "level=%4 is left out: level must be a whole number from 1 to 1000000000"},
        {"seed=%zz1", "seed=%zz1 is left out: seed must be a whole number of 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // A good parameter follows the bad one, to show that a refusal does not stop the reading.
        // The check on it exempts the row that is about autoplay itself.
        AddressOptions options = AddressOptions::Parse(std::string("?") + c.query + "&autoplay=1");
        // Must stop on a wrong count, as the first problem is read next.
        ASSERT_EQ(options.problems.size(), 1u);
        EXPECT_EQ(options.problems[0], c.problem);
        // the rest of the address still counts
        EXPECT_TRUE(options.autoplay || std::string(c.query).starts_with("autoplay"));
        // These hold for every row: a refused value leaves its option as if it had not been given.
        EXPECT_FALSE(options.seed);
        EXPECT_FALSE(options.level);
        EXPECT_EQ(options.matches, 1);
    }
}

TEST(AddressOptions, AReplayIsTheOneScriptPlayed) {
    // The replay wins although the input comes first, so the order in the address does not decide.
    // %2B is needed for a plus sign in the name, because a bare one would be read as a space; the
    // sentence shows the decoded name.
    AddressOptions options = AddressOptions::Parse("?input=a.jsonl&replay=r%2B1.jsonl&record=1");
    EXPECT_EQ(options.replay, "r+1.jsonl");
    EXPECT_TRUE(options.input.empty());
    EXPECT_TRUE(options.record);
    ASSERT_EQ(options.problems.size(), 1u);
    EXPECT_EQ(options.problems[0], "input=a.jsonl is left out: replay=r+1.jsonl is the script played");
}

TEST(AddressOptions, FlagsTakeOneOrZeroOrNothing) {
    // A bare name switches the flag on, "true" counts like 1, and when a flag is given twice the
    // later value holds.
    EXPECT_TRUE(AddressOptions::Parse("autoplay").autoplay);
    EXPECT_TRUE(AddressOptions::Parse("autoplay=true").autoplay);
    EXPECT_FALSE(AddressOptions::Parse("autoplay=1&autoplay=0").autoplay);
}

TEST(AddressOptions, DecodesEscapes) {
    EXPECT_EQ(AddressOptions::Decode("a%20b+c%2fd"), "a b c/d");
    // A percent sign without two hex digits after it makes the whole text undecodable; it is not
    // kept as a literal character. Digits in lower case, as in %2f above, are accepted.
    EXPECT_EQ(AddressOptions::Decode("%"), std::nullopt);
    EXPECT_EQ(AddressOptions::Decode("%4"), std::nullopt);
    EXPECT_EQ(AddressOptions::Decode("%g0"), std::nullopt);
}
}  // namespace
