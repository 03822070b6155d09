#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/time/Clock.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {
// The game draws 480 pixels across a 540-pixel screen: scripts speak screen pixels, the game render pixels.
constexpr float renderScale = 480.0f / 540.0f;

// Pairs an event with the clock's frame count when the observer saw it, so a test can check when
// it was applied as well as what it was.
struct Heard {
    std::int64_t frame;
    InputEvent event;
};

// Loads `file` and plays it frame by frame at 1/60 s, as a headless run does; returns every event applied.
std::vector<Heard> Replay(const std::filesystem::path& file, int frames) {
    ScriptedInput script;
    InputScript::Load(file, renderScale, script);
    Input input;
    input.SetSource(&script);
    Clock clock;
    std::vector<Heard> heard;
    input.observer = [&](const InputEvent& event) { heard.push_back({clock.frameCount, event}); };
    for (int i = 0; i < frames; ++i) {
        // Time moves on before the sample, so an event lands in the first frame whose time has
        // reached its own: 0.31 s is 18.6 frames and therefore waits for frame 19.
        clock.Advance(1.0f / 60.0f);
        input.Sample(clock.time);
    }
    return heard;
}

using Played = std::vector<std::pair<int, InputEvent>>;

// Pushes each event in its frame into live input, as a window would, for `frames` frames at 1/60 s, and
// returns the script the input's recorder wrote.
std::string Record(const Played& played, int frames) {
    std::ostringstream recording;
    Input input;
    Clock clock;
    // The stamp is the clock's time at the sample that applies the event. The scale given here
    // must be the one Replay loads with, or positions would not come back as they went in.
    input.observer = [&](const InputEvent& event) {
        InputScript::WriteLine(recording, clock.time, event, renderScale);
    };
    // Walks through the list once, so `played` must be sorted by frame. An event whose frame is
    // below 1 or earlier than its predecessor's would block the ones after it, and those later
    // than `frames` are not pushed.
    std::size_t next = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        for (; next < played.size() && played[next].first == frame; ++next)
            input.Push(played[next].second);
        clock.Advance(1.0f / 60.0f);
        input.Sample(clock.time);
    }
    return recording.str();
}

// Returns the loader's complaint as text. Only InputScript::Error is caught, so an exception of
// another type still fails the test, and a script that loads gives no text for the callers' checks
// to match.
std::string LoadError(const std::filesystem::path& file) {
    ScriptedInput script;
    try {
        InputScript::Load(file, 1.0f, script);
    } catch (const InputScript::Error& e) {
        return e.what();
    }
    return "";
}
}  // namespace

// Frame 40 holds two events, so the order within a frame is checked too, and the release in frame
// 61 carries no position and must come back without one. The run of 150 frames reaches past the
// last event, in frame 145.
TEST(InputScript, ARecordingReplaysEveryEventInTheFrameThatRecordedIt) {
    // Frame times such as 25/60 = 0.41667 round up at four decimals; each must still replay in its frame.
    const Played played = {
        {25, InputEvent::PointerDown({240.0f, 426.5f})},
        {26, InputEvent::PointerMove({100.25f, 700.0f})},
        {40, InputEvent::PointerUp({100.25f, 700.0f})},
        {40, InputEvent::KeyDown(Key::H)},
        {61, InputEvent{InputEvent::Kind::PointerUp, glm::vec2(0.0f), Key::H, false}},
        {61, InputEvent::KeyDown(Key::G)},
        {97, InputEvent::KeyDown(Key::Escape)},
        {145, InputEvent::KeyDown(Key::F11)},
    };
    TempFolder folder;
    const std::string recording = Record(played, 150);
    WriteFile(folder.path() / "rec.jsonl", recording);

    std::vector<Heard> heard = Replay(folder.path() / "rec.jsonl", 150);
    // The loop below indexes both lists together, so a lost or doubled event has to end the test
    // here; the recording is printed to show which one.
    ASSERT_EQ(heard.size(), played.size()) << recording;
    for (std::size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        const InputEvent& want = played[i].second;
        const InputEvent& got = heard[i].event;
        EXPECT_EQ(heard[i].frame, played[i].first);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.hasPosition, want.hasPosition);
        // The key is compared for presses only, since the other events leave it without meaning. A
        // position may lose a little in the file: x 100.25 is 112.78125 screen pixels, written as
        // 112.78 and read back as about 100.249, well within 0.01.
        if (want.kind == InputEvent::Kind::KeyDown) {
            EXPECT_EQ(got.key, want.key);
        } else if (want.hasPosition) {
            // two decimals of a screen pixel
            EXPECT_NEAR(got.position.x, want.position.x, 0.01f);
            EXPECT_NEAR(got.position.y, want.position.y, 0.01f);
        }
    }
}

