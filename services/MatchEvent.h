#pragma once

#include <string>
#include <variant>
#include <vector>

#include "services/SceneState.h"
#include "services/UIState.h"

// What happens in a match, as values: each kind is one struct, and a match event is one of them. The
// match publishes them through its MatchEvents; the trace, the autopilot's report, analytics and tests
// each take what they need. Characters are named as the match names them ("Player", a bot's name).

struct SceneStateChanged {  // the match's state moved on
    SceneState value;
};
struct UiStateChanged {  // the interface showed another screen
    UIState value;
};
struct TextPopped {  // the match's news flashed on screen (or, under a result screen, only told)
    std::string text;
    std::string color;  // "#RRGGBB"
    bool repeat = false;
};
struct SoundPlayed {
    std::string name;
    double pitch = 1.0;
};
struct LevelBuilt {
    int level = 0;      // the level as the player counts it
    int realLevel = 0;  // the layout it plays, after cycling over the five
};
struct BombHopped {  // the hand-out's bomb moved to a character
    std::string target;
};
struct BombReleased {};  // the hand-out let the bomb go
struct CarrierChanged {
    enum class By { Pickup, Pass };
    std::string who;
    By by = By::Pickup;
};
struct CoinTaken {
    std::string who;
};
struct BombExploded {
    std::vector<std::string> victims;
};
struct CharacterKilled {
    std::string who;
};
struct PlayerDied {};
struct PlayerWon {};
struct LevelStarted {  // for analytics: a level's match began
    std::string level;
};
struct LevelFinished {  // for analytics: a level's result screen was left
    bool completed = false;
    float score = 0.0f;
    std::string level;
};
// What each button of a result screen credits, told once the screen's buttons take presses.
struct ResultOffered {
    UIState screen;
    int rewarded = 0;  // ButtonRewarded
    int normal = 0;    // ButtonNormal
};
// The coins the player's match paid into the store as its result screen was left.
struct CoinsBooked {
    int coins = 0;
};
// The player bought a look in the wardrobe (analytics hears of it too), or put one on.
struct SkinChanged {
    enum class Action { Bought, Worn };
    Action action = Action::Worn;
    std::string id;  // the look's id
    int price = 0;   // the look's price in coins
};

using MatchEvent =
    std::variant<SceneStateChanged, UiStateChanged, TextPopped, SoundPlayed, LevelBuilt, BombHopped,
                 BombReleased, CarrierChanged, CoinTaken, BombExploded, CharacterKilled, PlayerDied,
                 PlayerWon, LevelStarted, LevelFinished, ResultOffered, CoinsBooked, SkinChanged>;
