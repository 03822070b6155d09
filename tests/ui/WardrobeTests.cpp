// The main menu's wardrobe, played through the real scene: when it opens, what its button buys or puts on
// with the coins the store holds, what the trace and analytics hear of it, and that nothing that works the
// card, nor the quick click that closes any card of the menu, starts a match; and how the camera frames the
// character while the card is up.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/analytics/MemoryAnalytics.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiRect.h"
#include "services/Looks.h"
#include "tests/ui/UiSceneHelpers.h"
#include "ui/HowToPlayCard.h"

using ui_scene::Named;

namespace {

// The cheapest look with a price.
int DearLook() {
    // Starts at 1 because look 0 is the free one worn at the start. It takes the first priced look
    // in list order, which is the cheapest as long as prices rise along the list.
    for (std::size_t i = 1; i < Looks().size(); ++i) {
        if (Looks()[i].price > 0)
            return static_cast<int>(i);
    }
    // Means that no look has a price. The value must not reach PriceOf, where the cast to size_t
    // would turn it into a huge index.
    return -1;
}

int PriceOf(int look) {
    return Looks()[static_cast<std::size_t>(look)].price;
}

// A game on a store holding `coins` and the looks listed in `owned` (as the store keeps them).
std::unique_ptr<GameScene> MenuWith(int coins, const std::string& owned = "", bool settle = true) {
    // The store is filled before it moves into the scene, so the game finds the coins and looks
    // there from its first frame.
    auto store = std::make_unique<MemoryPrefsStore>();
    store->SetInt("coin", coins);
    if (!owned.empty())
        store->SetString("skin", owned);
    auto game = std::make_unique<GameScene>(std::move(store), 3);
    if (settle) {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not
        // compile in a function that returns one.
        EXPECT_TRUE(game->RunUntil([&] { return game->ui().guiActiveState == UIState::MainMenu; }));
        // One more frame in the settled state, before a test looks for the menu's buttons.
        game->Frames(1);
    }
    return game;
}

// Runs a frame first, so that the widget's place is read after whatever the test changed just
// before, such as a card opening. The widget must carry a UiRect, since the result of Get is not
// checked; an unknown name throws in Named.
void TapOn(GameScene& game, const std::string& widget) {
    game.Frames(1);
    game.Tap(Named(game, widget).Get<UiRect>()->screenRect().center());
}

// Press and release fall in separate frames, so the scene sees the key go down in one and up in
// the next, and the same key can be pressed afresh afterwards.
void PressKey(GameScene& game, Key key) {
    game.engine.input.Push(InputEvent::KeyDown(key));
    game.Frames(1);
    game.engine.input.Push(InputEvent::KeyUp(key));
    game.Frames(1);
}

// Asks about the whole hierarchy, so a widget that is active itself but sits under a hidden parent
// counts as not shown.
bool Shown(GameScene& game, const std::string& widget) {
    return Named(game, widget).activeInHierarchy();
}

// Every state but MainMenu counts, so a match that has already ended still shows up as started.
bool MatchStarted(const GameScene& game) {
    return game.gameplay().state() != SceneState::MainMenu;
}

std::string Label(GameScene& game, const std::string& widget) {
    return ui_scene::TextOf(Named(game, widget)).text;
}

// Browses the open card to `look` with the right arrow.
void BrowseTo(GameScene& game, int look) {
    // Relies on the arrow going round from the last look to the first, which is how a lower index
    // is reached. The card must be open and the index valid, or the condition never turns false
    // and the loop does not end.
    while (game.ui().wardrobe().browsed() != look)
        TapOn(game, "NextLookButton");
}

}  // namespace