// Written by hand rather than recorded, so that it also covers what the recorder need not produce:
// a blank line, a CRLF ending, a field the loader does not know and two events at one time.
TEST(InputScript, ScreenPixelsBecomeRenderPixelsAndEachEventWaitsForItsFrame) {
    TempFolder folder;
    WriteFile(folder.path() / "s.jsonl",
              "{\"t\":0.3,\"pointer\":\"down\",\"x\":270,\"y\":480}\n"
              "\n"
              "{\"t\":0.3,\"pointer\":\"move\",\"x\":540,\"y\":0}\r\n"
              "{\"t\":0.31,\"pointer\":\"up\"}\n"
              "{\"t\":1,\"key\":\"H\",\"note\":\"extra fields are ignored\"}\n");
    std::vector<Heard> heard = Replay(folder.path() / "s.jsonl", 70);
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].frame, 18) << "0.3 s is frame 18 exactly";
    EXPECT_EQ(heard[0].event.kind, InputEvent::Kind::PointerDown);
    // The scale is 480/540 = 8/9, so x 270 becomes 240 and y 480 becomes 426.67.
    EXPECT_FLOAT_EQ(heard[0].event.position.x, 240.0f);
    EXPECT_NEAR(heard[0].event.position.y, 426.6667f, 1e-3f);
    EXPECT_EQ(heard[1].frame, 18) << "events of one time keep the script's order";
    EXPECT_EQ(heard[1].event.kind, InputEvent::Kind::PointerMove);
    EXPECT_FLOAT_EQ(heard[1].event.position.x, 480.0f);
    EXPECT_EQ(heard[2].frame, 19) << "0.31 s falls in the first frame after it";
    EXPECT_FALSE(heard[2].event.hasPosition);
    EXPECT_EQ(heard[3].frame, 60);
    EXPECT_EQ(heard[3].event.key, Key::H);
}

