/*
 * Checks how components are created by registered name and filled from JSON. A test component with
 * one field of each supported kind is registered, created on an object, then handed to the
 * registry with a FieldReader that carries the JSON, the file name and the object path. Good input
 * must land in the members, and bad input must raise an AssetError whose text leads back to the
 * exact field.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CoreTestSupport.h"
#include "platform/core/ComponentRegistry.h"

namespace component_registry_test {

using namespace hitch::platform;
using nlohmann::json;

namespace {

// The initial values matter: a test that leaves a field out of the JSON expects to find them
// unchanged afterwards.
class Spring : public Component {
public:
    float stiffness = 1;
    int coils = 3;
    bool locked = false;
    Vector3 anchor;
    std::string label = "x";
    GameObject* other = nullptr;
    int mode = 0;
    AnimationCurve curve;

    static void Read(Spring& s, FieldReader& r) {
        r.Read("stiffness", s.stiffness);
        r.Read("coils", s.coils);
        r.Read("locked", s.locked);
        r.Read("anchor", s.anchor);
        r.Read("label", s.label);
        r.ReadRef("other", s.other);
        // The position in the list is the stored value, so "Hard" gives 1. The same list, in the
        // same order, appears in the error for an unlisted name.
        r.ReadEnum("mode", s.mode, {"Soft", "Hard"});
        r.Read("curve", s.curve);
    }
};

// Has no Read function, so its registry entry ends up with an empty reader.
class Bare : public Component {};

class ComponentRegistryTest : public ::testing::Test {
protected:
    // Runs before each test, so the same pair of name and class is registered repeatedly in one
    // process; the registry has to accept that.
    void SetUp() override { ComponentRegistry::Register<Spring>("TestSpring", &Spring::Read); }
    test::HeadlessApp app;

    // Returns the message of the AssetError that reading the fields raises, or an empty string
    // when reading succeeds, which then fails the caller's search for the expected text.
    std::string ErrorOf(const json& fields) {
        GameObject* go = GameObject::Create("Obj");
        Component* c = ComponentRegistry::Create("TestSpring", *go, "Root/Obj");
        // No resolver is passed here, which is why a reference such as "#nowhere" is reported as
        // not allowed.
        FieldReader reader(fields, "Entity/Spring.prefab", "Root/Obj.TestSpring");
        try {
            ComponentRegistry::Read("TestSpring", *c, reader);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(ComponentRegistryTest, ReadsFieldsAndKeepsDefaultsForMissingOnes) {
    GameObject* target = GameObject::Create("Target");
    GameObject* go = GameObject::Create("Obj");
    auto* s = static_cast<Spring*>(ComponentRegistry::Create("TestSpring", *go, "Obj"));
    json fields = {{"stiffness", 2.5}, {"coils", 7},     {"anchor", {1, 2, 3}},
                   {"other", "#t"},    {"mode", "Hard"}, {"curve", {{0, 0}, {1, 2}}}};
    // The resolver receives the id without its leading '#': "#t" in the JSON arrives as "t" and
    // yields the target.
    FieldReader reader(fields, "f.prefab", "Obj.TestSpring",
                       [&](const std::string& id) -> Object* { return id == "t" ? target : nullptr; });
    ComponentRegistry::Read("TestSpring", *s, reader);
    EXPECT_FLOAT_EQ(s->stiffness, 2.5f);
    EXPECT_EQ(s->coils, 7);
    // Neither locked nor label is in the JSON, so both keep the values set in the class.
    EXPECT_FALSE(s->locked);
    EXPECT_EQ(s->label, "x");
    EXPECT_EQ(s->anchor, Vector3(1, 2, 3));
    EXPECT_EQ(s->other, target);
    EXPECT_EQ(s->mode, 1);
    EXPECT_EQ(s->curve.length(), 2);
    EXPECT_EQ(go->GetComponent<Spring>(), s);
}

TEST_F(ComponentRegistryTest, BadFieldsNameFilePathAndField) {
    struct Case {
        json fields;
        std::string expected;
    };
    // 5000000000 is a whole number but exceeds a 32-bit int, so it gets the range error and not
    // the type error. The curve keys have times 1 then 0, which breaks the increasing order.
    const std::vector<Case> cases = {
        {{{"coils", 2.5}}, "Entity/Spring.prefab: Root/Obj.TestSpring.coils: expected a whole number"},
        {{{"coils", true}}, "Root/Obj.TestSpring.coils: expected a whole number"},
        {{{"stiffness", false}}, "Root/Obj.TestSpring.stiffness: expected a number"},
        {{{"stiffness", "1"}}, "Root/Obj.TestSpring.stiffness: expected a number"},
        {{{"locked", 1}}, "Root/Obj.TestSpring.locked: expected true or false"},
        {{{"anchor", {1, 2}}}, "Root/Obj.TestSpring.anchor: expected an array of 3 numbers"},
        {{{"coils", 5000000000LL}}, "Root/Obj.TestSpring.coils: number out of range"},
        {{{"other", "#nowhere"}}, "Root/Obj.TestSpring.other: references are not allowed here"},
        {{{"mode", "Medium"}}, "Root/Obj.TestSpring.mode: expected one of: Soft, Hard"},
        {{{"curve", {{1, 0}, {0, 1}}}}, "Root/Obj.TestSpring.curve: key times must increase"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.fields);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nwanted: " << c.expected;
    }
}

TEST_F(ComponentRegistryTest, UnknownTypesAndConflictingNamesAreErrors) {
    GameObject* go = GameObject::Create("Obj");
    try {
        ComponentRegistry::Create("NoSuchThing", *go, "Root/Obj");
        FAIL() << "expected an error";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Root/Obj: unknown component type 'NoSuchThing'"),
                  std::string::npos);
    }
    struct Other : Component {};
    // The name already belongs to Spring, so a second class may not take it, while repeating the
    // Spring registration below is harmless.
    EXPECT_THROW(ComponentRegistry::Register<Other>("TestSpring"), std::logic_error);
    EXPECT_NO_THROW(ComponentRegistry::Register<Spring>("TestSpring", &Spring::Read));
}

TEST_F(ComponentRegistryTest, AClassRegistersUnderItsOwnNameWithItsOwnReader) {
    // Spring is now known under two names, "TestSpring" from SetUp and its own class name. No
    // reader is passed, yet coils is filled below, so registration finds Spring::Read by itself.
    ComponentRegistry::Register<Spring>();
    ComponentRegistry::Register<Bare>();
    ASSERT_NE(ComponentRegistry::Find("Bare"), nullptr);
    EXPECT_FALSE(ComponentRegistry::Find("Bare")->read);
    GameObject* go = GameObject::Create("Obj");
    auto* s = static_cast<Spring*>(ComponentRegistry::Create("Spring", *go, "Obj"));
    const json fields = {{"coils", 7}};
    FieldReader reader(fields, "f.prefab", "Obj.Spring");
    ComponentRegistry::Read("Spring", *s, reader);
    EXPECT_EQ(s->coils, 7);
}

}  // namespace component_registry_test
