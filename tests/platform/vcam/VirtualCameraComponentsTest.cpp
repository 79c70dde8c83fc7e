/*
 * Checks that camera components can be built by type name and filled from JSON fields, and that
 * bad fields are refused with a message that leads to their source. Both tests go through Make,
 * which creates the component from the registry and hands its fields to a reader together with a
 * lookup for object references. One test assembles a whole rig and reads the values back,
 * including defaults for fields left out; the other feeds one bad value at a time and inspects the
 * error text.
 */
#include "VcamTestSupport.h"

#include <nlohmann/json.hpp>
#include "platform/core/ComponentRegistry.h"
#include "platform/vcam/Composer.h"
#include "platform/vcam/ImpulseListener.h"
#include "platform/vcam/ImpulseSource.h"
#include "platform/vcam/LookDownBody.h"
#include "platform/vcam/MixingCamera.h"
#include "platform/vcam/OrbitalFollow.h"
#include "platform/vcam/PerlinNoise.h"
#include "platform/vcam/VirtualCameraComponents.h"

namespace virtual_camera_components_test {

using namespace hitch::platform;
using nlohmann::json;

namespace {

class VirtualCameraComponentsTest : public ::testing::Test {
protected:
    // Make looks types up by name, so they must be registered before a test body runs.
    void SetUp() override { RegisterVirtualCameraComponents(); }

    // Creates the component on `go` by its registered name and then reads the fields into it. The
    // path and the `object.type` label given to the reader are what error messages quote. The
    // result is null if the created component is not a T.
    template <class T>
    T* Make(const std::string& type, GameObject* go, const json& fields) {
        Component* c = ComponentRegistry::Create(type, *go, go->Name());
        FieldReader reader(fields, "Entity/Camera/GameCamera.prefab", go->Name() + "." + type,
                           [this](const std::string& id) -> Object* {
                               // The ids arrive here without the leading # they have in the
                               // fields. An id that is not known gives null, which the reader
                               // turns into an error for a field such as follow.
                               if (id == "target") return target;
                               if (id == "targetBody") return targetBody;
                               return nullptr;
                           });
        ComponentRegistry::Read(type, *c, reader);
        return dynamic_cast<T*>(c);
    }
    // Returns the message of the AssetError that reading the fields throws. Other exceptions pass
    // through and fail the test.
    std::string ErrorOf(const std::string& type, const json& fields) {
        try {
            // The object's name becomes the first half of the label, so messages are expected to
            // contain "Bad." and the type.
            Make<Component>(type, GameObject::Create("Bad"), fields);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }

    test::HeadlessApp app;
    GameObject* target = GameObject::Create("camera target");
    // A component on the target object, so that references to a component can be tested beside
    // references to a game object. It is declared after `target` because its initialiser uses it.
    Component* targetBody = target->AddComponent<ImpulseSource>();
};

}  // namespace

TEST_F(VirtualCameraComponentsTest, ReadsACameraRigFromItsFields) {
    GameObject* rig = GameObject::Create("Rig");
    // An enum may be given as a number, here 0 for Cut, or by name, as the impulse shape is
    // further down.
    auto* brain = Make<CameraBrain>("CameraBrain", rig, {{"defaultBlend", {{"style", 0}, {"time", 0.5}}}});
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->DefaultBlend().style, BlendStyle::Cut);
    EXPECT_FLOAT_EQ(brain->DefaultBlend().time, 0.5f);

    GameObject* mixGo = GameObject::Create("RaceNormal");
    auto* mix = Make<MixingCamera>("MixingCamera", mixGo, {{"priority", 100}, {"weights", {1, 0}}});
    EXPECT_EQ(mix->Priority(), 100);
    EXPECT_EQ(mix->GetWeight(0), 1);
    EXPECT_EQ(mix->GetWeight(1), 0);
    // Only two weights were given, so the third one still has its default.
    EXPECT_EQ(mix->GetWeight(2), 0.5f);

    // The parent is the mixing camera's object, which makes this camera count as a child at the
    // end of the rig.
    GameObject* follow = GameObject::Create("normalFollow", mixGo->GetTransform());
    auto* cam = Make<VirtualCamera>(
        "VirtualCamera", follow,
        {{"follow", "#target"}, {"lookAt", "#targetBody"}, {"lens", {{"fieldOfView", 55}}}});
    EXPECT_EQ(cam->Follow(), target->GetTransform());
    // The reference names a component, not an object; it resolves to the transform of the object
    // that carries it, the same one that follow got.
    EXPECT_EQ(cam->LookAt(), target->GetTransform());
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 55);
    // The lens fields name only the field of view, so the other lens values keep their defaults.
    EXPECT_FLOAT_EQ(cam->Lens().farClipPlane, 1000);