TEST(InputScript, AMalformedLineIsNamedByFileAndLine) {
    struct Case {
        std::string line;
        const char* says;
    };
    const Case cases[] = {
        {"{\"t\":0.5,\"pointer\":\"down\"", "not a JSON object"},
        {"[0.5, \"down\"]", "not a JSON object"},
        {"{\"pointer\":\"up\"}", "\"t\" must be a number"},
        {"{\"t\":\"0.5\",\"pointer\":\"up\"}", "\"t\" must be a number"},
        {"{\"t\":-0.5,\"pointer\":\"up\"}", "\"t\" must not be negative"},
        {"{\"t\":0.1,\"pointer\":\"up\"}", "events must be in time order"},
        {"{\"t\":0.5}", "needs \"pointer\" or \"key\""},
        {"{\"t\":0.5,\"pointer\":1}", "needs \"pointer\" or \"key\""},
        {"{\"t\":0.5,\"pointer\":\"tap\",\"x\":1,\"y\":2}", "\"pointer\" must be down, move or up"},
        {"{\"t\":0.5,\"pointer\":\"down\",\"x\":1}", "\"y\" must be a number"},
        {"{\"t\":0.5,\"pointer\":\"move\",\"x\":\"1\",\"y\":2}", "\"x\" must be a number"},
        {"{\"t\":0.5,\"key\":\"Q\"}", "unknown key"},
        {"{\"t\":0.5,\"key\":7}", "unknown key"},
        {R"({"t":0.5,"pointer":"move","x":1e39,"y":2})", "\"x\" is too large"},
        {R"({"t":0.5,"pointer":"down","x":1,"y":-3.5e38})", "\"y\" is too large"},
        {std::string(R"({"t":0.5,"pointer":"up"})") + '\0' + "and the rest", "holds a NUL byte"},
        {std::string(5000, ' ') + R"({"t":0.5,"pointer":"up"})", "longer than 4096 bytes"},
        {R"({"replay":1,"build":"ab","seed":1,"level":1,"screen":[540,960]})", "must be the first line"},
        {R"({"t":0.5,"end":1})", "\"end\" must be true"},
    };
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "bad.jsonl";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // a good line and a blank one first: blank lines count
        WriteFile(file, std::string("{\"t\":0.2,\"pointer\":\"down\",\"x\":1,\"y\":1}\n\n") + c.line + "\n");
        std::string message = LoadError(file);
        EXPECT_EQ(message.rfind(file.string() + ":3: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

// No line was read, so the message carries the file's name without a line number.
TEST(InputScript, AMissingFileIsNamed) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "absent.jsonl";
    EXPECT_EQ(LoadError(file), file.string() + ": cannot be read");
}

// Steering by keys and stick is recorded and replayed like the pointer: releases, stick positions and the
// gamepad's buttons each in the frame that recorded them, so a replay steers the same drag.
TEST(InputScript, KeyReleasesTheStickAndGamepadButtonsReplayInTheirFrames) {
    // PadA goes down and up within frame 52, so both edges must be kept, in order. The stick's
    // return to the centre is an event of its own; without it a replay would leave the stick
    // pushed out.
    const Played played = {
        {30, InputEvent::KeyDown(Key::Left)},  {31, InputEvent::KeyDown(Key::W)},
        {45, InputEvent::KeyUp(Key::Left)},    {50, InputEvent::Stick({0.5f, -0.25f})},
        {52, InputEvent::KeyDown(Key::PadA)},  {52, InputEvent::KeyUp(Key::PadA)},
        {60, InputEvent::Stick({0.0f, 0.0f})}, {61, InputEvent::KeyUp(Key::W)},
    };
    TempFolder folder;
    const std::string recording = Record(played, 70);
    EXPECT_NE(recording.find(R"("key":"Left","action":"up"})"), std::string::npos) << recording;
    WriteFile(folder.path() / "rec.jsonl", recording);
    std::vector<Heard> heard = Replay(folder.path() / "rec.jsonl", 70);
    ASSERT_EQ(heard.size(), played.size()) << recording;
    for (std::size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(heard[i].frame, played[i].first);
        EXPECT_EQ(heard[i].event.kind, played[i].second.kind);
        // Exact equality is fair here, because 0.5 and -0.25 are exact both as short decimals and
        // as floats.
        if (played[i].second.kind == InputEvent::Kind::Stick)
            EXPECT_EQ(heard[i].event.position, played[i].second.position) << "stick positions are not scaled";
        else
            EXPECT_EQ(heard[i].event.key, played[i].second.key);
    }
}

TEST(InputScript, ABadKeyActionOrStickIsNamedByFileAndLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"{\"t\":0.5,\"key\":\"Up\",\"action\":\"hold\"}", "\"action\" must be down or up"},
        {"{\"t\":0.5,\"key\":\"Up\",\"action\":1}", "\"action\" must be down or up"},
        {"{\"t\":0.5,\"key\":\"up\"}", "unknown key"},
        {"{\"t\":0.5,\"stick\":[0.5]}", "\"stick\" must be [x, y]"},
        {"{\"t\":0.5,\"stick\":[0.5,\"1\"]}", "\"stick\" must be [x, y]"},
        {"{\"t\":0.5,\"stick\":[1.5,0]}", "\"stick\" must be [x, y]"},
        {"{\"t\":0.5,\"stick\":{\"x\":1,\"y\":0}}", "\"stick\" must be [x, y]"},
    };
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "bad.jsonl";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteFile(file, std::string("{\"t\":0.2,\"key\":\"Left\"}\n") + c.line + "\n");
        std::string message = LoadError(file);
        EXPECT_EQ(message.rfind(file.string() + ":2: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

// A live event is settled to what its written line replays as, so that the match recorded is the match
// its replay plays, bit for bit, whatever the screen's scale.
TEST(InputScript, ARecordedEventIsAppliedExactlyAsItsReplayWillApplyIt) {
    const float scales[] = {480.0f / 540.0f, 480.0f / 405.0f, 480.0f / 1080.0f, 480.0f / 393.0f};
    const InputEvent events[] = {
        InputEvent::PointerDown({240.123457f, 426.987654f}), InputEvent::PointerMove({0.00314f, 853.3333f}),
        InputEvent::PointerUp({479.99999f, 0.5f}), InputEvent::Stick({0.123456789f, -0.987654321f}),
        InputEvent{InputEvent::Kind::PointerUp, glm::vec2(0.0f), Key::H, false}};
    TempFolder folder;
    for (float scale : scales) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        std::ostringstream recording;
        std::vector<InputEvent> applied;
        for (const InputEvent& event : events) {
            InputEvent live = InputScript::AsReplayed(event, scale);
            InputScript::WriteLine(recording, 1.0, live, scale);
            applied.push_back(live);
        }
        WriteFile(folder.path() / "rec.jsonl", recording.str());
        ScriptedInput script;
        InputScript::Load(folder.path() / "rec.jsonl", scale, script);
        Input input;
        input.SetSource(&script);
        std::vector<InputEvent> replayed;
        input.observer = [&](const InputEvent& event) { replayed.push_back(event); };
        input.Sample(1.0);
        ASSERT_EQ(replayed.size(), applied.size()) << recording.str();
        for (std::size_t i = 0; i < applied.size(); ++i) {
            EXPECT_EQ(replayed[i].kind, applied[i].kind);
            EXPECT_EQ(replayed[i].hasPosition, applied[i].hasPosition);
            EXPECT_EQ(replayed[i].position, applied[i].position) << "line " << i + 1;
        }
        // and settling twice changes nothing more
        EXPECT_EQ(InputScript::AsReplayed(applied[0], scale).position, applied[0].position);
    }
}

TEST(InputScript, AReplaysFirstLineIsLeftToItsStartAndItsEndLineSaysWhenItEnds) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "replay.jsonl";
    WriteFile(file,
              "{\"replay\":1,\"build\":\"ab\",\"seed\":1,\"level\":1,\"screen\":[540,960]}\n"
              "{\"t\":0.3,\"pointer\":\"down\",\"x\":270,\"y\":480}\n"
              "{\"t\":0.5,\"pointer\":\"up\"}\n"
              "{\"t\":2.25,\"end\":true}\n");
    ScriptedInput script;
    EXPECT_EQ(InputScript::Load(file, renderScale, script), std::optional<double>(2.25));
    EXPECT_EQ(Replay(file, 60).size(), 2u);

    WriteFile(folder.path() / "plain.jsonl", "{\"t\":0.3,\"key\":\"H\"}\n");
    EXPECT_EQ(InputScript::Load(folder.path() / "plain.jsonl", renderScale, script), std::nullopt);

    WriteFile(file, "{\"t\":2.25,\"end\":true}\n{\"t\":3,\"key\":\"H\"}\n");
    EXPECT_EQ(LoadError(file), file.string() + ":2: nothing may follow the \"end\" line");

    std::ostringstream ended;
    InputScript::WriteEnd(ended, 25.0 / 60.0);
    EXPECT_EQ(ended.str(), "{\"t\":0.4166,\"end\":true}\n") << "cut, never after the frame it ends in";
}

// The window losing focus lets go of a held pointer (without a release), the keys and the stick; a
// recording marks it, and its replay lets go in the same frame, so the drag ends there too.
TEST(InputScript, LettingGoWhenTheWindowLosesFocusReplaysInItsFrame) {
    struct Seen {
        bool held, left;
        glm::vec2 stick, position;
        bool operator==(const Seen&) const = default;
    };
    auto seen = [](const Input& input) {
        return Seen{input.pointer().held, input.KeyHeld(Key::Left), input.stick(), input.pointer().position};
    };
    constexpr int frames = 40;
    std::ostringstream recording;
    std::vector<Seen> live;
    {
        Input input;
        Clock clock;
        input.observer = [&](InputEvent& event) {
            event = InputScript::AsReplayed(event, renderScale);
            InputScript::WriteLine(recording, clock.time, event, renderScale);
        };
        for (int frame = 1; frame <= frames; ++frame) {
            if (frame == 5) {
                input.Push(InputEvent::PointerDown({100.0f, 200.0f}));
                input.Push(InputEvent::KeyDown(Key::Left));
                input.Push(InputEvent::Stick({0.5f, 0.5f}));
            }
            if (frame == 12)
                input.Push(InputEvent::PointerMove({150.0f, 260.0f}));
            if (frame == 20)
                input.Reset();  // between frames 19 and 20, as a window does
            clock.Advance(1.0f / 60.0f);
            input.Sample(clock.time);
            live.push_back(seen(input));
        }
    }
    EXPECT_NE(recording.str().find(R"("let_go":true})"), std::string::npos) << recording.str();
    EXPECT_FALSE(live.back().held) << "nothing is held once the window let go";

    TempFolder folder;
    WriteFile(folder.path() / "rec.jsonl", recording.str());
    ScriptedInput script;
    InputScript::Load(folder.path() / "rec.jsonl", renderScale, script);
    Input input;
    input.SetSource(&script);
    Clock clock;
    for (int frame = 1; frame <= frames; ++frame) {
        clock.Advance(1.0f / 60.0f);
        input.Sample(clock.time);
        EXPECT_TRUE(seen(input) == live[frame - 1]) << "frame " << frame;
    }
}