TEST(Wardrobe, OpensOnlyOnTheSettledMenuWithNothingElseUpAndNeverDuringAMatch) {
    // Not settled on purpose: the first checks need the menu as it is before its sections have
    // appeared.
    auto game = MenuWith(0, "", false);
    Wardrobe& wardrobe = game->ui().wardrobe();
    // before the menu settles
    game->Frames(1);
    // The direct call and the key are both tried, since the rule has to hold for each way in.
    wardrobe.Open();
    PressKey(*game, Key::L);
    EXPECT_FALSE(wardrobe.isOpen()) << "opened before the menu settled";
    EXPECT_FALSE(Shown(*game, "WardrobeButton"));

    ASSERT_TRUE(game->RunUntil([&] { return game->ui().guiActiveState == UIState::MainMenu; }));
    game->Frames(1);
    ASSERT_TRUE(Shown(*game, "WardrobeButton"));
    // not over the settings
    game->ui().settings().Open();
    wardrobe.Open();
    EXPECT_FALSE(wardrobe.isOpen()) << "opened over the settings";
    game->ui().settings().Close();

    // This tap lands on the menu, where a tap elsewhere starts a match, so it also checks that the
    // button keeps the tap to itself.
    TapOn(*game, "WardrobeButton");
    ASSERT_TRUE(wardrobe.isOpen());
    EXPECT_FALSE(MatchStarted(*game)) << "the tap that opened the wardrobe started the match";
    EXPECT_FALSE(Shown(*game, "SettingsButton")) << "the settings do not open over the wardrobe";
    TapOn(*game, "WardrobeCloseButton");
    EXPECT_FALSE(wardrobe.isOpen());

    // during a match, started once the camera is back on the menu's view
    ASSERT_TRUE(game->RunUntil([&] { return game->ui().MainMenuSettled(); }, 1.0));
    game->Tap();
    ASSERT_TRUE(MatchStarted(*game));
    game->Frames(30);
    EXPECT_FALSE(Shown(*game, "WardrobeButton")) << "the button leaves with the menu";
    wardrobe.Open();
    PressKey(*game, Key::L);
    PressKey(*game, Key::PadY);
    EXPECT_FALSE(wardrobe.isOpen()) << "opened during a match";
}

TEST(Wardrobe, TheHowToPlayCardKeepsItShut) {
    auto store = std::make_unique<MemoryPrefsStore>();
    GameScene game(std::move(store), 3);
    // The offer is made before the first frame, and the card is up one frame after the menu
    // settles. The wardrobe is then refused although the menu itself is ready.
    HowToPlayCard::Offer(game.engine);
    ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
    game.Frames(1);
    ASSERT_TRUE(Shown(game, "HowToPlayCard"));
    game.ui().wardrobe().Open();
    PressKey(game, Key::L);
    EXPECT_FALSE(game.ui().wardrobe().isOpen());
}

