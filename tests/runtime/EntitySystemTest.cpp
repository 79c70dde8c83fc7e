/*
 * Checks the way of an entity through the entity system: a show request starts a load, a later
 * frame creates or reuses the instance and calls back with its logic, and a hide returns it for
 * reuse. Requests go mostly through EntityUtility, with a result object to poll or a task to
 * await, and the tests drive frames by hand to see what holds before and after completion. The
 * rest covers the ways a show can end early: a missing asset, a stopped load, a hide during the
 * load and the removal of the system.
 */
#include "../platform/assets/AssetTestSupport.h"
#include "platform/async/CancellationToken.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/framework/EntityService.h"
#include "runtime/EntitySystem.h"
#include "runtime/EntityUtility.h"
#include "runtime/GameEntity.h"
#include "runtime/GameEntityLogic.h"
#include "runtime/RuntimeTestSupport.h"

namespace entity_system_test {

using namespace hitch;
using platform::FrameworkServices;

namespace {

// Counts the life cycle calls that reach the logic. Each override calls the base first, so the
// base class keeps its own state in order and the counters only observe.
class TestTruckLogic : public GameEntityLogic {
public:
    int inits = 0, shows = 0, hides = 0;
    bool awoken = false, awakeBeforeInit = false;
    void Awake() override {
        GameEntityLogic::Awake();
        awoken = true;
    }
    void OnInit(const std::any& u) override {
        GameEntityLogic::OnInit(u);
        // Copied at the moment of OnInit, because reading `awoken` later could not tell which of
        // the two calls came first.
        awakeBeforeInit = awoken;
        ++inits;
    }
    void OnShow(const std::any& u) override {
        GameEntityLogic::OnShow(u);
        ++shows;
    }
    void OnHide(bool shutdown, const std::any& u) override {
        GameEntityLogic::OnHide(shutdown, u);
        ++hides;
    }
};

// A component that does nothing, used to see whether a hide clears what was added to an entity.
// The id is drawn on the first call of ClassId and then shared by all instances, so it can be
// looked up without having one at hand.
class Marker final : public LightweightComponent {
public:
    static int ClassId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int ID() const override { return ClassId(); }
};

class EntitySystemTest : public test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        assets = std::make_unique<platform::test::TempAssets>();
        // The name must match the type written in the prefabs, or the load cannot create the
        // logic.
        platform::ComponentRegistry::Register<TestTruckLogic>("TestTruckLogic");
        assets->Write("Assets/Game/Entity/Car/Truck_01.prefab",
                      R"({"root": {"name": "Truck_01", "components": [{"type": "TestTruckLogic"}]}})");
        // All shows in these tests name the group Car, so it has to exist before the first of
        // them.
        FrameworkServices::Get<platform::EntityService>()->AddEntityGroup("Car", 10, 5, 60, 0);
        system = EntitySystem::Create();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the system goes while its manager still runs,
        // and the asset files go last.
        systemManager->RemoveComponent(EntitySystem::ClassId());
        RuntimeFixture::TearDown();
        assets.reset();
    }
    std::unique_ptr<platform::test::TempAssets> assets;
    EntitySystem* system = nullptr;
};

}  // namespace

TEST_F(EntitySystemTest, ShowHideAndShowAgainReusesTheInstanceAndInitialisesOnce) {
    TestTruckLogic* shown = nullptr;
    auto result = EntityUtility::ShowEntity(
        "Car/Truck_01", "Car", [&](GameEntityLogic* l) { shown = dynamic_cast<TestTruckLogic*>(l); });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->EntityId(), 1);
    // The call only starts the load. The callback and the completion come with the next frame, so
    // the captured `shown` must stay alive until then.
    EXPECT_FALSE(result->LoadComplete());
    Frames(1);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(result->LoadComplete());
    EXPECT_EQ(shown->inits, 1);
    EXPECT_TRUE(shown->awakeBeforeInit);  // the instance is awake before its logic is initialised
    EXPECT_TRUE(shown->Visible() && shown->Available() && shown->Enabled());
    EXPECT_EQ(shown->Entity()->Id(), 1);
    platform::Transform* home = shown->HomeParent();
    ASSERT_NE(home, nullptr);

    // Leaves an extra component and a foreign parent on the instance. The hide must undo both, or
    // the next show would inherit them.
    shown->AddComponent(MakeLightweightComponent<Marker>());
    platform::GameObject* elsewhere = platform::GameObject::Create("Elsewhere");
    shown->GetTransform()->SetParent(elsewhere->GetTransform());
    EntityUtility::HideEntity(shown);
    EXPECT_FALSE(shown->Visible() || shown->Available() || shown->Enabled());
    EXPECT_FALSE(shown->ContainComponent(Marker::ClassId()));
    EXPECT_EQ(shown->GetTransform()->Parent(), home);

    TestTruckLogic* again = nullptr;
    auto second = EntityUtility::ShowEntity(
        "Car/Truck_01", "Car", [&](GameEntityLogic* l) { again = dynamic_cast<TestTruckLogic*>(l); });
    // The id counts shows, not instances: the second show gets 2 although it brings back the same
    // object.
    EXPECT_EQ(second->EntityId(), 2);
    Frames(1);
    // The same instance came back, so it has been shown twice but initialised once.
    EXPECT_EQ(again, shown);
    EXPECT_EQ(again->inits, 1);  // OnInit once per instance
    EXPECT_EQ(again->shows, 2);
    EXPECT_EQ(again->Entity()->Id(), 2);
}

