/*
 * Checks EventService as the frame loop drives it: Fire queues an event for the next frame, while
 * FireNow delivers before it returns. A Recorder notes the frame and value of each delivery, and
 * its extra hook lets a test fire, unsubscribe or throw from inside a handler. The tests cover
 * delivery order, changes during a delivery, handlers that died or throw, and the return of
 * arguments to their pool.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"

namespace event_service_test {

using namespace hitch::platform;

namespace {

struct Ping : EventArgs {
    int Id() const override { return 100; }
    void Clear() override { value = -1; }
    int value = 0;
};

struct Pong : EventArgs {
    int Id() const override { return 101; }
    void Clear() override {}
};

struct Recorder : Trackable {
    std::vector<std::pair<int, int>> seen;  // frame, value
    EventService* service = nullptr;
    std::function<void()> extra;
    // The entry is recorded before the hook runs, so a hook sees its own delivery in seen, and a
    // throwing hook still leaves an entry.
    void OnPing(void*, EventArgs& e) {
        seen.push_back({Time::FrameCount(), static_cast<Ping&>(e).value});
        if (extra) extra();
    }
    void OnPingToo(void*, EventArgs& e) {
        // The offset of 1000 tells the two handlers apart in the shared list.
        seen.push_back({Time::FrameCount(), 1000 + static_cast<Ping&>(e).value});
    }
};

Ping* MakePing(int value) {
    auto* p = ReferencePool::Acquire<Ping>();
    // Set after Acquire, because a pooled object may be a reused one holding the value its last
    // Clear left.
    p->value = value;
    return p;
}

class EventServiceTest : public ::testing::Test {
protected:
    void SetUp() override { service = FrameworkServices::Get<EventService>(); }
    void TearDown() override {
        // The app goes first, while the services still exist. Left to the fixture's destructor, it
        // would outlive them, since that runs after TearDown.
        app.reset();
        FrameworkServices::Shutdown();
    }
    std::unique_ptr<test::HeadlessApp> app = std::make_unique<test::HeadlessApp>();
    EventService* service = nullptr;
};

}  // namespace

TEST_F(EventServiceTest, FireIsDeliveredAtTheStartOfTheNextFrameAndTheArgsGoBack) {
    Recorder r;
    service->Subscribe(100, {&r, &Recorder::OnPing});
    // Uses up frame 0, so that the delivery below is recorded as frame 1.
    app->Frames(1);  // frame 0
    auto& pool = ReferencePool::Collection<Ping>();
    const int inUse = pool.UsingCount();
    service->Fire(nullptr, MakePing(1));
    service->Fire(nullptr, MakePing(2));
    EXPECT_TRUE(r.seen.empty());
    app->Frames(1);  // frame 1 delivers
    // Both events arrive in the same frame, in the order they were fired.
    EXPECT_EQ(r.seen, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
    EXPECT_EQ(pool.UsingCount(), inUse);
}

TEST_F(EventServiceTest, FireNowDeliversAtOnce) {
    Recorder r;
    service->Subscribe(100, {&r, &Recorder::OnPing});
    service->FireNow(nullptr, MakePing(5));
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].second, 5);
}

TEST_F(EventServiceTest, EventsFiredDuringDeliveryWaitForTheNextFrame) {
    Recorder r;
    r.extra = [&] {
        // The size check limits this to the first delivery; without it each event would queue
        // another.
        if (r.seen.size() == 1) service->Fire(nullptr, MakePing(9));
    };
    service->Subscribe(100, {&r, &Recorder::OnPing});
    service->Fire(nullptr, MakePing(8));
    app->Frames(1);
    EXPECT_EQ(r.seen.size(), 1u);
    app->Frames(1);
    ASSERT_EQ(r.seen.size(), 2u);
    // The first event, 8, came in frame 0; the one fired while handling it waits for frame 1.
    EXPECT_EQ(r.seen[1], (std::pair<int, int>{1, 9}));
}

TEST_F(EventServiceTest, AnUnsubscriptionDuringDeliveryTakesEffectForTheRestOfIt) {
    Recorder a, b;
    // a subscribed first and so runs first, which removes b before its turn in the same delivery.
    a.extra = [&] { service->Unsubscribe(100, {&b, &Recorder::OnPing}); };
    service->Subscribe(100, {&a, &Recorder::OnPing});
    service->Subscribe(100, {&b, &Recorder::OnPing});
    service->FireNow(nullptr, MakePing(1));
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_TRUE(b.seen.empty());
    EXPECT_EQ(service->Count(100), 1);
}

TEST_F(EventServiceTest, SameHandlerTwiceIsRefusedButOtherMethodsOfTheTargetAreFine) {
    Recorder r;
    service->Subscribe(100, {&r, &Recorder::OnPing});
    EXPECT_THROW(service->Subscribe(100, {&r, &Recorder::OnPing}), std::logic_error);
    service->Subscribe(100, {&r, &Recorder::OnPingToo});
    EXPECT_TRUE(service->Check(100, {&r, &Recorder::OnPing}));
    // The event id is part of the match: the same handler is not subscribed to 101.
    EXPECT_FALSE(service->Check(101, {&r, &Recorder::OnPing}));
    service->FireNow(nullptr, MakePing(2));
    // One entry from each method: 2 and 1002.
    EXPECT_EQ(r.seen.size(), 2u);
    service->Unsubscribe(100, {&r, &Recorder::OnPing});
    EXPECT_FALSE(service->Check(100, {&r, &Recorder::OnPing}));
    EXPECT_TRUE(service->Check(100, {&r, &Recorder::OnPingToo}));
}

TEST_F(EventServiceTest, AnEventWithoutHandlersStillReturnsToThePool) {
    auto& pool = ReferencePool::Collection<Pong>();
    const int inUse = pool.UsingCount();
    service->Fire(nullptr, ReferencePool::Acquire<Pong>());
    app->Frames(1);
    // No handler ran, so the service itself must have released the arguments.
    EXPECT_EQ(pool.UsingCount(), inUse);
}

TEST_F(EventServiceTest, AHandlerWhoseTargetDiedIsDroppedInsteadOfCalled) {
    auto r = std::make_unique<Recorder>();
    service->Subscribe(100, {r.get(), &Recorder::OnPing});
    // The subscription is left in place on purpose; the service has to notice during delivery that
    // the target is gone.
    r.reset();
    // Silences the log for the rest of the test and puts the former listener back when the scope
    // ends, even after an early return.
    struct Quiet {
        Debug::Listener previous = Debug::SetListener([](LogLevel, std::string_view) {});
        ~Quiet() { Debug::SetListener(previous); }
    } quiet;
    service->FireNow(nullptr, MakePing(1));
    EXPECT_EQ(service->Count(100), 0);
}

TEST_F(EventServiceTest, AThrowingHandlerOfAQueuedEventIsLoggedAndTheOthersRun) {
    Recorder a, b;
    a.extra = [] { throw std::runtime_error("bad handler"); };
    service->Subscribe(100, {&a, &Recorder::OnPing});
    service->Subscribe(100, {&b, &Recorder::OnPing});
    std::vector<std::string> errors;
    auto previous = Debug::SetListener([&](LogLevel l, std::string_view s) {
        if (l == LogLevel::Error) errors.emplace_back(s);
    });
    // Queued rather than fired at once: here the error must end up in the log and must not escape
    // from the frame.
    service->Fire(nullptr, MakePing(3));
    app->Frames(1);
    // Restored before the assertions, as a failing ASSERT returns early and would leave a listener
    // that refers to the dead local errors.
    Debug::SetListener(previous);
    EXPECT_EQ(b.seen.size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad handler"), std::string::npos);
}

}  // namespace event_service_test
