#include "SceneTestSupport.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "scene/ElementInteractiveItem.h"
#include "scene/ElementInteractiveItemGroup.h"
#include "scene/SceneElementSystem.h"
#include "scene/SceneParametersLevel.h"

using namespace hitch;
using platform::GameObject;

namespace {

class SceneElementSystemTest : public test::SceneFixture {};

class NotAnElement : public SceneElement {};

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
    SceneElementSystem::FilterElementByInterface<ISceneElementOnSceneReset>(
        [](ISceneElementOnSceneReset* e) { e->OnSceneReset("B"); });
    EXPECT_EQ(test::RecordingElement::log, (std::vector<std::string>{"reset:B"}));
    EXPECT_EQ(Listed<ISceneElementAfterSceneLoad>().size(), 2u);
}

TEST_F(SceneElementSystemTest, DestroyedElementIsSkippedAtOnceAndRemovedAfterTheNextUpdate) {
    auto* first = GameObject::Create("First")->AddComponent<test::RecordingElement>();
    GameObject::Create("Second")->AddComponent<test::RecordingElement>();
    platform::Object::Destroy(first->GetGameObject());
    EXPECT_EQ(Listed<ISceneElementOnSceneReset>().size(), 1u);
    EXPECT_EQ(SceneElementSystem::Current()->ElementCount(typeid(ISceneElementOnSceneReset)), 2);
    Frames(2);
    EXPECT_EQ(SceneElementSystem::Current()->ElementCount(typeid(ISceneElementOnSceneReset)), 1);
}

TEST_F(SceneElementSystemTest, ElementWithoutTheSystemAndSecondUniqueElementAreRefused) {
    test::ErrorLog errors;
    GameObject::Create("Params1")->AddComponent<SceneParametersLevel>();
    EXPECT_NE(SceneParametersLevel::Current(), nullptr);
    SceneParametersLevel* first = SceneParametersLevel::Current();
    GameObject::Create("Params2")->AddComponent<SceneParametersLevel>();
    EXPECT_TRUE(errors.Contains("SceneElement 是UniqueSceneElement，一个场景中只能存在一个"));
    EXPECT_EQ(SceneParametersLevel::Current(), first);

    systemManager->RemoveComponent(SceneElementSystem::ClassId());
    Frames(1);
    GameObject::Create("Orphan")->AddComponent<test::RecordingElement>();
    EXPECT_TRUE(errors.Contains("SceneElement Orphan 需要系统 SceneElementSystem"));
    SceneElementSystem::Create();
}

TEST_F(SceneElementSystemTest, ShippedLevelSceneSetsUpItsProps) {
    platform::AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    platform::Scene* scene = platform::ObjectLoader::LoadSceneAsset("Assets/Game/Scene/LevelScene/1.scene");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(SceneParametersLevel::Current(), nullptr);
    ASSERT_NE(SceneParametersLevel::Current()->SpawnPoint(), nullptr);
    EXPECT_EQ(SceneParametersLevel::Current()->SpawnPoint()->Position(), platform::Vector3(0, 0.5f, -10));

    auto* cone = GameObject::Find("FixedCone")->GetComponent<ElementInteractiveItem>();
    auto* barrel = GameObject::Find("Barrel")->GetComponent<ElementInteractiveItem>();
    auto* crates = GameObject::Find("CrateStack")->GetComponent<ElementInteractiveItemGroup>();
    ASSERT_TRUE(cone && barrel && crates);
    auto* coneBody = cone->GetGameObject()->GetComponent<platform::Rigidbody>();
    auto* coneCollider = cone->GetGameObject()->GetComponent<platform::BoxCollider>();
    EXPECT_TRUE(coneBody->IsKinematic());
    EXPECT_TRUE(coneCollider->IsTrigger());
    EXPECT_FALSE(barrel->GetGameObject()->GetComponent<platform::Rigidbody>()->IsKinematic());
    auto* part = GameObject::Find("Part1");
    EXPECT_TRUE(part->GetComponent<platform::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(part->GetComponent<platform::BoxCollider>()->Enabled());

    // Activation once, then a reset of the own scene puts everything back.
    cone->ActiveObstacle();
    crates->Active();
    EXPECT_FALSE(coneBody->IsKinematic());
    EXPECT_FALSE(coneCollider->IsTrigger());
    EXPECT_TRUE(part->GetComponent<platform::BoxCollider>()->Enabled());
    part->GetTransform()->SetLocalPosition(platform::Vector3(5, 5, 5));
    cone->OnSceneReset("Other");
    EXPECT_FALSE(coneBody->IsKinematic());
    cone->OnSceneReset("1");
    crates->OnSceneReset("1");
    EXPECT_TRUE(coneBody->IsKinematic());
    EXPECT_TRUE(coneCollider->IsTrigger());
    EXPECT_FALSE(cone->IsActive());
    EXPECT_TRUE(part->GetComponent<platform::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(part->GetComponent<platform::BoxCollider>()->Enabled());
    EXPECT_EQ(part->GetTransform()->LocalPosition(), platform::Vector3(0, 0.5f, 0));

    // A plain prop is not activated by entering it, but a reset still puts it back.
    barrel->OnTriggerEnter(nullptr);
    EXPECT_FALSE(barrel->IsActive());
    platform::SceneManager::UnloadScene(scene);
    Frames(1);
    EXPECT_EQ(SceneParametersLevel::Current(), nullptr);
}

#include "platform/physics/SphereCollider.h"

TEST_F(SceneElementSystemTest, FallingBodyEnteringTheTriggersActivatesTheFixedPropAndBreaksTheGroup) {
    platform::AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    platform::ObjectLoader::LoadSceneAsset("Assets/Game/Scene/Landform/Landform_01.scene");
    platform::ObjectLoader::LoadSceneAsset("Assets/Game/Scene/LevelScene/1.scene");
    auto drop = [](platform::Vector3 at) {
        GameObject* ball = GameObject::Create("Ball");
        ball->GetTransform()->SetPosition(at);
        ball->AddComponent<platform::Rigidbody>();
        ball->AddComponent<platform::SphereCollider>()->SetRadius(0.3f);
    };
    drop({3, 2.5f, 0});  // onto the fixed cone
    drop({0, 4, 8});     // into the crate stack's trigger
    auto* cone = GameObject::Find("FixedCone")->GetComponent<ElementInteractiveItem>();
    auto* crates = GameObject::Find("CrateStack")->GetComponent<ElementInteractiveItemGroup>();
    for (int i = 0; i < 120 && !(cone->IsActive() && crates->IsActive()); ++i) Frames(1);
    EXPECT_TRUE(cone->IsActive());
    EXPECT_TRUE(crates->IsActive());
    EXPECT_FALSE(GameObject::Find("Part1")->GetComponent<platform::Rigidbody>()->IsKinematic());
}