TEST(Wardrobe, ItsButtonBuysWithTheStoredCoinsOrWearsWhatIsOwnedAndTheTraceAndAnalyticsHearOfIt) {
    const int look = DearLook();
    // Guards the index before PriceOf uses it, as DearLook gives -1 when nothing has a price.
    ASSERT_GT(look, 0);
    const int price = PriceOf(look);
    const std::string id(Looks()[static_cast<std::size_t>(look)].id);
    // One row for each outcome of the button. With a price of 50, say, the rows start with 52, 49
    // and 52 coins and end with 2, 49 and 52: the first buys, the second is 50 - 49 = 1 short and
    // so reads "1 more", the third wears what it owns at no cost.
    struct Case {
        const char* name;
        int coins;
        bool owned;
        std::string labelBefore;  // what the card's button says
        bool bought;
        bool worn;
    } cases[] = {
        {"enough coins", price + 2, false, std::to_string(price), true, true},
        {"one coin too few", price - 1, false, "1 more", false, false},
        {"owned already", price + 2, true, "WEAR", false, true},
    };
    for (const Case& c : cases) {
        auto memory = std::make_unique<MemoryAnalytics>();
        // Taken before the pointer is moved away below. The object itself stays where it is and
        // belongs to the game from then on, so the reference holds until the game goes at the end
        // of the round.
        MemoryAnalytics& analytics = *memory;
        auto game = MenuWith(c.coins, c.owned ? id : "");
        // Put in place only once the menu has settled, so events from the start-up are not in it
        // and the exact count further down holds.
        game->engine.analytics = std::move(memory);
        TapOn(*game, "WardrobeButton");
        BrowseTo(*game, look);
        EXPECT_EQ(Label(*game, "LookActionText"), c.labelBefore) << c.name;
        TapOn(*game, "LookActionButton");

        PlayerPreferences& prefs = game->preferences();
        int coinsAfter = c.coins - (c.bought ? price : 0);
        EXPECT_EQ(prefs.coins(), coinsAfter) << c.name;
        // Without a successful press the player still wears look 0, the one from the start.
        EXPECT_EQ(prefs.WornLook(), c.worn ? look : 0) << c.name;
        EXPECT_EQ(Label(*game, "CollectibleText"), std::to_string(coinsAfter)) << c.name << ": the counter";
        EXPECT_EQ(Label(*game, "LookActionText"), c.worn ? "WORN" : c.labelBefore) << c.name;
        EXPECT_EQ(Label(*game, "LookStatus"), c.worn ? "WORN" : std::to_string(price)) << c.name;

        // Trace entries of both kinds go into one list in the order they came, so the comparison
        // checks their order as well as their content.
        std::vector<std::string> heard;
        for (const GameScene::Event& e : game->events) {
            if (e.name == "skin")
                heard.push_back(e.Field("action") + " " + e.Field("id") + " " +
                                std::to_string(std::get<SkinChanged>(e.value).price));
            if (e.name == "analytics" && e.Field("name") == "skin_bought")
                heard.push_back("analytics " + e.Field("id"));
        }
        std::vector<std::string> expected;
        if (c.bought)
            expected = {"bought " + id + " " + std::to_string(price), "analytics " + id};
        // Buying also puts the look on. The first case therefore expects three entries (bought,
        // analytics, worn), the second none and the third only "worn", which carries the look's
        // price although nothing was paid.
        if (c.worn)
            expected.push_back("worn " + id + " " + std::to_string(price));
        EXPECT_EQ(heard, expected) << c.name;
        // Stops here on a wrong count, because the first event is read next.
        ASSERT_EQ(analytics.events().size(), c.bought ? 1u : 0u) << c.name;
        if (c.bought) {
            // A find result of 0 means that the line begins with this text. Whatever follows the
            // price is left open, so further fields do not break the test.
            EXPECT_EQ(analytics.events()[0].JsonLine().find("{\"event\":\"skin_bought\",\"id\":\"" + id +
                                                            "\",\"price\":" + std::to_string(price) + ","),
                      0u)
                << analytics.events()[0].JsonLine();
        }
        EXPECT_FALSE(MatchStarted(*game)) << c.name << ": working the card started a match";
    }
}

