/*
 * Shows and hides entities made from small prefabs written to a temporary asset folder. A show
 * request loads first and reports through the listener on a later frame; a hide returns the
 * instance to its group, where the next request for the same asset can take it. The tests follow
 * that cycle through cancelled loads, failures, release of unused instances and instances
 * destroyed from outside. Frames must be run for loads and release passes to happen.
 */
#include <gtest/gtest.h>

#include "../assets/AssetTestSupport.h"
#include "../core/CoreTestSupport.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/framework/EntityService.h"
#include "platform/framework/FrameworkServices.h"

namespace entity_service_test {

using namespace hitch::platform;

namespace {

// Counts its lifecycle calls so that a test can tell a fresh instance from a reused one: reuse
// raises inits but not newInits.
class CountingEntity : public Entity {
public:
    int inits = 0, newInits = 0, shows = 0, hides = 0, recycles = 0;
    void OnInit(int id, const std::string& asset, EntityGroup* group, bool isNew,
                const std::any& u) override {
        Entity::OnInit(id, asset, group, isNew, u);
        ++inits;
        newInits += isNew;
    }
    void OnShow(const std::any&) override { ++shows; }
    void OnHide(bool, const std::any&) override { ++hides; }
    void OnRecycle() override {
        ++recycles;
        ++recycledTotal;
    }
    // Static, because a recycled instance may be gone by the time a test looks at the count. SetUp
    // resets it, so that tests don't see each other's totals.
    static inline int recycledTotal = 0;
};

class EntityServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefab names its component by this string, so it has to be registered before the
        // prefab is built. Nope is left unregistered to make Broken.prefab fail.
        ComponentRegistry::Register<CountingEntity>("CountingEntity");
        assets.Write("Assets/Game/Entity/Car/Truck.prefab",
                     R"({"root": {"name": "Truck", "components": [{"type": "CountingEntity"}]}})");
        assets.Write("Assets/Game/Entity/Car/Broken.prefab",
                     R"({"root": {"name": "Broken", "components": [{"type": "Nope"}]}})");
        EntityServiceListener l;
        l.showSuccess = [this](Entity* e, float, const std::any&) { shown.push_back(e); };
        l.showFailure = [this](int id, const std::string&, const std::string&, const std::string& error,
                               const std::any&) { failures.emplace_back(id, error); };
        l.hideComplete = [this](int id, const std::string&, const std::string&, const std::any&) {
            hidden.push_back(id);
        };
        service.AddListener(l);
        // Release pass after 10 s, capacity 1 and expiry after 60 s; the release test below
        // depends on these numbers.
        service.AddEntityGroup("Car", 10, 1, 60, 0);
        CountingEntity::recycledTotal = 0;
    }
    test::HeadlessApp app;
    test::TempAssets assets;
    // Members are built in the order declared, so the app and the assets exist before the service
    // is fetched. TearDown shuts the services down while both are still alive.
    EntityService& service = *FrameworkServices::Get<EntityService>();
    void TearDown() override { FrameworkServices::Shutdown(); }
    std::vector<Entity*> shown;
    std::vector<std::pair<int, std::string>> failures;
    std::vector<int> hidden;
};

}  // namespace

