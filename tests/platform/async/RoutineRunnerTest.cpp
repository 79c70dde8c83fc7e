/*
 * Drives RoutineRunner through a headless application, one frame at a time, and records what
 * coroutine routines do in plain vectors. A test starts a routine, which runs to its first yield
 * inside Start, then calls app.Frames to step it and compares the trace. The routines write
 * through pointers to locals of the test body, so the fixture stops them before the next test.
 * Frame counts matter throughout: the frame in which a routine starts gives it no second step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/async/RoutineRunner.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace routine_runner_test {

using namespace hitch::platform;

namespace {

struct Host : Component {};

Routine Counter(std::vector<int>* frames, int steps) {
    for (int i = 0; i < steps; ++i) {
        frames->push_back(Time::FrameCount());
        co_yield nullptr;
    }
}

Routine Inner(std::vector<int>* trace) {
    trace->push_back(10);
    co_yield nullptr;
    trace->push_back(11);
}

Routine Outer(std::vector<int>* trace) {
    trace->push_back(1);
    co_yield Inner(trace);
    trace->push_back(2);
    co_yield WaitForSeconds{0.05f};
    trace->push_back(3);
}

class RoutineRunnerTest : public ::testing::Test {
protected:
    // Runs while app still exists. A routine left suspended here points at locals of a test body
    // that has already returned, so it must not get another step.
    void TearDown() override { RoutineRunner::StopEverything(); }
    test::HeadlessApp app;
};

}  // namespace

// Counter(…, 3) records frame 0 in Start, then frames 1 and 2. After the third record it is still
// suspended at its last yield, so it counts as running until frame 3 resumes it and the loop ends.
TEST_F(RoutineRunnerTest, TheFirstStepRunsInsideStartAndThenOncePerFrame) {
    std::vector<int> frames;
    auto h = RoutineRunner::Start(Counter(&frames, 3), nullptr);
    EXPECT_EQ(frames, std::vector<int>{0});
    app.Frames(1);  // frame 0: started in it, no second step
    EXPECT_EQ(frames.size(), 1u);
    app.Frames(2);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(RoutineRunner::IsRunning(h));
    app.Frames(1);
    EXPECT_FALSE(RoutineRunner::IsRunning(h));
}

// Start runs Outer and, through the yield, Inner up to its own yield, giving 1, 10. In frame 1
// Inner ends with 11 and Outer goes on in the same frame with 2, with no frame lost on the return.
// The 0.05 s wait is 3 frames of 1/60 s.
TEST_F(RoutineRunnerTest, NestedRoutinesAndTimedWaits) {
    std::vector<int> trace;
    RoutineRunner::Start(Outer(&trace), nullptr);
    EXPECT_EQ(trace, (std::vector<int>{1, 10}));
    app.Frames(2);
    EXPECT_EQ(trace, (std::vector<int>{1, 10, 11, 2}));
    app.Frames(2);  // the wait began at frame 1; 0.05 s later is frame 4
    EXPECT_EQ(trace.back(), 2);
    app.Frames(1);
    EXPECT_EQ(trace.back(), 3);
}

// Each counter has two entries when it is stopped: one from Start and one from frame 1. The limit
// of 100 steps ensures that none ends by itself, so a size still at 2 after three more frames
// shows the stop worked.
TEST_F(RoutineRunnerTest, StoppedByHandleByHostAndByTarget) {
    std::vector<int> a, b, c;
    GameObject* go = GameObject::Create("Host");
    Host* host = go->AddComponent<Host>();
    auto ha = RoutineRunner::Start(Counter(&a, 100), nullptr);
    RoutineRunner::Start(Counter(&b, 100), host);
    auto hc = RoutineRunner::Start(Counter(&c, 100), nullptr);
    GameObject* target = GameObject::Create("Target");
    RoutineRunner::BindTarget(hc, target);
    app.Frames(2);
    RoutineRunner::Stop(ha);
    Object::Destroy(host);
    Object::Destroy(target);
    app.Frames(3);
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_EQ(c.size(), 2u);
    EXPECT_EQ(RoutineRunner::RunningCount(), 0);
}

TEST_F(RoutineRunnerTest, KillCoroutineStopsEveryRoutineBoundToTheTarget) {
    std::vector<int> a, b;
    // A target need not be a GameObject; a local type derived from Trackable will do.
    struct Owner : Trackable {
    } owner;
    RoutineRunner::BindTarget(RoutineRunner::Start(Counter(&a, 100), nullptr), &owner);
    RoutineRunner::BindTarget(RoutineRunner::Start(Counter(&b, 100), nullptr), &owner);
    RoutineRunner::KillCoroutine(&owner);
    app.Frames(2);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 1u);
}

TEST_F(RoutineRunnerTest, AnEmptyRoutineOrADestroyedHostStartsNothing) {
    EXPECT_FALSE(RoutineRunner::Start(Routine(), nullptr));
    GameObject* go = GameObject::Create("Gone");
    Host* host = go->AddComponent<Host>();
    Object::Destroy(go);
    // Counter records as its first act, so an empty vector shows that its body never began, not
    // merely that the handle was false.
    std::vector<int> frames;
    EXPECT_FALSE(RoutineRunner::Start(Counter(&frames, 2), host));
    EXPECT_TRUE(frames.empty());
}

TEST_F(RoutineRunnerTest, AnErrorEndsOnlyThatRoutine) {
    std::vector<int> frames;
    auto bad = [](int) -> Routine {
        co_yield nullptr;
        throw std::runtime_error("step broke");
    };
    // Swallows log output while the routine throws. The earlier listener goes back before the
    // checks.
    auto previous = Debug::SetListener([](LogLevel, std::string_view) {});
    auto hb = RoutineRunner::Start(bad(0), nullptr);
    RoutineRunner::Start(Counter(&frames, 3), nullptr);
    app.Frames(3);
    Debug::SetListener(previous);
    EXPECT_FALSE(RoutineRunner::IsRunning(hb));
    EXPECT_EQ(frames.size(), 3u);
}

namespace {

// Stops itself through its own handle (or its host's routines) at step `stopAt`, then keeps
// touching its own frame as a routine that did not expect to be stopped would.
Routine StopsItself(const RoutineHandle* self, const Object* host, int stopAt, std::vector<int>* trace) {
    for (int step = 0;; ++step) {
        trace->push_back(step);
        if (step == stopAt) {
            if (host)
                RoutineRunner::StopAll(host);
            else
                RoutineRunner::Stop(*self);
            trace->push_back(100 + step);  // still running this step: the frame must be alive
        }
        co_yield nullptr;
    }
}

}  // namespace

TEST_F(RoutineRunnerTest, ARoutineThatStopsItselfFinishesItsStepAndNeverRunsAgain) {
    struct Case {
        int stopAt;
        bool byHost;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{0, true}}) {
        SCOPED_TRACE(testing::Message() << "stop at " << c.stopAt << (c.byHost ? " by host" : " by handle"));
        std::vector<int> trace;
        GameObject* go = GameObject::Create("Host");
        Host* host = go->AddComponent<Host>();
        RoutineHandle self;
        self = RoutineRunner::Start(StopsItself(&self, c.byHost ? host : nullptr, c.stopAt, &trace), host);
        // Enough frames to reach step 4 if the stop were ignored, beyond the largest stopAt of 2.
        app.Frames(5);
        std::vector<int> expected;
        // For stopAt 2 this builds 0, 1, 2, 102: the steps up to the stop, then the mark pushed
        // after the stop call in that same step.
        for (int s = 0; s <= c.stopAt; ++s) expected.push_back(s);
        expected.push_back(100 + c.stopAt);
        EXPECT_EQ(trace, expected);
        EXPECT_FALSE(RoutineRunner::IsRunning(self));
        Object::Destroy(go);
        app.Frames(1);
    }
    EXPECT_EQ(RoutineRunner::RunningCount(), 0);
}

}  // namespace routine_runner_test