TEST(Wardrobe, KeysAndTheGamepadWorkItAndWhateverClosesItStartsNoMatch) {
    // Each way of closing gets a fresh game, and all of them share the same walk through browsing,
    // buying and wearing first.
    const int look = DearLook();
    struct Close {
        const char* name;
        std::function<void(GameScene&)> give;
    } closes[] = {
        {"the close button", [](GameScene& g) { TapOn(g, "WardrobeCloseButton"); }},
        {"Escape", [](GameScene& g) { PressKey(g, Key::Escape); }},
        {"L", [](GameScene& g) { PressKey(g, Key::L); }},
        {"gamepad B", [](GameScene& g) { PressKey(g, Key::PadB); }},
    };
    for (const Close& close : closes) {
        // Holds exactly the price, the smallest sum that still buys the look.
        auto game = MenuWith(PriceOf(look));
        Wardrobe& wardrobe = game->ui().wardrobe();
        PressKey(*game, Key::PadY);
        ASSERT_TRUE(wardrobe.isOpen()) << close.name;
        // From look 0, Right goes to 1, Left back to 0 and the pad's left on to the last look,
        // size - 1.
        PressKey(*game, Key::Right);
        PressKey(*game, Key::Left);
        PressKey(*game, Key::PadLeft);
        EXPECT_EQ(wardrobe.browsed(), static_cast<int>(Looks().size()) - 1) << "browsing goes round the end";
        BrowseTo(*game, look);
        PressKey(*game, Key::Enter);
        EXPECT_EQ(game->preferences().WornLook(), look) << "Enter buys and wears";
        BrowseTo(*game, 0);
        PressKey(*game, Key::PadA);
        EXPECT_EQ(game->preferences().WornLook(), 0) << "the pad's A wears the owned free look";

        // PressKey is not used here because the key has to be looked at between its press and its
        // release. The card must have used up the Escape by the end of that frame, so that
        // KeyPressed no longer reports it to whoever asks next.
        game->engine.input.Push(InputEvent::KeyDown(Key::Escape));
        game->Frames(1);
        bool escapeLeft = game->engine.input.KeyPressed(Key::Escape);
        game->engine.input.Push(InputEvent::KeyUp(Key::Escape));
        game->Frames(1);
        EXPECT_FALSE(escapeLeft) << "the Escape that closes the card would end the run too";
        EXPECT_FALSE(wardrobe.isOpen());
        // Opened again so that the way of closing under test has a card to close; the Escape above
        // has already shut the first one.
        PressKey(*game, Key::L);
        ASSERT_TRUE(wardrobe.isOpen());

        close.give(*game);
        EXPECT_FALSE(wardrobe.isOpen()) << close.name;
        // Gives a press that slipped through to the menu ten frames in which to start a match.
        game->Frames(10);
        EXPECT_FALSE(MatchStarted(*game)) << close.name << " closed the card and started a match";
        EXPECT_TRUE(Shown(*game, "WardrobeButton")) << close.name;
        // The other half of the rule: once the camera is back, the menu must take taps again, so a
        // menu left deaf by the closing fails here.
        ASSERT_TRUE(game->RunUntil([&] { return game->ui().MainMenuSettled(); }, 1.0)) << close.name;
        game->Tap();
        EXPECT_TRUE(MatchStarted(*game)) << close.name << ": the next tap starts the match";
    }
}

// A click quick enough to go down and up within one frame, on what closes each card of the menu.
TEST(MenuCards, AClickThatClosesACardWithinOneFrameStartsNoMatch) {
    // Says how each card is opened, what closes it and how to tell that it is up, so that one loop
    // can work all three.
    struct Card {
        const char* name;
        const char* opener;  // tapped to open it, or null for the card of a first launch
        const char* closer;
        std::function<bool(GameScene&)> open;
    } cards[] = {
        {"wardrobe", "WardrobeButton", "WardrobeCloseButton",
         [](GameScene& g) { return g.ui().wardrobe().isOpen(); }},
        {"settings", "SettingsButton", "DoneButton", [](GameScene& g) { return g.ui().settings().isOpen(); }},
        {"how to play", nullptr, "HowToPlayCard", [](GameScene& g) { return g.ui().howToPlay().shown(); }},
    };
    for (const Card& card : cards) {
        GameScene game(std::make_unique<MemoryPrefsStore>(), 3);
        // Offered in every round, so the how-to-play card is up each time. It is the card under
        // test when there is no opener; otherwise it is dismissed first, since it keeps the
        // wardrobe shut.
        HowToPlayCard::Offer(game.engine);
        ASSERT_TRUE(game.RunUntil([&] { return game.ui().guiActiveState == UIState::MainMenu; }));
        game.Frames(1);
        if (card.opener) {
            game.ui().howToPlay().Dismiss();
            TapOn(game, card.opener);
        }
        game.Frames(1);
        ASSERT_TRUE(card.open(game)) << card.name;
        // Read while the card is still up, as the closer has to be hit where it stands now.
        glm::vec2 at = Named(game, card.closer).Get<UiRect>()->screenRect().center();
        // Both events are queued before any frame runs, so one frame sees the press and the
        // release together. Tap spreads them over two frames and would miss this case.
        game.engine.input.Push(InputEvent::PointerDown(at));
        game.engine.input.Push(InputEvent::PointerUp(at));
        // The second frame matters: with the card gone, a click that was not used up would reach
        // the menu there.
        game.Frames(2);
        EXPECT_FALSE(card.open(game)) << card.name;
        EXPECT_FALSE(MatchStarted(game)) << card.name;
    }
}

