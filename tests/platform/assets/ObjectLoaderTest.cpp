/*
 * Checks that ObjectLoader turns JSON scenes and templates into live objects, with fields and
 * references set before Awake runs. Two small components record what they saw while loading, and
 * the fixture registers them and writes a Crate template that several tests instantiate or
 * override. The rest feeds the loader faulty files and looks at the error text and at what remains
 * in the game afterwards.
 */
#include <gtest/gtest.h>

#include "../core/CoreTestSupport.h"
#include "AssetTestSupport.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/ComponentRegistry.h"

namespace object_loader_test {

using namespace hitch::platform;

namespace {

// Records at read time whether its object was inactive. The loader has to keep objects inactive
// while it fills in fields, otherwise Awake could run on half-read components.
class LoaderBody : public Component {
public:
    float mass = 1;
    bool readWhileInactive = false;
    static void Read(LoaderBody& b, FieldReader& r) {
        r.Read("mass", b.mass);
        b.readWhileInactive = !b.GetGameObject()->ActiveInHierarchy();
    }
};

// Holds one reference of each kind the loader resolves: a component, a GameObject and a Transform.
class LoaderLink : public Component {
public:
    LoaderBody* body = nullptr;
    GameObject* target = nullptr;
    Transform* point = nullptr;
    // Tells three cases apart: -1 means Awake never ran, -2 means it ran before body was resolved,
    // and any other value is the mass body had at that moment.
    float massSeenInAwake = -1;
    static void Read(LoaderLink& l, FieldReader& r) {
        r.ReadRef("body", l.body);
        r.ReadRef("target", l.target);
        r.ReadRef("point", l.point);
    }
    void Awake() override { massSeenInAwake = body ? body->mass : -2; }
};

class ObjectLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loader finds components by these names, which must match the "type" strings in the
        // JSON below.
        ComponentRegistry::Register<LoaderBody>("LoaderBody", &LoaderBody::Read);
        ComponentRegistry::Register<LoaderLink>("LoaderLink", &LoaderLink::Read);
        // LoaderLink comes before the body and the lid it refers to, so each of its three
        // references points forward and can only be resolved once the whole template is built. The
        // lid's Transform carries an id of its own, separate from the id of its GameObject.
        assets.Write("Assets/Game/Entity/Crate.prefab", R"({
          "root": {
            "name": "Crate", "layer": 3, "tag": "Prop",
            "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
            "components": [
              {"type": "LoaderLink", "fields": {"body": "#body", "target": "#lid", "point": "#lidPivot"}},
              {"type": "LoaderBody", "id": "body", "fields": {"mass": 20}}
            ],
            "children": [
              {"name": "Lid", "id": "lid", "transform": {"id": "lidPivot", "position": [0, 1, 0]},
               "components": [{"type": "LoaderBody", "fields": {"mass": 2}}]}
            ]
          }
        })");
    }

    // Loads sceneText as Bad.scene and gives the AssetError's message, or an empty string when the
    // load succeeds. Each call overwrites the same file.
    std::string ErrorOf(const std::string& sceneText) {
        assets.Write("Assets/Game/Scene/Bad.scene", sceneText);
        try {
            ObjectLoader::LoadSceneAsset("Assets/Game/Scene/Bad.scene");
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }

    // Declared before assets, so the app is built first and destroyed last, after the temporary
    // folder has been removed.
    test::HeadlessApp app;
    test::TempAssets assets;
};

}  // namespace

