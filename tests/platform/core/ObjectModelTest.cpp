#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/core/Debug.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace object_model_test {

using namespace hitch::platform;

namespace {

// Records every callback into a shared journal as "<name>.<callback>".
std::vector<std::string> journal;

class Probe : public Component {
public:
    std::string tag = "p";
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void FixedUpdate() override { journal.push_back(tag + ".FixedUpdate"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

Probe* AddProbe(GameObject* go, const std::string& tag) {
    // The tag is only known after construction, so Awake is recorded under the default tag
    // unless the object is inactive: tests create inactive objects when the name matters.
    Probe* p = go->AddComponent<Probe>();
    p->tag = tag;
    return p;
}

class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    test::HeadlessApp app;
};

}  // namespace

TEST_F(ObjectModelTest, AwakeAndOnEnableRunInsideCreationStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    AddProbe(go, "a");
    ASSERT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    journal.clear();
    app.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(ObjectModelTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    AddProbe(go, "a");
    EXPECT_TRUE(journal.empty());
    app.Frames(1);
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.clear();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(ObjectModelTest, DestroyMidFrameStopsUpdatesAtOnceAndReleasesAtEndOfFrame) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    AddProbe(parent, "parent");
    GameObject* child = GameObject::Create("Child", parent->GetTransform());
    AddProbe(child, "child");
    parent->SetActive(true);
    app.Frames(1);
    Ref<GameObject> childRef(child);

    // A component that destroys the parent during its Update.
    struct Killer : Component {
        Ref<GameObject> target;  // a raw pointer would dangle after the release
        void Update() override {
            journal.push_back("killer.Update");
            Object::Destroy(target.Get());
        }
    };
    GameObject* k = GameObject::Create("Killer");
    k->AddComponent<Killer>()->target = parent;
    app.Frames(1);  // Killer starts and updates this frame; order: parent, child, killer
    journal.clear();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(SceneManager::GetActiveScene()->ObjectCount(), 1);
    app.Frames(1);
    for (auto& line : journal) EXPECT_EQ(line.find("parent."), std::string::npos) << line;
}

TEST_F(ObjectModelTest, DestroyRunsOnDisableThenOnDestroyOnce) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    Probe* p = AddProbe(go, "a");
    go->SetActive(true);
    app.Frames(1);
    journal.clear();
    Ref<Probe> ref(p);
    Object::Destroy(p);
    Object::Destroy(go);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(journal.empty());  // deferred
    app.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(ObjectModelTest, ActiveAndEnabledFollowsTheComponentItsObjectAndEveryAncestor) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->GetTransform());
    GameObject* other = GameObject::Create("Other");
    Probe* p = AddProbe(child, "c");
    Transform* transform = child->GetTransform();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool component, transform;  // expected IsActiveAndEnabled of each
    };
    const std::vector<Step> steps = {
        {"as made", [] {}, true, true},
        {"root inactive", [&] { root->SetActive(false); }, false, false},
        {"moved under an active object", [&] { transform->SetParent(other->GetTransform()); }, true, true},
        {"moved back under the inactive root", [&] { transform->SetParent(root->GetTransform()); }, false,
         false},
        {"root active again", [&] { root->SetActive(true); }, true, true},
        {"component disabled", [&] { p->SetEnabled(false); }, false, true},
        {"component enabled", [&] { p->SetEnabled(true); }, true, true},
        {"own object inactive", [&] { child->SetActive(false); }, false, false},
        {"own object active", [&] { child->SetActive(true); }, true, true},
        {"destroyed", [&] { Object::Destroy(child); }, false, false},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(p->IsActiveAndEnabled(), s.component) << s.what;
        EXPECT_EQ(transform->IsActiveAndEnabled(), s.transform) << s.what << " (transform)";
    }
    // A component added to an inactive object starts inactive.
    root->SetActive(false);
    Probe* late = AddProbe(GameObject::Create("Late", root->GetTransform()), "late");
    EXPECT_FALSE(late->IsActiveAndEnabled());
    root->SetActive(true);
    EXPECT_TRUE(late->IsActiveAndEnabled());
}

// A lookup by name answers again from memory, so every change that moves its answer must
// reach it: a namesake made earlier in the scenes' order, a rename, a deactivation (of the
// object or of a parent), a destruction, and a move of the first namesake to a later scene.
TEST_F(ObjectModelTest, LookupsByNameFollowEveryChangeOfTheirAnswer) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* a = GameObject::Create("Wheel", parent->GetTransform());
    EXPECT_EQ(GameObject::Find("Wheel"), a);
    EXPECT_EQ(GameObject::Find("Wheel"), a);  // the remembered answer

    GameObject* b = GameObject::Create("Other");
    b->SetName("Wheel");
    EXPECT_EQ(GameObject::Find("Wheel"), a);  // first in the scene's order
    parent->SetActive(false);
    EXPECT_EQ(GameObject::Find("Wheel"), b);
    parent->SetActive(true);
    EXPECT_EQ(GameObject::Find("Wheel"), a);
    a->SetName("Spare");
    EXPECT_EQ(GameObject::Find("Wheel"), b);
    EXPECT_EQ(GameObject::Find("Spare"), a);
    a->SetName("Wheel");

    Scene* later = SceneManager::CreateScene("Later");
    SceneManager::MoveGameObjectToScene(parent, later);
    EXPECT_EQ(GameObject::Find("Wheel"), b);  // the start scene comes first now
    Object::Destroy(b);
    EXPECT_EQ(GameObject::Find("Wheel"), a);
    Object::Destroy(parent);
    EXPECT_EQ(GameObject::Find("Wheel"), nullptr);
    app.Frames(1);
    EXPECT_EQ(GameObject::Find("Wheel"), nullptr);
    SceneManager::UnloadScene(later);
}

}  // namespace object_model_test
