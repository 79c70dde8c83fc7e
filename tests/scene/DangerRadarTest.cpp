/*
 * Drives the danger radar by hand, calling its trigger, fixed-update and reset methods directly
 * instead of waiting for physics to do so. The fixture builds a radar from parts, with a hidden
 * marker and three textures, and places vehicle boxes around it. Entering and leaving colliders
 * decide whether the marker is active, while a step moves and turns it and picks the level from
 * the nearest vehicle. For that reason the tests call Step before they read position, level or
 * texture. The last test loads the shipped prefab instead.
 */
#include "SceneTestSupport.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "scene/ElementDangerDistanceDetector.h"
#include "util/GameLogicException.h"

namespace danger_radar_test {

using namespace hitch;
using platform::GameObject;
using platform::Vector3;

namespace {

constexpr const char* kScene = "Radar";

class DangerRadarTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene = platform::SceneManager::CreateScene(kScene);
        GameObject* root = GameObject::Create("Radar", nullptr, scene);
        // With the sphere's offset of (0, 1, 0) the zone's centre is at (10, 1, 0) in the world,
        // and the distances in the tests are measured from there.
        root->GetTransform()->SetPosition({10, 0, 0});
        sphere = root->AddComponent<platform::SphereCollider>();
        sphere->SetRadius(4);
        sphere->SetCenter({0, 1, 0});
        sphere->SetIsTrigger(true);
        GameObject* marker = GameObject::Create("Marker", root->GetTransform(), scene);
        renderer = marker->AddComponent<platform::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<platform::Material>());
        radar = root->AddComponent<ElementDangerDistanceDetector>();
        radar->detectCollider = platform::Ref<platform::SphereCollider>(sphere);
        radar->radar.radarTransform = platform::Ref<platform::Transform>(marker->GetTransform());
        radar->radar.renderer = platform::Ref<platform::MeshRenderer>(renderer);
        marker->SetActive(false);  // as a loaded radar starts
        // One texture per level: level n shows entry n - 1. The textures are separate objects, so
        // comparing pointers tells them apart.
        for (int i = 0; i < 3; ++i)
            radar->radar.warningTextures.push_back(std::make_shared<platform::Texture2D>(1, 1));
    }
    // A 1 m box on the vehicle layer (or another) at a place.
    platform::BoxCollider* Box(const std::string& name, Vector3 at, int layer = 7) {
        GameObject* go = GameObject::Create(name, nullptr, scene);
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(at);
        return go->AddComponent<platform::BoxCollider>();
    }
    // Tells whether the marker object is switched on. This is separate from the renderer's enabled
    // flag, which the radar turns off when there is no direction to show.
    bool MarkerActive() const { return radar->radar.radarTransform->GetGameObject()->ActiveSelf(); }
    void Step() { radar->OnLightweightFixedUpdate(1 / 60.0f, 1 / 60.0f); }
    std::shared_ptr<platform::Texture> Shown() const {
        return renderer->GetMaterial()->GetTexture("_BaseMap");
    }

    platform::Scene* scene = nullptr;
    platform::SphereCollider* sphere = nullptr;
    platform::MeshRenderer* renderer = nullptr;
    ElementDangerDistanceDetector* radar = nullptr;
};

}  // namespace

