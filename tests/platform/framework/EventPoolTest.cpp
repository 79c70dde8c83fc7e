/*
 * Exercises EventPool on its own: which subscriptions its mode flags permit, and what becomes of
 * event arguments on delivery, on a handler error and on destruction. Arguments come from a shared
 * ReferencePool, so leaks show as a change in its using count from a baseline taken at the start
 * of the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/framework/EventPool.h"

namespace event_pool_test {

using namespace hitch::platform;

namespace {

struct E : EventArgs {
    int Id() const override { return 7; }
    void Clear() override {}
};

struct H : Trackable {
    int calls = 0;
    void On(void*, EventArgs&) { ++calls; }
    void Other(void*, EventArgs&) { ++calls; }
};

}  // namespace

TEST(EventPoolTest, ModesDecideOnMissingMultipleAndDuplicateHandlers) {
    H h;
    EventPool strict(kEventPoolDefault);
    // The default mode demands exactly one handler: it throws with none here, and on adding a
    // second below.
    EXPECT_THROW(strict.FireNow(nullptr, ReferencePool::Acquire<E>()), std::logic_error);
    strict.Subscribe(7, {&h, &H::On});
    EXPECT_THROW(strict.Subscribe(7, {&h, &H::Other}), std::logic_error);

    EventPool multi(kEventPoolAllowMultiHandler);
    multi.Subscribe(7, {&h, &H::On});
    multi.Subscribe(7, {&h, &H::Other});
    // Another method of the same object is fine, but the same pair of object and method is a
    // duplicate.
    EXPECT_THROW(multi.Subscribe(7, {&h, &H::On}), std::logic_error);

    EventPool duplicates(kEventPoolAllowMultiHandler | kEventPoolAllowDuplicateHandler);
    duplicates.Subscribe(7, {&h, &H::On});
    duplicates.Subscribe(7, {&h, &H::On});
    duplicates.FireNow(nullptr, ReferencePool::Acquire<E>());
    EXPECT_EQ(h.calls, 2);
    // An empty handler is refused even with the duplicate and multiple handler flags set.
    EXPECT_THROW(duplicates.Subscribe(7, EventPool::Handler()), std::invalid_argument);
}

TEST(EventPoolTest, ShutdownReleasesQueuedArgs) {
    auto& pool = ReferencePool::Collection<E>();
    const int inUse = pool.UsingCount();
    {
        EventPool p(kEventPoolAllowNoHandler);
        p.Fire(nullptr, ReferencePool::Acquire<E>());
        // Still queued when the scope ends, so the destructor has to release it undelivered.
        EXPECT_EQ(p.QueuedCount(), 1);
    }
    EXPECT_EQ(pool.UsingCount(), inUse);
}

TEST(EventPoolTest, FireNowPassesAHandlerErrorOnAndStillReleasesTheArgs) {
    struct Bad : Trackable {
        void On(void*, EventArgs&) { throw std::runtime_error("handler failed"); }
    } bad;
    auto& pool = ReferencePool::Collection<E>();
    const int inUse = pool.UsingCount();
    EventPool p(kEventPoolAllowMultiHandler);
    p.Subscribe(7, {&bad, &Bad::On});
    EXPECT_THROW(p.FireNow(nullptr, ReferencePool::Acquire<E>()), std::runtime_error);
    // Checked after the exception has left FireNow, which must hand the arguments back on that
    // path too.
    EXPECT_EQ(pool.UsingCount(), inUse);
    H h;
    p.Subscribe(7, {&h, &H::On});  // the pool is usable again after the error
    p.Unsubscribe(7, {&bad, &Bad::On});
    p.FireNow(nullptr, ReferencePool::Acquire<E>());
    EXPECT_EQ(h.calls, 1);
}

TEST(EventPoolTest, HandlersSubscribedDuringADeliveryWaitForTheNextEvent) {
    struct Grower : Trackable {
        EventPool* pool = nullptr;
        std::vector<std::unique_ptr<H>> added;
        void On(void*, EventArgs&) {
            // Enough to move the handler storage while this handler runs.
            for (int i = 0; i < 16; ++i) {
                added.push_back(std::make_unique<H>());
                pool->Subscribe(7, {added.back().get(), &H::On});
            }
            // The handler also removes itself while it runs, so the second event adds no more
            // handlers and the final count is the 16 added here.
            pool->Unsubscribe(7, {this, &Grower::On});
        }
    } grower;
    EventPool p(kEventPoolAllowMultiHandler);
    grower.pool = &p;
    p.Subscribe(7, {&grower, &Grower::On});
    p.FireNow(nullptr, ReferencePool::Acquire<E>());
    for (auto& h : grower.added) EXPECT_EQ(h->calls, 0);
    p.FireNow(nullptr, ReferencePool::Acquire<E>());
    for (auto& h : grower.added) EXPECT_EQ(h->calls, 1);
    EXPECT_EQ(p.Count(7), 16);
}

}  // namespace event_pool_test