TEST_F(EntitySystemTest, StoppingAndIgnoredIds) {
    int calls = 0;
    auto result = EntityUtility::ShowEntity("Car/Truck_01", "Car", [&](GameEntityLogic*) { ++calls; });
    // A null result is accepted, so callers need not check what ShowEntity returned before they
    // stop it.
    EntityUtility::TryStopLoading(nullptr);
    EntityUtility::TryStopLoading(result);  // still loading: cancelled
    EXPECT_FALSE(system->IsEntityLoading(result->EntityId()));
    // The ids given out start at 1, so 0 and negative ids belong to no entity and are ignored.
    EntityUtility::HideEntity(0);
    EntityUtility::HideEntity(-1);
    // Gives the stopped load time to finish; its callback must still not run.
    Frames(2);
    EXPECT_EQ(calls, 0);
    auto done = EntityUtility::ShowEntity("Car/Truck_01", "Car", [&](GameEntityLogic*) { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 1);
    // A result that is already complete has no load to stop, and the entity stays shown. Removing
    // it takes a hide.
    EntityUtility::TryStopLoading(done);  // complete: nothing happens
    EXPECT_TRUE(FrameworkServices::Get<platform::EntityService>()->HasEntity(done->EntityId()));
}

TEST_F(EntitySystemTest, FailedShowReportsTheAssetAndCompletesTheResult) {
    std::string error;
    bool shown = false;
    auto result = system->ShowEntity(
        "Car/Missing", "Car", [&](GameEntityLogic*) { shown = true; },
        [&](const std::string& e) { error = e; });
    Frames(2);  // the failure notice is delivered the frame after
    EXPECT_FALSE(shown);
    // Complete means that the request is over, not that it succeeded; a caller that polls the
    // result would otherwise wait forever on a missing asset.
    EXPECT_TRUE(result->LoadComplete());
    // The short name is expanded to the full asset path, and the message quotes that path.
    EXPECT_NE(error.find("Assets/Game/Entity/Car/Missing.prefab"), std::string::npos) << error;
}

TEST_F(EntitySystemTest, WithoutASystemTheUtilityDoesNothing) {
    systemManager->RemoveComponent(EntitySystem::ClassId());
    Frames(1);
    // Without a system there is no request to track, so the result is null and callers have to
    // allow for that.
    EXPECT_EQ(EntityUtility::ShowEntity("Car/Truck_01", "Car", nullptr), nullptr);
    EntityUtility::HideEntity(3);
    system = EntitySystem::Create();
}

TEST_F(EntitySystemTest, AwaitableShowCompletesWithTheLogicOrFaultsWithTheAsset) {
    bool completed = false;
    auto task =
        EntityUtility::ShowEntityAsync<TestTruckLogic>("Car/Truck_01", "Car", [&] { completed = true; });
    // Waits for five frames at most, so a task that never completes fails the assertion below
    // instead of hanging the run.
    for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(task.IsCompleted());
    // The test is no coroutine, so it takes the result from the task directly. That is only valid
    // once the task has completed; for a faulted one the call throws the stored exception.
    TestTruckLogic* logic = task.await_resume();
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(completed);
    EXPECT_EQ(logic->inits, 1);

    auto missing = EntityUtility::ShowEntityAsync("Car/Nothing", "Car");
    for (int i = 0; i < 5 && !missing.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(missing.IsFaulted());  // never an endless wait
    try {
        (void)missing.await_resume();
    } catch (const GameLogicException& e) {
        EXPECT_NE(std::string(e.what()).find("Assets/Game/Entity/Car/Nothing.prefab"), std::string::npos);
    }
}

TEST_F(EntitySystemTest, AHideThatStopsALoadCancelsTheAwaitingShow) {
    auto task = EntityUtility::ShowEntityAsync<TestTruckLogic>("Car/Truck_01", "Car");
    // The id of the show just started. It is needed here because the caller holds a task and no
    // result object.
    const int id = system->LastEntityId();
    ASSERT_TRUE(system->IsEntityLoading(id));
    EntityUtility::HideEntity(id);
    for (int i = 0; i < 3 && !task.IsCompleted(); ++i) Frames(1);
    // A cancelled show ends as a faulted task, so the caller has to look at the type of the
    // exception to tell a cancellation from a failure.
    ASSERT_TRUE(task.IsFaulted()) << "the awaiting caller is answered";
    bool cancelled = false, failed = false;
    // The handler for the cancellation stands before the general one, since the first handler that
    // matches is taken.
    try {
        (void)task.await_resume();
    } catch (const platform::OperationCanceledException&) {
        cancelled = true;
    } catch (const std::exception&) {
        failed = true;
    }
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(failed) << "a cancellation is not a failure";
    // The record holding the callbacks is pooled and has to go back when the load is cancelled
    // too.
    EXPECT_EQ(platform::ReferencePool::Collection<EntitySystem::ShowEntityCallbacks>().UsingCount(), 0);

    auto result = EntityUtility::ShowEntity("Car/Truck_01", "Car", nullptr);
    EntityUtility::TryStopLoading(result);
    // Stopping a load also completes its result, so code that polls it comes to an end.
    EXPECT_TRUE(result->LoadComplete());
}

// A quit while the truck still loads: the show's record goes back with the system, and the
// answer that comes after reaches nobody.
TEST_F(EntitySystemTest, AQuitWhileAShowLoadsGivesItsRecordBack) {
    auto& pool = platform::ReferencePool::Collection<EntitySystem::ShowEntityCallbacks>();
    // The pool is static and shared with other tests, so the count is compared with its earlier
    // value.
    const int before = pool.UsingCount();
    int calls = 0;
    system->ShowEntity(
        "Car/Truck_01", "Car", [&](GameEntityLogic*) { ++calls; }, [&](const std::string&) { ++calls; });
    ASSERT_TRUE(system->IsEntityLoading(system->LastEntityId()));
    systemManager->RemoveComponent(EntitySystem::ClassId());
    EXPECT_EQ(pool.UsingCount(), before);
    // Enough frames for the load's answer to arrive. Both callbacks count into `calls`, so neither
    // success nor failure may be reported.
    Frames(3);
    EXPECT_EQ(calls, 0);
}

// The truck's parts sit on layers of their own (its area probe touches nothing); a hide must
// not move them, or the next level sees the probe as part of the body.
TEST_F(EntitySystemTest, AHiddenEntityKeepsTheLayerOfEachOfItsObjects) {
    // The probe's layer differs from that of the root and the body, so a layer applied to the
    // whole tree would show on it.
    assets->Write("Assets/Game/Entity/Car/Layered.prefab", R"({"root": {"name": "Layered", "layer": 7,
        "components": [{"type": "TestTruckLogic"}],
        "children": [{"name": "Probe", "layer": 11}, {"name": "Body", "layer": 7}]}})");
    // The second round shows the entity again after a hide, so a layer lost on the way back is
    // noticed as well.
    for (int round = 0; round < 2; ++round) {
        auto task = EntityUtility::ShowEntityAsync<TestTruckLogic>("Car/Layered", "Car");
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Frames(1);
        ASSERT_TRUE(task.IsCompleted());
        TestTruckLogic* logic = task.await_resume();
        ASSERT_NE(logic, nullptr);
        platform::GameObject* probe = logic->GetTransform()->Find("Probe")->GetGameObject();
        EXPECT_EQ(probe->Layer(), 11) << "round " << round;
        EXPECT_EQ(logic->GetGameObject()->Layer(), 7);
        EntityUtility::HideEntity(logic);
        EXPECT_EQ(probe->Layer(), 11) << "round " << round;
    }
}

TEST_F(EntitySystemTest, HideEntityHidesTheEntityAndIgnoresNone) {
    TestTruckLogic* shown = nullptr;
    EntityUtility::ShowEntity("Car/Truck_01", "Car",
                              [&](GameEntityLogic* l) { shown = dynamic_cast<TestTruckLogic*>(l); });
    Frames(1);
    ASSERT_NE(shown, nullptr);
    // HideEntity also takes an id; the cast selects the overload for a logic pointer, which must
    // accept null.
    EntityUtility::HideEntity(static_cast<GameEntityLogic*>(nullptr));
    EntityUtility::HideEntity(shown);
    // Exactly one, so the call with null reached nobody and the real one reached OnHide once.
    EXPECT_EQ(shown->hides, 1);
    EXPECT_FALSE(shown->Visible());
}

}  // namespace entity_system_test