namespace {
struct Screen {
    const char* name;
    int width;
    int height;
    glm::vec4 insets;  // left, top, right, bottom, in device pixels
    bool column;       // the game kept to a portrait column, as on a desktop or beside a turned phone
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Screen.
// Without it, a failure would print the parameter as raw bytes.
void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.name;
}

// Where the character's drawn figure, piece included, lies on the screen.
Rect OnScreen(GameScene& game, SceneObject& character) {
    const Camera& camera = *Camera::Main(game.engine.scene);
    // The bounds start inside out, so the first point sets both. If nothing is drawn they stay
    // that way, and the result has a negative width and height.
    glm::vec2 low(1e9f), high(-1e9f);
    for (MeshRenderer* renderer : character.GetAllInDescendants<MeshRenderer>()) {
        // Leaves out what is not drawn, so hidden parts of the character do not stretch the
        // rectangle.
        if (!renderer->mesh || !renderer->object().activeInHierarchy())
            continue;
        glm::mat4 world = renderer->transform().localToWorldMatrix();
        for (glm::vec3 point : renderer->mesh->Vertices()) {
            // Projects every vertex rather than the corners of a bounding box, which would come
            // out larger than the figure and blur the size checks. The depth is dropped
            // afterwards.
            glm::vec3 seen = camera.WorldToScreenPoint(glm::vec3(world * glm::vec4(point, 1.0f)));
            low = glm::min(low, glm::vec2(seen));
            high = glm::max(high, glm::vec2(seen));
        }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Needs no members of its own; it only ties the tests to a Screen as their parameter.
class WardrobeCloseUp : public ::testing::TestWithParam<Screen> {};
}  // namespace

// While the card is up the camera frames the character large in the free space above it, whatever the
// screen's shape and the look's height; closing it eases the camera back, and the menu takes a tap again
// only once it is on the menu's own view.
TEST_P(WardrobeCloseUp, FramesTheCharacterLargeAboveTheCardAndGivesTheMenuBackOnItsOwnView) {
    const Screen& screen = GetParam();
    // Not settled yet, because the screen's size, column and insets are to be in place before the
    // menu settles and its view is measured.
    auto game = MenuWith(0, "", false);
    Display& display = game->engine.display;
    display.SetDeviceSize(screen.width, screen.height);
    display.SetPortraitColumn(screen.column, ColumnRule::WiderThanPhone);
    display.SetSafeAreaInsets(screen.insets.x, screen.insets.y, screen.insets.z, screen.insets.w);
    ASSERT_TRUE(game->RunUntil([&] { return game->ui().MainMenuSettled(); }));
    game->Seconds(0.5);
    SceneObject& player = game->Player();
    Transform& camera = Camera::Main(game->engine.scene)->transform();
    // Kept as copies: the camera moves while the card is up, and these are the values it has to
    // come back to.
    const glm::vec3 menuView = camera.position();
    const Rect onMenu = OnScreen(*game, player);

    PressKey(*game, Key::L);
    ASSERT_TRUE(game->ui().wardrobe().isOpen());
    Rect stage = Named(*game, "WardrobeStage").Get<UiRect>()->screenRect();
    Rect card = Named(*game, "WardrobeCard").Get<UiRect>()->screenRect();
    Rect strip = Named(*game, "LevelProgress").Get<UiRect>()->screenRect();
    Rect safe = display.safeArea();
    // Screen y grows upwards here, so the stage's lower edge is compared with the card's upper
    // one.
    ASSERT_GE(stage.y, card.yMax()) << "the stage is above the card";
    ASSERT_LE(stage.yMax(), safe.yMax());
    for (const char* id : {"classic", "wizard", "bunny"}) {
        BrowseTo(*game, LookIndex(id));
        // Time for the camera to settle on the new look before the figure is measured.
        game->Seconds(0.5);
        Rect figure = OnScreen(*game, player);
        SCOPED_TRACE(std::string(id) + ": the figure spans " + std::to_string(figure.y) + " to " +
                     std::to_string(figure.yMax()) + " of a stage from " + std::to_string(stage.y) + " to " +
                     std::to_string(stage.yMax()));
        // On a stage 400 pixels high the figure must take up more than 340. The checks below keep
        // it between the card's upper edge and the strip's lower one, so it cannot pass by
        // spilling over.
        EXPECT_GT(figure.height, 0.85f * stage.height) << "large";
        EXPECT_GT(figure.height, 3.0f * onMenu.height) << "larger than on the menu";
        EXPECT_GE(figure.y, card.yMax()) << "clear of the card";
        EXPECT_LE(figure.yMax(), strip.y) << "clear of the strip";
        // Allows for a figure that is not symmetrical: on a stage 360 pixels wide its middle may
        // lie up to 72 pixels off.
        EXPECT_NEAR(figure.center().x, stage.center().x, 0.2f * stage.width) << "across the middle";
    }

    PressKey(*game, Key::Escape);
    EXPECT_FALSE(game->ui().wardrobe().isOpen());
    // A closed card is not yet a settled menu. Were this true at once, a tap could start a match
    // from the close-up view.
    EXPECT_FALSE(game->ui().MainMenuSettled()) << "the camera is still on its way back";
    ASSERT_TRUE(game->RunUntil([&] { return game->ui().MainMenuSettled(); }, 1.0));
    EXPECT_LT(glm::distance(camera.position(), menuView), 1e-3f) << "back on the menu's view";
    Rect back = OnScreen(*game, player);
    // Position and size are compared on the screen too, within a pixel or two, since the camera's
    // position says nothing of its direction or field of view.
    EXPECT_NEAR(back.y, onMenu.y, 1.0f);
    EXPECT_NEAR(back.height, onMenu.height, 2.0f);
    game->Tap();
    EXPECT_TRUE(MatchStarted(*game));
}

// Covers small and tall phones, a turned one and a desktop, with and without insets. On
// Phone390x844, 844 - 47 - 34 = 763 pixels remain between the top and bottom insets. The names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Screens, WardrobeCloseUp,
                         ::testing::Values(Screen{"Phone360x640", 360, 640, {0, 0, 0, 0}, false},
                                           Screen{"Phone390x844", 390, 844, {0, 47, 0, 34}, false},
                                           Screen{"Turned844x390", 844, 390, {47, 0, 47, 21}, true},
                                           Screen{"Desktop1280x800", 1280, 800, {0, 0, 0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu waits for the camera's return just as long in a run that makes no picture, where the camera
// itself stays put: an input script plays alike in a window and headless.
TEST(WardrobeCloseUp, ARunWithoutAPictureWaitsForTheCameraAsLong) {
    std::vector<int> waits;
    for (bool pictures : {true, false}) {
        auto game = MenuWith(0);
        // Switched after MenuWith has settled the menu, so both runs come to the card from the
        // same start.
        game->engine.pictures = pictures;
        ASSERT_TRUE(game->RunUntil([&] { return game->ui().MainMenuSettled(); }));
        glm::vec3 menuView = Camera::Main(game->engine.scene)->transform().position();
        PressKey(*game, Key::L);
        game->Seconds(1.0);
        // One check for both runs: the distance must exceed 0.5 with pictures and must not without
        // them.
        EXPECT_EQ(glm::distance(Camera::Main(game->engine.scene)->transform().position(), menuView) > 0.5f,
                  pictures)
            << "only a picture's camera moves";
        PressKey(*game, Key::Escape);
        int frames = 0;
        // The limit of 120 frames ends the loop if the menu never settles. Counting starts after
        // the two frames of PressKey, alike in both runs.
        while (!game->ui().MainMenuSettled() && frames < 120) {
            game->Frames(1);
            ++frames;
        }
        waits.push_back(frames);
    }
    // Rules out a match of two waits that are both next to nothing, which would make the equality
    // below prove little.
    EXPECT_GT(waits[0], 5);
    EXPECT_EQ(waits[1], waits[0]);
}