TEST(DangerRadarLevels, NearerIsHigherWithTheDefaultAndACustomRange) {
    struct Case {
        float distance;
        RangeFloat range;
        int level;
    };
    // The distance is taken as a share of the radius, 4, and a value equal to a limit belongs to
    // the lower level: 1.1 / 4 = 0.275 is below 0.3 and gives 3, while 1.2 / 4 = 0.3 already gives
    // 2. In the same way 2.79 gives 2 and 2.8 gives 1. With a minimum of 0 no distance lies below
    // it, so level 3 cannot come up.
    const Case cases[] = {
        // Defaults (0, 1): level 2 anywhere inside, level 1 from the radius on.
        {0, {0, 1}, 2},           {2, {0, 1}, 2},          {3.99f, {0, 1}, 2},      {4, {0, 1}, 1},
        {6, {0, 1}, 1},           {0, {0.3f, 0.7f}, 3},    {1.1f, {0.3f, 0.7f}, 3}, {1.2f, {0.3f, 0.7f}, 2},
        {2.79f, {0.3f, 0.7f}, 2}, {2.8f, {0.3f, 0.7f}, 1}, {3.5f, {0.3f, 0.7f}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElementDangerDistanceDetector::LevelAt(c.distance, 4, c.range), c.level)
            << c.distance << " in (" << c.range.min << ", " << c.range.max << ")";
}

TEST_F(DangerRadarTest, TruckAndTrailerKeepTheMarkerUntilBothLeaveAndItPointsAtTheNearer) {
    EXPECT_FALSE(MarkerActive());
    radar->warningLevelRange = {0.3f, 0.7f};
    platform::BoxCollider* truck = Box("Truck", {13, 1, 0});      // nearest face 2.5 m east of the centre
    platform::BoxCollider* trailer = Box("Trailer", {10, 1, 5});  // 4.5 m north
    // Its near face is only 1 m from the centre, closer than either vehicle, so counting it by
    // mistake would change both the marker's direction and the level.
    platform::BoxCollider* kerb = Box("Kerb", {10, 1, -1.5f}, 10);
    radar->OnTriggerEnter(kerb);
    EXPECT_FALSE(MarkerActive()) << "other layers are ignored";
    radar->OnTriggerEnter(trailer);
    EXPECT_TRUE(MarkerActive());
    radar->OnTriggerEnter(truck);
    ASSERT_EQ(radar->CarColliders().size(), 2u);
    // Entering only switched the marker on; this step places it and sets the level.
    Step();
    platform::Transform* marker = radar->radar.radarTransform.Get();
    EXPECT_EQ(marker->Position(), Vector3(10.5f, 1, 0)) << "half a metre from the centre toward the truck";
    // Lying flat (its face up), the arrow's tip toward the truck.
    EXPECT_EQ(marker->Rotation() * Vector3::up(), Vector3(1, 0, 0));
    EXPECT_EQ(marker->Rotation() * Vector3::back(), Vector3::up());
    EXPECT_EQ(radar->WarningLevel(), 2);  // 2.5 / 4 = 0.625
    EXPECT_EQ(Shown(), radar->radar.warningTextures[1]);

    // 1.1 / 4 = 0.275, just under the lower limit of 0.3.
    truck->GetTransform()->SetPosition({11.6f, 1, 0});  // 1.1 m: level 3
    Step();
    EXPECT_EQ(radar->WarningLevel(), 3);
    EXPECT_EQ(Shown(), radar->radar.warningTextures[2]);

    radar->OnTriggerExit(truck);
    EXPECT_TRUE(MarkerActive()) << "the trailer is still inside";
    Step();
    // The trailer is north, along +z, so the marker moves to half a metre from the centre on that
    // side.
    EXPECT_EQ(marker->Position(), Vector3(10, 1, 0.5f));
    EXPECT_EQ(radar->WarningLevel(), 1);  // 4.5 m: outside the radius
    EXPECT_EQ(Shown(), radar->radar.warningTextures[0]);
    // The kerb was not recorded on entering, yet its exit must not throw: the layer is ruled out
    // here too, before a missing record counts as an error.
    radar->OnTriggerExit(kerb);
    radar->OnTriggerExit(trailer);
    EXPECT_FALSE(MarkerActive());
}

TEST_F(DangerRadarTest, AColliderLeavingWithoutHavingEnteredIsAnErrorAndChangesNothing) {
    platform::BoxCollider* truck = Box("Truck", {12, 1, 0});
    platform::BoxCollider* stranger = Box("Stranger", {8, 1, 0});
    radar->OnTriggerEnter(truck);
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared; it
    // contains the name of the collider's object.
    try {
        radar->OnTriggerExit(stranger);
        ADD_FAILURE() << "no error";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "碰撞体Stranger并不存在于之前的触发记录中");
    }
    // Stops the test here if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(radar->CarColliders().size(), 1u);
    EXPECT_EQ(radar->CarColliders()[0].Get(), truck);
    EXPECT_TRUE(MarkerActive());
}

TEST_F(DangerRadarTest, MarkerHiddenStraightAboveTheCentreAndAResetClearsTheZone) {
    // Straight over the centre at (10, 1, 0): the horizontal offset is zero, so the arrow has
    // nothing to point along.
    platform::BoxCollider* truck = Box("Truck", {10, 4, 0});
    radar->OnTriggerEnter(truck);
    Step();
    EXPECT_FALSE(renderer->Enabled()) << "no direction to point in";
    // Now 2.5 m west of the centre, which gives a direction again, and the next step turns the
    // renderer back on.
    truck->GetTransform()->SetPosition({7, 1, 0});
    Step();
    EXPECT_TRUE(renderer->Enabled());

    // A reset naming another scene must leave the marker and the recorded vehicle alone.
    radar->OnSceneReset("Elsewhere");
    EXPECT_TRUE(MarkerActive());
    radar->OnSceneReset(kScene);
    EXPECT_FALSE(MarkerActive());
    EXPECT_TRUE(radar->CarColliders().empty());
    // The vehicle put back at the start leaves the zone after the reset: expected, no error.
    EXPECT_NO_THROW(radar->OnTriggerExit(truck));
    // The reset excuses one exit for each vehicle it dropped. The exit above used that up, so a
    // second one is an error again.
    EXPECT_THROW(radar->OnTriggerExit(truck), GameLogicException);
}

TEST_F(DangerRadarTest, TheTemplateReadsItsTexturesAndFindsItsMarker) {
    platform::AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    GameObject* go = platform::ObjectLoader::InstantiatePrefab("Assets/Game/Prop/DangerRadar.prefab");
    auto* r = go->GetComponent<ElementDangerDistanceDetector>();
    // An assertion rather than an expectation, because the lines below follow these references.
    ASSERT_TRUE(r && r->DetectCollider() && r->Radar().RadarTransform() && r->Radar().Renderer());
    EXPECT_EQ(r->Radar().WarningTextures().size(), 3u);
    EXPECT_FALSE(r->Radar().RadarTransform()->GetGameObject()->ActiveSelf());
}

}  // namespace danger_radar_test
