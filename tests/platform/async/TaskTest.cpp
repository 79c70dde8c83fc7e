/*
 * Exercises Task coroutines and the things they await: frames, delays, predicates, completion
 * sources, WhenAll and cancellation. A task runs at once up to its first wait, and the tests then
 * advance a headless application frame by frame to see exactly when it resumes. The fixture swaps
 * the scheduler's handler for unobserved errors with one that stores messages, so a test can check
 * that an error was reported or that it was not. The scheduler and its handler are shared static
 * state, which is why each test cancels leftover waits and puts the earlier handler back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/Awaitables.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/async/WhenAll.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/core/Time.h"

namespace task_test {

using namespace hitch::platform;

namespace {

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = AsyncScheduler::SetUnobservedHandler([this](std::exception_ptr e) {
            try {
                // An exception_ptr cannot be inspected directly; rethrowing it is the way to reach
                // what().
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                unobserved.emplace_back(ex.what());
            }
        });
    }
    void TearDown() override {
        // Cancel first, while the handler still points at a live fixture: coroutines that unwind
        // here may report errors. The handler captures this, so it must be replaced before the
        // fixture goes.
        AsyncScheduler::CancelAll();
        AsyncScheduler::SetUnobservedHandler(previous);
    }
    void Frames(int n) { app.Frames(n); }
    int Frame() const { return Time::FrameCount(); }

    test::HeadlessApp app;
    std::vector<std::string> unobserved;
    AsyncScheduler::UnobservedHandler previous;
};

Task<void> AfterNextFrame(std::vector<int>* frames) {
    frames->push_back(Time::FrameCount());
    co_await NextFrame();
    frames->push_back(Time::FrameCount());
}

Task<int> Immediate(int v) {
    co_return v * 2;
}

Task<void> AwaitImmediate(std::vector<int>* out) {
    out->push_back(co_await Immediate(21));  // completed: continues inline
}

Task<void> Waiter(double seconds, bool unscaled, int* resumedAt) {
    co_await Delay(seconds, unscaled);
    *resumedAt = Time::FrameCount();
}

Task<void> Throws() {
    co_await NextFrame();
    throw std::runtime_error("flow step failed");
}

}  // namespace

TEST_F(TaskTest, NextFrameResumesAtTheNextFramesUpdate) {
    std::vector<int> frames;
    // Moves the count to 1, so the task starts in frame 1 rather than in the very first frame.
    Frames(1);
    AfterNextFrame(&frames).Forget();
    ASSERT_EQ(frames, std::vector<int>{1});
    Frames(1);  // frame 1: registered in it, so not yet
    EXPECT_EQ(frames.size(), 1u);
    Frames(1);
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST_F(TaskTest, ACompletedTaskContinuesInline) {
    std::vector<int> out;
    // Immediate never suspends, so the awaiting task runs to its end inside this call, with no
    // frame in between.
    Task<void> t = AwaitImmediate(&out);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(out, std::vector<int>{42});
}

TEST_F(TaskTest, DelaysFollowScaledOrUnscaledTime) {
    // 1/60 s frames; both delays start before frame 0.
    int scaled = -1, unscaled = -1;
    // Both start before the time scale changes, so the scaled delay must follow later changes of
    // scale rather than fix its end time now.
    Waiter(0.1, false, &scaled).Forget();
    Waiter(0.1, true, &unscaled).Forget();
    Time::SetTimeScale(0.5f);
    // Unscaled, 0.1 s is 6 frames, reached in frame 5. At half speed it takes 12 frames, reached
    // in frame 11; the 7 + 6 frames run here end with frame 12.
    Frames(7);  // frame k has run (k + 1) / 60 s: 0.1 s at frame 5
    EXPECT_EQ(unscaled, 5);
    EXPECT_EQ(scaled, -1);
    Frames(6);  // at half speed, 0.1 s of scaled time at frame 11
    EXPECT_EQ(scaled, 11);
    Time::SetTimeScale(1);
}

TEST_F(TaskTest, WaitUntilIsCheckedOncePerFrameAtTheUpdate) {
    int checks = 0;
    bool open = false;
    bool resumed = false;
    // Takes pointers as parameters because a coroutine copies its parameters into its frame, while
    // captures would stay in the lambda object. The same pattern recurs in the tests below.
    auto wait = [](int* checks, bool* open, bool* resumed) -> Task<void> {
        co_await WaitUntil([checks, open] {
            ++*checks;
            return *open;
        });
        *resumed = true;
    };
    wait(&checks, &open, &resumed).Forget();
    Frames(3);
    EXPECT_EQ(checks, 3);
    EXPECT_FALSE(resumed);
    // Changing the flag resumes nothing by itself. The fourth call of the predicate sees it, and
    // the task goes on in that same frame.
    open = true;
    Frames(1);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(checks, 4);
}

TEST_F(TaskTest, ACompletionSourceResumesItsAwaiterAtTheNextUpdate) {
    CompletionSource<int> source;
    int got = 0;
    // The source is passed by value, yet completing the test's own copy resumes the task: copies
    // share one state.
    auto awaitIt = [](CompletionSource<int> s, int* got) -> Task<void> { *got = co_await s.Task(); };
    Task<void> t = awaitIt(source, &got);
    EXPECT_TRUE(source.TrySetResult(7));
    // The first result wins. The second call reports false and the awaiter still receives 7.
    EXPECT_FALSE(source.TrySetResult(8));
    EXPECT_EQ(got, 0);  // not inline
    Frames(1);
    EXPECT_EQ(got, 7);
    EXPECT_TRUE(t.IsCompleted());
}

TEST_F(TaskTest, WhenAllCompletesAfterTheLastTask) {
    CompletionSource<> a, b;
    bool done = false;
    auto all = [](CompletionSource<> a, CompletionSource<> b, bool* done) -> Task<void> {
        co_await WhenAll(a.Task(), b.Task());
        *done = true;
    };
    all(a, b, &done).Forget();
    // Completes the second argument first, so the result depends neither on argument order nor on
    // the first completion.
    b.TrySetResult();
    Frames(1);
    EXPECT_FALSE(done);
    a.TrySetResult();
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, AnErrorEscapingAForgottenTaskGoesToTheUnobservedHandler) {
    Throws().Forget();
    // Two frames are needed: the wait is registered for frame 0 and the throw happens in frame 1.
    Frames(2);
    EXPECT_EQ(unobserved, std::vector<std::string>{"flow step failed"});
}

TEST_F(TaskTest, TheDefaultUnobservedHandlerLogsTheMessage) {
    // Passing null selects the default handler. TearDown still restores the one saved in SetUp.
    AsyncScheduler::SetUnobservedHandler(nullptr);
    std::vector<std::string> errors;
    auto listener = Debug::SetListener([&](LogLevel l, std::string_view s) {
        if (l == LogLevel::Error) errors.emplace_back(s);
    });
    Throws().Forget();
    Frames(2);
    // Restored before the ASSERT, which may return early; the listener refers to the local vector.
    Debug::SetListener(listener);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("flow step failed"), std::string::npos);
}

TEST_F(TaskTest, AnAwaitedErrorReachesTheAwaiterAndIsNotUnobserved) {
    std::string caught;
    auto outer = [](std::string* caught) -> Task<void> {
        try {
            co_await Throws();
        } catch (const std::exception& e) {
            *caught = e.what();
        }
    };
    // The error is rethrown at the co_await and caught there, so outer itself ends normally.
    // Forgetting it then leaves nothing to report.
    outer(&caught).Forget();
    Frames(2);
    EXPECT_EQ(caught, "flow step failed");
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(TaskTest, CancellationEndsAWaitWithoutPublishingAnError) {
    CancellationTokenSource cts;
    bool canceled = false;
    auto wait = [](CancellationToken token, bool* canceled) -> Task<void> {
        try {
            co_await Delay(100, false, token);
        } catch (const OperationCanceledException&) {
            *canceled = true;
            // Rethrown so that the cancellation leaves the forgotten task. The check below shows
            // that the handler is not told of it, unlike other exceptions.
            throw;
        }
    };
    wait(cts.Token(), &canceled).Forget();
    Frames(1);
    cts.Cancel();
    Frames(1);
    EXPECT_TRUE(canceled);
    EXPECT_TRUE(unobserved.empty());
    // The 100 s delay is far from over, so a count of zero means cancelling also removed its wait.
    EXPECT_EQ(AsyncScheduler::WaitingCount(), 0);
}

// A load abandoned at shutdown: the source its coroutine waits on is held by nobody else, and
// nobody will complete it. The cancel ends the wait, so the coroutine unwinds and its frame
// (and what it holds) is freed.
TEST_F(TaskTest, CancelAllEndsAWaitOnASourceNobodyWillComplete) {
    struct Holder {
        bool* freed;
        ~Holder() { *freed = true; }
    };
    // The held parameter is never read. It lives in the coroutine's frame, so its destructor marks
    // the moment the frame is freed.
    auto waitOn = []([[maybe_unused]] std::shared_ptr<Holder> held,
                     std::shared_ptr<CompletionSource<int>> source, bool* cancelled) -> Task<void> {
        // Keeps a copy that shares the source's state, then drops the shared pointer, leaving the
        // suspended frame as the only holder of the source.
        const CompletionSource<int> mine = *source;
        source.reset();
        try {
            (void)co_await mine;
        } catch (const OperationCanceledException&) {
            *cancelled = true;
        }
    };
    bool freed = false, cancelled = false;
    waitOn(std::make_shared<Holder>(&freed), std::make_shared<CompletionSource<int>>(), &cancelled).Forget();
    Frames(2);
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(freed);
    AsyncScheduler::CancelAll();
    // No frame runs after CancelAll, so the coroutine has been resumed and unwound inside that
    // call.
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(freed) << "the coroutine's frame is freed";

    // A source completed as usual is no longer known: a later cancel leaves its result alone.
    CompletionSource<int> done;
    int got = 0;
    auto awaitIt = [](CompletionSource<int> s, int* got) -> Task<void> { *got = co_await s; };
    Task<void> t = awaitIt(done, &got);
    done.TrySetResult(5);
    // The result is set but no frame has delivered it. CancelAll resumes the waiter at once, and
    // it receives 5 rather than a cancellation.
    AsyncScheduler::CancelAll();
    EXPECT_EQ(got, 5);
    EXPECT_TRUE(t.IsCompleted());
}

}  // namespace task_test
