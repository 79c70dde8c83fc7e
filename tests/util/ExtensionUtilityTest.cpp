/*
 * Tests the collider helpers against real physics queries in a headless app. BoxAt places the
 * boxes, and the tests then check switching them on and off, averaging their centres and looking
 * them up through a shared result array. The app is a member of the fixture, so each test starts
 * with its own.
 */
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "util/CommonUtility.h"
#include "util/ExtensionUtility.h"

namespace extension_utility_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class ExtensionUtilityTest : public ::testing::Test {
protected:
    // The centre is an offset from the object, so the middle of the collider's bounds ends up at p
    // + center.
    BoxCollider* BoxAt(Vector3 p, Vector3 center = {}) {
        GameObject* go = GameObject::Create("Box");
        go->GetTransform()->SetPosition(p);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetCenter(center);
        return box;
    }
    platform::test::HeadlessApp app;
};

TEST_F(ExtensionUtilityTest, SetEnableSwitchesEveryColliderAndSkipsMissingOnes) {
    // The gap in the middle must not keep the last collider from being switched.
    std::vector<Collider*> colliders = {BoxAt({0, 0, 0}), nullptr, BoxAt({3, 0, 0})};
    ExtensionUtility::SetEnable(colliders, false);
    EXPECT_FALSE(colliders[0]->Enabled());
    EXPECT_FALSE(colliders[2]->Enabled());
    // The ray falls 10 units from y 5 through the box at the origin, so it shows that physics
    // follows the switch and not just the flag.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), 10));
    ExtensionUtility::SetEnable(colliders, true);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), 10));
    ExtensionUtility::SetEnable(nullptr, true);  // nothing to do
}

TEST_F(ExtensionUtilityTest, AverageCenterIsTheMeanOfTheBoundsCentres) {
    // The bounds centres are (0, 1, 0), (4, 0, 0) and (2, 3, 0), which add up to (6, 4, 0) and
    // average (2, 4/3, 0). Object positions alone would give a y of 1.
    std::vector<Collider*> colliders = {BoxAt({0, 0, 0}, {0, 1, 0}), BoxAt({4, 0, 0}), BoxAt({2, 3, 0})};
    EXPECT_EQ(ExtensionUtility::GetAverageCenterPosition(colliders), Vector3(2, 4.0f / 3.0f, 0));
    EXPECT_EQ(ExtensionUtility::GetAverageCenterPosition(std::vector<Collider*>{}), Vector3::zero());
    // Unlike an empty list, a null one is an error, and its message must name the argument.
    try {
        ExtensionUtility::GetAverageCenterPosition(nullptr);
        FAIL() << "a missing list was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("colliders"), std::string::npos);
    }
}

TEST_F(ExtensionUtilityTest, TheOneColliderCacheServesNonAllocatingQueries) {
    Collider* box = BoxAt({0, 0, 0});
    // Each call returns the same array, so a result lasts only until the next query that uses it.
    auto& cache = CommonUtility::CacheOneColliderArray();
    EXPECT_EQ(&cache, &CommonUtility::CacheOneColliderArray());
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, cache), 1);
    EXPECT_EQ(cache[0], box);
}

}  // namespace

}  // namespace extension_utility_test
