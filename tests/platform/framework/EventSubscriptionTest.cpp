/*
 * Checks how long an event handler lives compared with the handle that Listen returns. A Counter
 * listens on id 100, FirePing sends a Ping with that same id, and the call counts show which
 * handlers were still subscribed. The fixture fetches the service when it is built and shuts the
 * framework down in TearDown, so a test starts with a new service and must not use the pointer
 * after a shutdown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"

namespace event_subscription_test {

using namespace hitch::platform;

namespace {

// The id must equal the 100 passed to Listen, or the handlers below would not be reached.
struct Ping : EventArgs {
    int Id() const override { return 100; }
    void Clear() override {}
};

struct Counter : Trackable {
    int calls = 0;
    std::function<void()> extra;
    void OnPing(void*, EventArgs&) {
        ++calls;
        // The hook runs inside the delivery and after the count, so a handler that unsubscribes
        // itself here is still counted for that event.
        if (extra) extra();
    }
};

void FirePing(EventService* service) {
    service->FireNow(nullptr, ReferencePool::Acquire<Ping>());
}

class EventSubscriptionTest : public ::testing::Test {
protected:
    void TearDown() override { FrameworkServices::Shutdown(); }
    EventService* service = Events();
};

}  // namespace

TEST_F(EventSubscriptionTest, TheOneAccessorGivesTheFrameworksService) {
    EXPECT_EQ(service, FrameworkServices::Peek<EventService>());
    EXPECT_EQ(Events(), service);
}

TEST_F(EventSubscriptionTest, TheHandlerStaysExactlyAsLongAsItsHandle) {
    // Each case ends the subscription in its own way; the handler must be gone after it
    // and the other handle must not have taken it with it.
    struct Case {
        const char* name;
        // Takes the optional itself rather than the handle, so a case can also destroy the handle.
        std::function<void(std::optional<EventSubscription>&)> end;
    };
    const Case cases[] = {
        {"destroyed", [](std::optional<EventSubscription>& h) { h.reset(); }},
        {"reset twice",
         [](std::optional<EventSubscription>& h) {
             h->Reset();
             h->Reset();
         }},
        {"moved into a handle that dies",
         [](std::optional<EventSubscription>& h) { EventSubscription taken(std::move(*h)); }},
        {"replaced by an empty handle",
         [](std::optional<EventSubscription>& h) { *h = EventSubscription(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counter counter, other;
        std::optional<EventSubscription> handle(service->Listen(100, {&counter, &Counter::OnPing}));
        EventSubscription keep = service->Listen(100, {&other, &Counter::OnPing});
        FirePing(service);
        c.end(handle);
        FirePing(service);
        // The first ping reaches both counters and the second reaches just the one whose handle is
        // kept, which gives 1 and 2.
        EXPECT_EQ(counter.calls, 1);
        EXPECT_EQ(other.calls, 2);
        EXPECT_EQ(service->Count(100), 1);
        // The optional is empty only in the "destroyed" case; in the others the handle object is
        // still there and must report that it owns nothing.
        if (handle) {
            EXPECT_FALSE(handle->IsSubscribed());
        }
    }
}

TEST_F(EventSubscriptionTest, AMovedHandleKeepsTheSubscriptionAndAssigningOverOneEndsIt) {
    Counter a, b;
    EventSubscription first = service->Listen(100, {&a, &Counter::OnPing});
    EventSubscription moved(std::move(first));
    EXPECT_FALSE(first.IsSubscribed());
    EXPECT_TRUE(moved.IsSubscribed());
    first.Reset();  // an emptied handle owns nothing
    FirePing(service);
    EXPECT_EQ(a.calls, 1);

    // The new subscription exists before the assignment drops the old one. The next ping therefore
    // leaves a at 1, takes b to 1, and one handler remains for the id.
    moved = service->Listen(100, {&b, &Counter::OnPing});
    FirePing(service);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(service->Count(100), 1);
}

TEST_F(EventSubscriptionTest, AHandleOutlivingTheFrameworkLeavesItAlone) {
    Counter counter;
    EventSubscription handle = service->Listen(100, {&counter, &Counter::OnPing});
    // TearDown calls Shutdown a second time after this, so repeated shutdowns have to be harmless.
    FrameworkServices::Shutdown();
    EXPECT_FALSE(handle.IsSubscribed());
    handle.Reset();
    // Ending the handle must not bring a service back to life.
    EXPECT_EQ(FrameworkServices::Peek<EventService>(), nullptr);
}

TEST_F(EventSubscriptionTest, AHandlerMayEndItsOwnSubscriptionWhileBeingDelivered) {
    Counter self, after;
    EventSubscription own = service->Listen(100, {&self, &Counter::OnPing});
    EventSubscription next = service->Listen(100, {&after, &Counter::OnPing});
    // Captures the handle by reference, so the subscription ends in the middle of the first ping,
    // while the handler after it is still waiting for its turn.
    self.extra = [&] { own.Reset(); };
    FirePing(service);
    FirePing(service);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(after.calls, 2);  // the rest of the delivery went on
}

}  // namespace event_subscription_test
