/*
 * Exercises how scene elements are registered, listed by interface, notified and dropped, and how
 * the level props built on them behave. The first cases build elements by hand in the start scene
 * or in scenes of their own. The later ones point the asset root at the source assets, load a
 * landform and then a level scene, and step frames so that physics has run before the props are
 * judged. Props are driven both by direct calls and by a falling ball, whose layer decides whether
 * a trigger reacts. The recording element's log is static, so the fixture clears it before each
 * test.
 */
#include "SceneTestSupport.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "scene/ElementInteractiveItem.h"
#include "scene/ElementInteractiveItemGroup.h"
#include "scene/SceneElementSystem.h"
#include "scene/SceneParametersLevel.h"

namespace scene_element_system_test {

using namespace hitch;
using platform::GameObject;

namespace {

class SceneElementSystemTest : public test::SceneFixture {};

class NotAnElement : public SceneElement {};

// Lists the elements that implement T. The vector starts with one null pointer, so a filter that
// appended without clearing would make every size check here one too high.
template <class T>
std::vector<T*> Listed() {
    std::vector<T*> out = {nullptr};  // earlier contents are cleared
    SceneElementSystem::FilterElementByInterfaceNonAlloc<T>(out);
    return out;
}

}  // namespace

TEST_F(SceneElementSystemTest, NotificationsForOtherScenesChangeNothing) {
    platform::Scene* a = platform::SceneManager::CreateScene("A");
    platform::Scene* b = platform::SceneManager::CreateScene("B");
    GameObject::Create("InA", nullptr, a)->AddComponent<test::RecordingElement>();
    GameObject::Create("InB", nullptr, b)->AddComponent<test::RecordingElement>();
    // The action runs on both recorders with the name "B". Each compares that name with its own
    // scene, so only the one in B writes, and the log holds a single entry.
    SceneElementSystem::FilterElementByInterface<ISceneElementOnSceneReset>(
        [](ISceneElementOnSceneReset* e) { e->OnSceneReset("B"); });
    EXPECT_EQ(test::RecordingElement::log, (std::vector<std::string>{"reset:B"}));
    // The listing goes by interface, not by scene, so the recorders in A and B are both in it.
    EXPECT_EQ(Listed<ISceneElementAfterSceneLoad>().size(), 2u);
}

TEST_F(SceneElementSystemTest, DestroyedElementIsSkippedAtOnceAndRemovedAfterTheNextUpdate) {
    auto* first = GameObject::Create("First")->AddComponent<test::RecordingElement>();
    GameObject::Create("Second")->AddComponent<test::RecordingElement>();
    platform::Object::Destroy(first->GetGameObject());
    // Right after Destroy the two views differ: the filter already passes over the doomed element
    // and yields 1, while the stored count is still 2.
    EXPECT_EQ(Listed<ISceneElementOnSceneReset>().size(), 1u);
    EXPECT_EQ(SceneElementSystem::Current()->ElementCount(typeid(ISceneElementOnSceneReset)), 2);
    // The stored entry goes away only while frames run, which brings the count from 2 down to 1.
    Frames(2);
    EXPECT_EQ(SceneElementSystem::Current()->ElementCount(typeid(ISceneElementOnSceneReset)), 1);
}

TEST_F(SceneElementSystemTest, ElementWithoutTheSystemAndSecondUniqueElementAreRefused) {
    test::ErrorLog errors;
    GameObject::Create("Params1")->AddComponent<SceneParametersLevel>();
    EXPECT_NE(SceneParametersLevel::Current(), nullptr);
    // Kept to compare against below: a refused second element must leave this very instance as the
    // current one, not merely some non-null one.
    SceneParametersLevel* first = SceneParametersLevel::Current();
    GameObject::Create("Params2")->AddComponent<SceneParametersLevel>();
    EXPECT_TRUE(errors.Contains("SceneElement 是UniqueSceneElement，一个场景中只能存在一个"));
    EXPECT_EQ(SceneParametersLevel::Current(), first);

    // From here on an element is added while its system is absent. The error has to name both the
    // object, Orphan, and the system it needs.
    systemManager->RemoveComponent(SceneElementSystem::ClassId());
    Frames(1);
    GameObject::Create("Orphan")->AddComponent<test::RecordingElement>();
    EXPECT_TRUE(errors.Contains("SceneElement Orphan 需要系统 SceneElementSystem"));
    // The fixture's TearDown removes this system by its class id, so one is put back before the
    // test ends.
    SceneElementSystem::Create();
}

// Props stand on the ground; the ground touching their triggers must not set them off, so each
// shipped level is stepped on its landform before its props are looked at.
TEST_F(SceneElementSystemTest, ShippedLevelsKeepTheirFixedPropsStandingAfterPhysicsSteps) {
    platform::AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    // Levels 1 and 2 share a landform and level 3 has another, so each level is paired with the
    // ground its props were placed on.
    const std::pair<const char*, const char*> levels[] = {
        {"1", "Landform_01"}, {"2", "Landform_01"}, {"3", "Landform_02"}};
    for (const auto& [level, landform] : levels) {
        SCOPED_TRACE(std::string("level ") + level);
        // The ground is loaded ahead of the level and no frame runs in between, so the props never
        // take a physics step without something under them.
        platform::Scene* ground = platform::ObjectLoader::LoadSceneAsset(
            std::string("Assets/Game/Scene/Landform/") + landform + ".scene");
        platform::Scene* scene = platform::ObjectLoader::LoadSceneAsset(
            std::string("Assets/Game/Scene/LevelScene/") + level + ".scene");
        ASSERT_TRUE(ground && scene);
        Frames(30);
        // Counts the props that were really checked. Without the test for more than zero after the
        // loop, a level that listed no fixed props would pass unnoticed.
        int fixedProps = 0;
        // The reset interface serves as the common handle for both prop types, and the casts below
        // sort them out. Items that are not initially fixed are passed over, since they may move
        // freely.
        for (ISceneElementOnSceneReset* e : Listed<ISceneElementOnSceneReset>()) {
            if (auto* item = dynamic_cast<ElementInteractiveItem*>(e); item && item->initialFixed) {
                ++fixedProps;
                EXPECT_FALSE(item->IsActive()) << item->GetGameObject()->Name();
                EXPECT_TRUE(item->GetGameObject()->GetComponent<platform::Rigidbody>()->IsKinematic());
            }
            if (auto* group = dynamic_cast<ElementInteractiveItemGroup*>(e)) {
                EXPECT_FALSE(group->IsActive()) << group->GetGameObject()->Name();
            }
        }
        EXPECT_GT(fixedProps, 0);
        // Both scenes go before the next level is loaded, so the next pass lists and steps the
        // props of one level only.
        platform::SceneManager::UnloadScene(scene);
        platform::SceneManager::UnloadScene(ground);
        Frames(2);
    }
}

TEST_F(SceneElementSystemTest, ShippedLevelSceneSetsUpItsProps) {
    platform::AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    platform::Scene* ground =
        platform::ObjectLoader::LoadSceneAsset("Assets/Game/Scene/Landform/Landform_01.scene");
    platform::Scene* scene = platform::ObjectLoader::LoadSceneAsset("Assets/Game/Scene/LevelScene/2.scene");
    ASSERT_NE(scene, nullptr);
    // Ten frames let the triggers meet the ground first; the resting state checked below must
    // survive that contact.
    Frames(10);  // the props stand on the ground through the first steps
    ASSERT_NE(SceneParametersLevel::Current(), nullptr);
    ASSERT_NE(SceneParametersLevel::Current()->SpawnPoint(), nullptr);
    EXPECT_EQ(SceneParametersLevel::Current()->SpawnPoint()->Position(), platform::Vector3(0, 0.5f, -14));

    auto* cone = GameObject::Find("Cone0")->GetComponent<ElementInteractiveItem>();
    auto* crates = GameObject::Find("Crates0")->GetComponent<ElementInteractiveItemGroup>();
    ASSERT_TRUE(cone && crates);
    auto* coneBody = cone->GetGameObject()->GetComponent<platform::Rigidbody>();
    auto* coneCollider = cone->GetGameObject()->GetComponent<platform::BoxCollider>();
    // A fixed prop at rest has a kinematic body and a trigger collider: physics does not move it,
    // yet it still notices what enters it.
    EXPECT_TRUE(coneBody->IsKinematic());
    EXPECT_TRUE(coneCollider->IsTrigger());
    // A part of a group rests differently from a single prop: its body is kinematic too, but its
    // own collider is switched off until the group is activated.
    auto* part = GameObject::Find("Crate0");
    EXPECT_TRUE(part->GetComponent<platform::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(part->GetComponent<platform::BoxCollider>()->Enabled());

    // Activation once, then a reset of the own scene puts everything back.
    cone->ActiveObstacle();
    crates->Active();
    EXPECT_FALSE(coneBody->IsKinematic());
    EXPECT_FALSE(coneCollider->IsTrigger());
    EXPECT_TRUE(part->GetComponent<platform::BoxCollider>()->Enabled());
    // Moves the part far from its place, so the position check after the reset can only pass if
    // the reset writes the old local position back.
    part->GetTransform()->SetLocalPosition(platform::Vector3(5, 5, 5));
    // A reset meant for another scene must be ignored, so the cone's body stays non-kinematic
    // until the call with "2", the name of its own scene.
    cone->OnSceneReset("Other");
    EXPECT_FALSE(coneBody->IsKinematic());
    cone->OnSceneReset("2");
    crates->OnSceneReset("2");
    EXPECT_TRUE(coneBody->IsKinematic());
    EXPECT_TRUE(coneCollider->IsTrigger());
    EXPECT_FALSE(cone->IsActive());
    EXPECT_TRUE(part->GetComponent<platform::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(part->GetComponent<platform::BoxCollider>()->Enabled());
    // Back from (5, 5, 5) to the offset the part has under its parent in the level scene.
    EXPECT_EQ(part->GetTransform()->LocalPosition(), platform::Vector3(-0.55f, 0.5f, 0));
    platform::SceneManager::UnloadScene(scene);
    platform::SceneManager::UnloadScene(ground);
    // One frame after the unload no current level parameters remain, so callers have to expect
    // null between levels.
    Frames(1);
    EXPECT_EQ(SceneParametersLevel::Current(), nullptr);
}

TEST_F(SceneElementSystemTest, AVehicleBodyEnteringTheTriggersActivatesTheFixedPropAndBreaksTheGroup) {
    platform::AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    platform::ObjectLoader::LoadSceneAsset("Assets/Game/Scene/Landform/Landform_01.scene");
    platform::ObjectLoader::LoadSceneAsset("Assets/Game/Scene/LevelScene/2.scene");
    // Creates a small ball that falls under gravity. The vehicle layer is what makes the props
    // react to it; the same ball without that layer leaves the cone standing in the next test.
    auto drop = [](platform::Vector3 at) {
        GameObject* ball = GameObject::Create("Ball");
        ball->SetLayer(SceneElement::kVehicleLayer);
        ball->GetTransform()->SetPosition(at);
        ball->AddComponent<platform::Rigidbody>();
        ball->AddComponent<platform::SphereCollider>()->SetRadius(0.3f);
    };
    auto* cone = GameObject::Find("Cone0")->GetComponent<ElementInteractiveItem>();
    auto* crates = GameObject::Find("Crates0")->GetComponent<ElementInteractiveItemGroup>();
    drop(cone->GetTransform()->Position() + platform::Vector3(0, 2.5f, 0));  // onto the fixed cone
    drop(crates->GetTransform()->Position() + platform::Vector3(0, 4, 0));   // into the crate stack's trigger
    // Ends as soon as both props are active and gives up after 120 frames. A timeout is not
    // reported here but by the two checks that follow.
    for (int i = 0; i < 120 && !(cone->IsActive() && crates->IsActive()); ++i) Frames(1);
    EXPECT_TRUE(cone->IsActive());
    EXPECT_TRUE(crates->IsActive());
    // Activating the group releases its parts, so a crate's body is no longer kinematic.
    EXPECT_FALSE(GameObject::Find("Crate0")->GetComponent<platform::Rigidbody>()->IsKinematic());
}

TEST_F(SceneElementSystemTest, ABodyThatIsNotTheVehicleLeavesTheFixedPropStanding) {
    platform::AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    platform::ObjectLoader::LoadSceneAsset("Assets/Game/Scene/Landform/Landform_01.scene");
    platform::ObjectLoader::LoadSceneAsset("Assets/Game/Scene/LevelScene/2.scene");
    auto* cone = GameObject::Find("Cone0")->GetComponent<ElementInteractiveItem>();
    GameObject* ball = GameObject::Create("Ball");
    // Same height and radius as the ball dropped on the cone in the previous test, so the layer is
    // the only difference that matters.
    ball->GetTransform()->SetPosition(cone->GetTransform()->Position() + platform::Vector3(0, 2.5f, 0));
    ball->AddComponent<platform::Rigidbody>();
    ball->AddComponent<platform::SphereCollider>()->SetRadius(0.3f);
    // There is no event to wait for when nothing should happen, so a fixed number of frames gives
    // the ball time to fall onto the cone.
    Frames(90);
    EXPECT_FALSE(cone->IsActive());
}

}  // namespace scene_element_system_test