    auto* body =
        Make<OrbitalFollow>("OrbitalFollow", follow,
                            {{"followOffset", {0, 10, -15}}, {"headingBias", 5}, {"damping", {0, 0.5, 1}}});
    EXPECT_EQ(body->FollowOffset(), Vector3(0, 10, -15));
    EXPECT_FLOAT_EQ(body->HeadingBias(), 5);
    EXPECT_EQ(body->Damping(), Vector3(0, 0.5f, 1));
    auto* aim =
        Make<Composer>("Composer", follow, {{"trackedObjectOffset", {0, 2, 2}}, {"horizontalDamping", 0.25}});
    EXPECT_EQ(aim->TrackedObjectOffset(), Vector3(0, 2, 2));
    EXPECT_FLOAT_EQ(aim->HorizontalDamping(), 0.25f);
    // Left out of the fields, so the default stays although its horizontal counterpart was set.
    EXPECT_FLOAT_EQ(aim->VerticalDamping(), 0.5f);
    auto* noise = Make<PerlinNoise>(
        "PerlinNoise", follow,
        {{"amplitudeGain", 0},
         {"seed", 3},
         {"noiseProfile",
          {{"orientationNoise",
            {{{"x", {{"frequency", 2}, {"amplitude", 1}}}, {"z", {{"constant", true}}}}}}}}});
    EXPECT_EQ(noise->AmplitudeGain(), 0);
    EXPECT_EQ(noise->Seed(), 3u);
    ASSERT_EQ(noise->Profile().orientationNoise.size(), 1u);
    EXPECT_FLOAT_EQ(noise->Profile().orientationNoise[0].x.frequency, 2);
    EXPECT_TRUE(noise->Profile().orientationNoise[0].z.constant);
    EXPECT_FALSE(noise->Profile().positionNoise.empty());  // not given: the default stays
    // The stages were added to the object after the camera, and the camera must still find each of
    // them by type.
    EXPECT_EQ(cam->GetStage<OrbitalFollow>(), body);
    EXPECT_EQ(cam->GetStage<Composer>(), aim);
    EXPECT_EQ(cam->GetStage<PerlinNoise>(), noise);

    GameObject* down = GameObject::Create("lookDown", mixGo->GetTransform());
    // An empty set of fields is valid and leaves the camera at its defaults.
    Make<VirtualCamera>("VirtualCamera", down, json::object());
    auto* look = Make<LookDownBody>("LookDownBody", down,
                                    {{"followOffset", {0, 30, 0}}, {"bindToTargetHeading", false}});
    EXPECT_EQ(look->FollowOffset(), Vector3(0, 30, 0));
    EXPECT_FALSE(look->BindToTargetHeading());
    auto* listener = Make<ImpulseListener>("ImpulseListener", down, {{"gain", 2}, {"channelMask", 5}});
    EXPECT_FLOAT_EQ(listener->Gain(), 2);
    // 5 is binary 101, so the mask selects channels by bits 0 and 2.
    EXPECT_EQ(listener->ChannelMask(), 5u);
    // Both virtual cameras parented to the mixing camera's object are counted, the follow camera
    // and the one looking down.
    EXPECT_EQ(mix->ChildCameraCount(), 2);

    auto* source = Make<ImpulseSource>(
        "ImpulseSource", GameObject::Create("Truck"),
        {{"defaultVelocity", {0, -2, 0}},
         {"impulseDefinition",
          {{"shape", "Custom"}, {"customShape", {{0, 0}, {0.5, 1}, {1, 0}}}, {"duration", 0.3}}}});
    EXPECT_EQ(source->DefaultVelocity(), Vector3(0, -2, 0));
    EXPECT_EQ(source->Definition().shape, ImpulseShape::Custom);
    // The curve is given as pairs of time and value: 0 at the start, 1 halfway and 0 again at the
    // end. It must be present when the shape is Custom.
    ASSERT_TRUE(source->Definition().customShape);
    EXPECT_FLOAT_EQ(source->Definition().duration, 0.3f);
}

TEST_F(VirtualCameraComponentsTest, BadFieldsNameTheFileObjectAndField) {
    struct Case {
        std::string type;
        json fields;
        std::string expected;
    };
    // Each row breaks one rule and names the text that the message must contain. Some values are
    // wrong only in relation to others: a near plane of 10 lies beyond a far plane of 5, and the
    // shape Custom is refused when no curve comes with it. The list of nine weights is refused for
    // its length, as its values are all valid.
    const std::vector<Case> cases = {
        {"VirtualCamera", {{"lens", {{"fieldOfView", 0}}}}, "fieldOfView"},
        {"VirtualCamera", {{"lens", {{"nearClipPlane", 10}, {"farClipPlane", 5}}}}, "farClipPlane"},
        {"VirtualCamera", {{"follow", "#nobody"}}, "nobody"},
        {"MixingCamera", {{"weights", {1, 1, 1, 1, 1, 1, 1, 1, 1}}}, "weights"},
        {"MixingCamera", {{"weights", {1, -1}}}, "weights"},
        {"CameraBrain", {{"defaultBlend", {{"style", "Wobble"}}}}, "style"},
        {"CameraBrain", {{"defaultBlend", {{"time", -1}}}}, "time"},
        {"OrbitalFollow", {{"damping", {0, -1, 0}}}, "damping"},
        {"Composer", {{"verticalDamping", -0.5}}, "verticalDamping"},
        {"PerlinNoise", {{"noiseProfile", {{"positionNoise", {{{"x", {{"frequency", -2}}}}}}}}}, "frequency"},
        {"ImpulseSource", {{"impulseDefinition", {{"duration", 0}}}}, "duration"},
        {"ImpulseSource", {{"impulseDefinition", {{"shape", "Custom"}}}}, "customShape"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.type, c.fields);
        // The message must lead a reader to the file, then to the object and component, and then
        // to the field. The type is printed on failure to tell which row went wrong.
        EXPECT_NE(error.find("GameCamera.prefab"), std::string::npos) << c.type << ": " << error;
        EXPECT_NE(error.find("Bad." + c.type), std::string::npos) << c.type << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.type << ": " << error;
    }
}

}  // namespace virtual_camera_components_test