TEST_F(ObjectLoaderTest, BuildsTemplateWithForwardReferencesAndAwakeAfterFields) {
    GameObject* root = ObjectLoader::InstantiatePrefab("Assets/Game/Entity/Crate.prefab");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Crate");
    EXPECT_EQ(root->Layer(), 3);
    EXPECT_EQ(root->Tag(), "Prop");
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_EQ(root->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    auto* link = root->GetComponent<LoaderLink>();
    auto* body = root->GetComponent<LoaderBody>();
    ASSERT_TRUE(link && body);
    EXPECT_EQ(link->body, body);
    // 20 is the mass from the file; the default 1 would mean Awake ran before the body's fields
    // were read.
    EXPECT_FLOAT_EQ(link->massSeenInAwake, 20);  // fields were read before Awake
    EXPECT_TRUE(body->readWhileInactive);
    Transform* lid = root->GetTransform()->Find("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(link->target, lid->GetGameObject());
    EXPECT_EQ(link->point, lid);
    EXPECT_FLOAT_EQ(lid->GetGameObject()->GetComponent<LoaderBody>()->mass, 2);
}

TEST_F(ObjectLoaderTest, SceneInstancesTemplatesWithOverridesAndScopedIds) {
    // Two instances of one template carry the ids "a" and "b". An override's empty path means the
    // instance's root, and "Lid" a child by name. In references, "#b" is the root of that
    // instance, while "#a/body" reaches the id "body" inside instance a.
    assets.Write("Assets/Game/Scene/LevelScene/7.scene", R"({
      "objects": [
        {"prefab": "Assets/Game/Entity/Crate.prefab", "id": "a", "name": "Crate A",
         "transform": {"position": [10, 0, 0]},
         "overrides": [
           {"path": "", "type": "LoaderBody", "fields": {"mass": 40}},
           {"path": "Lid", "active": false}
         ]},
        {"prefab": "Assets/Game/Entity/Crate.prefab", "id": "b"},
        {"name": "Watcher", "components": [{"type": "LoaderLink", "fields": {"body": "#a/body", "target": "#b"}}]}
      ]
    })");
    Scene* scene = ObjectLoader::LoadSceneAsset("Assets/Game/Scene/LevelScene/7.scene");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "7");
    std::vector<GameObject*> roots;
    scene->GetRootGameObjects(roots);
    // The indices below rely on roots keeping the order of the "objects" list: Crate A, the second
    // crate, Watcher.
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->Name(), "Crate A");
    EXPECT_EQ(roots[0]->GetTransform()->LocalPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(roots[0]->GetTransform()->LocalScale(), Vector3(2, 2, 2));  // untouched members stay
    EXPECT_FLOAT_EQ(roots[0]->GetComponent<LoaderBody>()->mass, 40);
    // Awake saw 40, not the template's 20, so overrides are applied before any Awake.
    EXPECT_FLOAT_EQ(roots[0]->GetComponent<LoaderLink>()->massSeenInAwake, 40);
    EXPECT_FALSE(roots[0]->GetTransform()->Find("Lid")->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(roots[1]->GetComponent<LoaderBody>()->mass, 20);
    EXPECT_TRUE(roots[1]->GetTransform()->Find("Lid")->GetGameObject()->ActiveSelf());
    // Each instance resolves its own ids.
    EXPECT_EQ(roots[1]->GetComponent<LoaderLink>()->body, roots[1]->GetComponent<LoaderBody>());
    auto* watcher = roots[2]->GetComponent<LoaderLink>();
    EXPECT_EQ(watcher->body, roots[0]->GetComponent<LoaderBody>());
    EXPECT_EQ(watcher->target, roots[1]);
}

TEST_F(ObjectLoaderTest, ErrorsNameFileObjectPathAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is only a part of the message. The full form is the file, the object's
    // path from its root, the component type in brackets and the field, as in "A/B
    // [LoaderBody].mass". In the "#x" case the id exists but names a GameObject where a LoaderBody
    // is wanted.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "LoaderBody", "fields": {"mass": "heavy"}}]}]}]})",
         "Assets/Game/Scene/Bad.scene: A/B [LoaderBody].mass: "},
        {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})", "NoSuchThing"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderLink", "fields": {"body": "#ghost"}}]}]})",
         "A [LoaderLink].body: no object with local id 'ghost'"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "A.layer: "},
        {R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         "B.id: the local id 'x' is used twice"},
        {R"({"objects": [{"prefab": "Assets/Game/Entity/Missing.prefab"}]})", "Missing.prefab"},
        {R"({"objects": [{"prefab": "Assets/Game/Entity/Crate.prefab", "overrides": [{"path": "Nope", "active": false}]}]})",
         "Crate.overrides[0].path: the template has no object 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderLink", "fields": {"body": "#x"}}]}, {"name": "X", "id": "x"}]})",
         "A [LoaderLink].body: refers to an object of the wrong type"},
        {R"({"objects": [ {"name": )", "malformed JSON"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.text);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n  gave: " << error;
        EXPECT_NE(error.find("Bad.scene"), std::string::npos) << error;
    }
}

