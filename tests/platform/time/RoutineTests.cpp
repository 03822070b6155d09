/*
 * Runs coroutines on a host component and checks in which frame each kind of wait lets them go on.
 * Routines record clock times or counts, and the tests advance the engine in steps of 0.02 s
 * between checks. Stopping a routine, from outside, from within or by destroying its host object,
 * must keep it from resuming.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"

namespace {
class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine{"."};
    // Must follow engine, since members are built in order and this one creates an object in its
    // scene.
    Host& host = engine.scene.CreateObject("host").Add<Host>();
    std::vector<double> marks;

    // The first mark is made when the routine starts and the second when it resumes, so the size
    // of marks tells how far it got.
    Routine WaitThenMark(float seconds) {
        marks.push_back(engine.clock.time);
        co_await WaitSeconds{seconds};
        marks.push_back(engine.clock.time);
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    host.StartRoutine(WaitThenMark(1.0f));
    ASSERT_EQ(marks.size(), 1u);
}

TEST_F(RoutineTest, ScaledWaitResumesInTheFirstFrameThatCoversIt) {
    host.StartRoutine(WaitThenMark(1.5f));
    // 74 steps of 0.02 s end at 1.48 s, one step short of the wait.
    engine.RunFor(1.48f, 0.02f);
    EXPECT_EQ(marks.size(), 1u);
    engine.Step(0.02f);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[1], 1.5, 1e-4);
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTheTimeScale) {
    // At half speed 0.2 real seconds are just 0.1 s of scaled time, so a wait on scaled time would
    // still be pending.
    engine.clock.timeScale = 0.5f;
    // The coroutine uses the captures stored in this lambda, so the lambda needs a name and must
    // live until the routine has ended.
    auto routine = [&]() -> Routine {
        co_await WaitRealSeconds{0.2f};
        marks.push_back(engine.clock.realTime);
    };
    host.StartRoutine(routine());
    engine.RunFor(0.2f, 0.02f);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0], 0.2, 1e-4);
}

TEST_F(RoutineTest, NextFrameWaitsExactlyOneFrame) {
    int steps = 0;
    auto routine = [&]() -> Routine {
        ++steps;
        co_await NextFrame{};
        ++steps;
        // Even a wait of zero gives up the current frame: the third count arrives in the second
        // step.
        co_await WaitSeconds{0.0f};
        ++steps;
    };
    host.StartRoutine(routine());
    engine.Step(0.02f);
    EXPECT_EQ(steps, 2);
    engine.Step(0.02f);
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumesAndItsHandleGoesStale) {
    RoutineHandle handle = host.StartRoutine(WaitThenMark(0.1f));
    host.StopRoutine(handle);
    engine.RunFor(0.5f, 0.02f);
    EXPECT_EQ(marks.size(), 1u);
    host.StopRoutine(handle);  // a second stop is harmless
}

TEST_F(RoutineTest, RoutineEndsWithItsObject) {
    host.StartRoutine(WaitThenMark(0.1f));
    engine.scene.Destroy(host.object());
    engine.RunFor(0.5f, 0.02f);
    EXPECT_EQ(marks.size(), 1u);
    // The routine is removed from the engine's list and not merely left waiting.
    EXPECT_EQ(engine.routines.count(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    // StartRoutine runs the routine up to its first wait before it returns the handle. That wait
    // is what ensures self is filled in when the routine uses it.
    RoutineHandle self;
    auto routine = [&]() -> Routine {
        co_await WaitSeconds{0.1f};
        // Stopping does not cut the running code short. It continues to the next co_await, so 1 is
        // recorded and 2 is not.
        host.StopRoutine(self);
        marks.push_back(1);
        co_await WaitSeconds{0.1f};
        marks.push_back(2);
    };
    self = host.StartRoutine(routine());
    engine.RunFor(0.5f, 0.02f);
    EXPECT_EQ(marks, std::vector<double>{1});
}

TEST_F(RoutineTest, StepClampsALongFrame) {
    // A step of 5 s is cut down to the clock's limit, so one long frame cannot make game time
    // leap.
    engine.Step(5.0f);
    EXPECT_FLOAT_EQ(engine.clock.deltaTime, Clock::maxDeltaTime);
}
}  // namespace