TEST_F(EntityServiceTest, ShowArrivesLaterAndHiddenInstanceIsReused) {
    service.ShowEntity(1, "Assets/Game/Entity/Car/Truck.prefab", "Car");
    // ShowEntity only starts the load; success is not reported from inside the call.
    EXPECT_TRUE(service.IsLoadingEntity(1));
    EXPECT_TRUE(shown.empty());
    app.Frames(1);
    ASSERT_EQ(shown.size(), 1u);
    auto* e = dynamic_cast<CountingEntity*>(shown[0]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Id(), 1);
    EXPECT_TRUE(e->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(e->GetTransform()->Parent(), service.GetEntityGroup("Car")->Helper()->GetTransform());
    EXPECT_EQ(service.GetEntity(1), e);

    service.HideEntity(1);
    EXPECT_EQ(hidden, (std::vector<int>{1}));
    EXPECT_FALSE(e->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(service.HasEntity(1));

    // The same asset and group under a new id, so that the pooled instance fits.
    service.ShowEntity(2, "Assets/Game/Entity/Car/Truck.prefab", "Car");
    app.Frames(1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], e);  // same pooled instance
    EXPECT_EQ(e->Id(), 2);
    EXPECT_EQ(e->inits, 2);
    // The second OnInit came with isNew false, so only the first one counts here.
    EXPECT_EQ(e->newInits, 1);
    EXPECT_EQ(e->shows, 2);
    EXPECT_EQ(e->hides, 1);
}

TEST_F(EntityServiceTest, HidingALoadingEntityCancelsIt) {
    service.ShowEntity(1, "Assets/Game/Entity/Car/Truck.prefab", "Car");
    service.HideEntity(1);
    EXPECT_FALSE(service.IsLoadingEntity(1));
    // Frames run on past the cancelled load, to show that it brings neither a success nor a
    // failure later.
    app.Frames(2);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(failures.empty());
    service.HideEntity(42);  // unknown ids are ignored
}

TEST_F(EntityServiceTest, FailuresAreDelivered) {
    service.ShowEntity(1, "Assets/Game/Entity/Car/Missing.prefab", "Car");
    service.ShowEntity(2, "Assets/Game/Entity/Car/Broken.prefab", "Car");
    app.Frames(1);
    ASSERT_EQ(failures.size(), 2u);
    // The two fail at different stages: the first asset does not exist, the second loads but names
    // an unknown component type. Each error text must name the culprit.
    EXPECT_NE(failures[0].second.find("Missing.prefab"), std::string::npos);
    EXPECT_NE(failures[1].second.find("Nope"), std::string::npos);
    EXPECT_FALSE(service.HasEntity(1) || service.HasEntity(2));
    // The failed build must not leave a half-made object in the scene.
    EXPECT_EQ(GameObject::Find("Broken"), nullptr);
}

TEST_F(EntityServiceTest, ProgrammingErrorsThrow) {
    service.ShowEntity(1, "Assets/Game/Entity/Car/Truck.prefab", "Car");
    // Entity 1 is still loading, which is enough for its id to count as taken.
    EXPECT_THROW(service.ShowEntity(1, "Assets/Game/Entity/Car/Truck.prefab", "Car"), std::invalid_argument);
    EXPECT_THROW(service.ShowEntity(3, "Assets/Game/Entity/Car/Truck.prefab", "Boat"), std::invalid_argument);
    // A group name already in use is answered with false, not with an exception.
    EXPECT_FALSE(service.AddEntityGroup("Car", 1, 1, 1, 0));
}

TEST_F(EntityServiceTest, UnusedInstancesBeyondCapacityAreReleasedByTheReleasePass) {
    service.ShowEntity(1, "Assets/Game/Entity/Car/Truck.prefab", "Car");
    service.ShowEntity(2, "Assets/Game/Entity/Car/Truck.prefab", "Car");
    app.Frames(1);
    ASSERT_EQ(shown.size(), 2u);
    // Neither was hidden before the other was requested, so no instance was free for reuse.
    EXPECT_NE(shown[0], shown[1]);
    service.HideEntity(1);
    service.HideEntity(2);
    EXPECT_EQ(service.GetEntityGroup("Car")->InstanceCount(), 2);
    // 660 frames at 60 a second make 11 s, just past one release pass and well short of the 60 s
    // expiry.
    app.Frames(60 * 11);  // the 10 s release pass keeps one (capacity 1)
    EXPECT_EQ(service.GetEntityGroup("Car")->InstanceCount(), 1);
    EXPECT_EQ(CountingEntity::recycledTotal, 1);
    app.Frames(60 * 61);  // and the expire time takes the last
    EXPECT_EQ(service.GetEntityGroup("Car")->InstanceCount(), 0);
    EXPECT_EQ(CountingEntity::recycledTotal, 2);
}

TEST_F(EntityServiceTest, PooledInstanceDestroyedBehindThePoolsBackIsNotReused) {
    service.ShowEntity(1, "Assets/Game/Entity/Car/Truck.prefab", "Car");
    service.ShowEntity(2, "Assets/Game/Entity/Car/Truck.prefab", "Car");
    app.Frames(1);
    ASSERT_EQ(shown.size(), 2u);
    Entity* second = shown[1];
    service.HideEntity(1);
    // The hidden instance is destroyed directly, without telling the service, while its group may
    // still hold it for reuse.
    Object::Destroy(shown[0]->GetGameObject());
    app.Frames(1);
    service.ShowEntity(3, "Assets/Game/Entity/Car/Truck.prefab", "Car");
    app.Frames(1);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[2], nullptr);
    EXPECT_EQ(service.GetEntity(2), second);  // the shown one is untouched
    app.Frames(60 * 11);
    EXPECT_EQ(service.GetEntity(2), second);
    EXPECT_EQ(service.GetEntity(3), shown[2]);
    // The instances of entities 2 and 3; the destroyed one is no longer counted.
    EXPECT_EQ(service.GetEntityGroup("Car")->InstanceCount(), 2);
}

}  // namespace entity_service_test