TEST_F(ObjectLoaderTest, FailedLoadLeavesNothingBehindAndTheGameRuns) {
    int before = SceneManager::SceneCount();
    // "Good" is valid and comes first; "Bad" then fails on a bool given for a float. The load must
    // be all or nothing, so the valid object may not survive either.
    EXPECT_FALSE(ErrorOf(R"({"objects": [{"name": "Good", "components": [{"type": "LoaderBody"}]},
                                         {"name": "Bad", "components": [{"type": "LoaderBody", "fields": {"mass": true}}]}]})")
                     .empty());
    // A frame is stepped before the checks, so the main loop has to run on whatever the failed
    // load left.
    app.Frames(1);
    EXPECT_EQ(SceneManager::SceneCount(), before);
    EXPECT_EQ(GameObject::Find("Good"), nullptr);
}

TEST_F(ObjectLoaderTest, TemplateThatInstancesItselfIsRefused) {
    // The template lists itself as its own child, which would expand without end if the loader did
    // not notice the cycle.
    assets.Write("Assets/Game/Entity/Loop.prefab",
                 R"({"root": {"name": "Loop", "children": [{"prefab": "Assets/Game/Entity/Loop.prefab"}]}})");
    try {
        ObjectLoader::InstantiatePrefab("Assets/Game/Entity/Loop.prefab");
        FAIL() << "no error";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("instances itself"), std::string::npos) << e.what();
    }
}

TEST_F(ObjectLoaderTest, InstantiatedUnderActiveParentStillAwakensAfterFields) {
    // The holder is already active, so a child attached to it could awaken at once. The checks
    // below show that the fields were still read first, while the object was inactive.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* root =
        ObjectLoader::InstantiatePrefab("Assets/Game/Entity/Crate.prefab", holder->GetTransform());
    EXPECT_EQ(root->GetTransform()->Parent(), holder->GetTransform());
    EXPECT_FLOAT_EQ(root->GetComponent<LoaderLink>()->massSeenInAwake, 20);
    EXPECT_TRUE(root->GetComponent<LoaderBody>()->readWhileInactive);
}

TEST_F(ObjectLoaderTest, DeeplyNestedChildrenAreRefusedNamingFileAndDepth) {
    // 10,000 levels of children, in a scene and in a template; 256 still load.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
        text += R"({"name": "Leaf"})";
        for (int i = 0; i < depth; ++i) text += "]}";
        return text;
    };
    const std::string sceneError = ErrorOf(R"({"objects": [)" + nested(10000) + "]}");
    EXPECT_NE(sceneError.find("Bad.scene"), std::string::npos) << sceneError.substr(0, 300);
    // The message names the first level past the limit of 256, not the full depth of the file.
    EXPECT_NE(sceneError.find("nested 257 deep"), std::string::npos) << sceneError.substr(0, 300);
    // Spelled out, the path to level 257 would take 257 names and 256 slashes, 513 characters, so
    // staying under 400 proves it was cut.
    EXPECT_LT(sceneError.size(), 400u);  // the object path is shortened

    assets.Write("Assets/Game/Entity/Deep.prefab", R"({"root": )" + nested(10000) + "}");
    try {
        ObjectLoader::InstantiatePrefab("Assets/Game/Entity/Deep.prefab");
        FAIL() << "no error";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Deep.prefab"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("256 levels"), std::string::npos) << e.what();
    }
    app.Frames(1);
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);

    // 255 levels of "N" plus the Leaf make exactly 256, the deepest nesting that still loads.
    EXPECT_EQ(ErrorOf(R"({"objects": [)" + nested(255) + "]}"), "");
}

}  // namespace object_loader_test
