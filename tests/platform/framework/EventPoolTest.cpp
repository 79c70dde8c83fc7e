#include <gtest/gtest.h>

#include "platform/framework/EventPool.h"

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
    EXPECT_THROW(strict.FireNow(nullptr, ReferencePool::Acquire<E>()), std::logic_error);
    strict.Subscribe(7, {&h, &H::On});
    EXPECT_THROW(strict.Subscribe(7, {&h, &H::Other}), std::logic_error);

    EventPool multi(kEventPoolAllowMultiHandler);
    multi.Subscribe(7, {&h, &H::On});
    multi.Subscribe(7, {&h, &H::Other});
    EXPECT_THROW(multi.Subscribe(7, {&h, &H::On}), std::logic_error);

    EventPool duplicates(kEventPoolAllowMultiHandler | kEventPoolAllowDuplicateHandler);
    duplicates.Subscribe(7, {&h, &H::On});
    duplicates.Subscribe(7, {&h, &H::On});
    duplicates.FireNow(nullptr, ReferencePool::Acquire<E>());
    EXPECT_EQ(h.calls, 2);
    EXPECT_THROW(duplicates.Subscribe(7, EventPool::Handler()), std::invalid_argument);
}

TEST(EventPoolTest, ShutdownReleasesQueuedArgs) {
    auto& pool = ReferencePool::Collection<E>();
    const int inUse = pool.UsingCount();
    {
        EventPool p(kEventPoolAllowNoHandler);
        p.Fire(nullptr, ReferencePool::Acquire<E>());
        EXPECT_EQ(p.QueuedCount(), 1);
    }
    EXPECT_EQ(pool.UsingCount(), inUse);
}
