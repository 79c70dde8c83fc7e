/*
 * Checks that game events travel through the event service with the right ids, timing and
 * contents, and return to their pools afterwards. An event is taken from its pool by `Create`,
 * queued by `Fire`, delivered during the next frame and then released. `Health` is the receiving
 * side and records what its handlers read. Events that are never fired have to be released by the
 * test itself.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../RuntimeTestSupport.h"
#include "platform/core/Time.h"
#include "platform/framework/EventService.h"
#include "runtime/events/OnCarCrashedEventArgs.h"
#include "runtime/events/OnCoinCountChangedEventArgs.h"
#include "runtime/events/OnFormClosedEventArgs.h"
#include "runtime/events/OnGameFocusChangedEventArgs.h"
#include "runtime/events/OnPlayerTouchUpEventArgs.h"
#include "runtime/events/OnSteerWheelParameterChanged.h"
#include "runtime/events/OnTrailerCollisionEventArgs.h"
#include "runtime/events/OnTruckCollisionEventArgs.h"
#include "services/OnQualityLevelChangedEventArgs.h"

namespace game_events_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class GameEventsTest : public hitch::test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Fetched again for each test, because the fixture's TearDown shuts the services down.
        events = FrameworkServices::Get<EventService>();
    }
    EventService* events = nullptr;
};

struct Health : Trackable {
    std::vector<std::pair<int, float>> hits;
    std::vector<int> frames;
    void OnCollision(void*, EventArgs& e) {
        // Valid only for events derived from this collision base, so the handler may be subscribed
        // only to ids of such classes.
        auto& c = static_cast<OnCarCollisionEventArgs&>(e);
        hits.push_back({c.GameLayerIndex(), c.RelativeSpeed()});
    }
    // Stores the frame number at delivery, which lets a test tell delayed delivery from immediate
    // delivery.
    void OnCrash(void*, EventArgs&) { frames.push_back(Time::FrameCount()); }
    void OnCoins(void*, EventArgs& e) {
        // Reuses the collision record: the coin count goes into the int, and the speed is simply
        // 0.
        hits.push_back({static_cast<OnCoinCountChangedEventArgs&>(e).Count(), 0});
    }
};

}  // namespace

TEST_F(GameEventsTest, EveryEventClassHasItsOwnId) {
    std::set<int> ids = {OnCarCrashedEventArgs::UniqueId(),        OnCoinCountChangedEventArgs::UniqueId(),
                         OnTruckCollisionEventArgs::UniqueId(),    OnTrailerCollisionEventArgs::UniqueId(),
                         OnSteerWheelParameterChanged::UniqueId(), OnFormClosedEventArgs::UniqueId()};
    // A set drops equal values, so two classes sharing an id would leave fewer than six entries.
    EXPECT_EQ(ids.size(), 6u);
    auto* e = OnCarCrashedEventArgs::Create();
    EXPECT_EQ(e->Id(), OnCarCrashedEventArgs::UniqueId());
    // The event was never fired, so no service will return it to the pool.
    ReferencePool::Release(e);
}

TEST_F(GameEventsTest, AnEventFiredInFrameNReachesItsHandlersInFrameNPlus1) {
    Health h;
    events->Subscribe(OnCarCrashedEventArgs::UniqueId(), {&h, &Health::OnCrash});
    Frames(2);
    events->Fire(this, OnCarCrashedEventArgs::Create());
    // `Fire` only queues the event; nothing has reached the handler yet.
    EXPECT_TRUE(h.frames.empty());
    Frames(1);
    // Two frames ran before the event was fired, so delivery falls into the third, where the frame
    // counter reads 2.
    EXPECT_EQ(h.frames, std::vector<int>{2});
}

TEST_F(GameEventsTest, OneHandlerReadsBothCollisionEventsThroughTheirBase) {
    Health h;
    events->Subscribe(OnTruckCollisionEventArgs::UniqueId(), {&h, &Health::OnCollision});
    events->Subscribe(OnTrailerCollisionEventArgs::UniqueId(), {&h, &Health::OnCollision});
    // Both speeds are exact in binary floating point, so comparing them for equality is reliable.
    events->Fire(this, OnTruckCollisionEventArgs::Create(3, 4.5f));
    events->Fire(this, OnTrailerCollisionEventArgs::Create(6, 1.25f));
    Frames(1);
    EXPECT_EQ(h.hits, (std::vector<std::pair<int, float>>{{3, 4.5f}, {6, 1.25f}}));
}

TEST_F(GameEventsTest, TwoEventsOfOneFrameAreIndependentPooledObjects) {
    Health h;
    events->Subscribe(OnCoinCountChangedEventArgs::UniqueId(), {&h, &Health::OnCoins});
    auto* first = OnCoinCountChangedEventArgs::Create(60);
    auto* second = OnCoinCountChangedEventArgs::Create(120);
    // Both are in use at the same time, so the pool must hand out separate objects; otherwise the
    // 120 would overwrite the 60 before delivery.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Count(), 60);
    events->Fire(this, first);
    events->Fire(this, second);
    Frames(1);
    EXPECT_EQ(h.hits, (std::vector<std::pair<int, float>>{{60, 0}, {120, 0}}));
}

TEST_F(GameEventsTest, UnheardEventsStillGoBackToThePoolAndClearWhatTheyHold) {
    auto& touch = ReferencePool::Collection<OnPlayerTouchUpEventArgs>();
    auto& quality = ReferencePool::Collection<OnQualityLevelChangedEventArgs>();
    // Pools are shared by the whole process, so the counts are compared with these starting values
    // and not with zero.
    const int touchInUse = touch.UsingCount(), qualityInUse = quality.UsingCount();
    auto* q = OnQualityLevelChangedEventArgs::Create(1, QualitySetting::QualityConfig(35, 720, false, true));
    ASSERT_NE(q->QualityConfig(), nullptr);
    EXPECT_EQ(q->QualityConfig()->Resolution(), 720);
    events->Fire(this, q);
    // Created with a null argument and without any subscriber; it must still be released after the
    // frame.
    events->Fire(this, OnPlayerTouchUpEventArgs::Create(nullptr));
    events->Fire(this, OnGameFocusChangedEventArgs::Create(false));
    Frames(1);
    EXPECT_EQ(touch.UsingCount(), touchInUse);
    EXPECT_EQ(quality.UsingCount(), qualityInUse);
    // The pool keeps released objects alive, which is why `q` can still be read here. The config
    // it held is gone.
    EXPECT_EQ(q->QualityConfig(), nullptr);  // cleared in the pool
    auto* closed = OnFormClosedEventArgs::Create(9);
    ReferencePool::Release(closed);
    // The 9 given at creation has been reset to 0 by the release, so a reused event does not carry
    // an old form type.
    EXPECT_EQ(closed->ClosedFormType(), 0);
}

}  // namespace game_events_test
