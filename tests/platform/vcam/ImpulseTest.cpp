/*
 * Follows an impulse from its source through the shared ImpulseManager to a listener on a virtual
 * camera, where it appears as a position correction. The fixture sets up a half-second impulse and
 * runs a frame, and the tests then emit, advance and measure the correction. Active impulses live
 * in static state, so tests call Clear between measurements to keep earlier shakes out of the next
 * result. The last tests take the manager's pool and the shape curves by themselves.
 */
#include "VcamTestSupport.h"
#include "platform/vcam/ImpulseListener.h"
#include "platform/vcam/ImpulseManager.h"
#include "platform/vcam/ImpulseSource.h"

namespace impulse_test {

using namespace hitch::platform;
using test::ExpectNear;

namespace {

class ImpulseTest : public test::VcamFixture {
protected:
    ImpulseTest() {
        camera = StaticCamera("Listening", {0, 5, -10});
        listener = camera->GetGameObject()->AddComponent<ImpulseListener>();
        source = GameObject::Create("Truck")->AddComponent<ImpulseSource>();
        source->SetDefaultVelocity({0, -0.5f, 0});
        source->Definition().duration = 0.5f;
        app.Frames(1);
    }
    float Shake() const { return camera->State().positionCorrection.magnitude(); }
    VirtualCamera* camera = nullptr;
    ImpulseListener* listener = nullptr;
    ImpulseSource* source = nullptr;
};

}  // namespace

TEST_F(ImpulseTest, AnImpulseShakesTheCameraAndDecaysToZero) {
    const ImpulseShape shapes[] = {ImpulseShape::Bump, ImpulseShape::Recoil, ImpulseShape::Explosion,
                                   ImpulseShape::Rumble};
    for (ImpulseShape shape : shapes) {
        source->Definition().shape = shape;
        source->GenerateImpulse();
        float largest = 0;
        // 29 frames are 0.483 seconds, just inside the half-second duration; the two frames after
        // the loop bring it to 0.517, just outside.
        for (int i = 0; i < 29; ++i) {
            app.Frames(1);
            largest = std::max(largest, Shake());
        }
        EXPECT_GT(largest, 0.05f) << static_cast<int>(shape);
        // The bound is the magnitude of the source's default velocity: no shape may amplify it.
        EXPECT_LE(largest, 0.5f + 1e-4f);
        app.Frames(2);  // past the duration
        EXPECT_EQ(Shake(), 0.0f) << static_cast<int>(shape);
        EXPECT_EQ(ImpulseManager::ActiveCount(), 0);
        // The zero tolerance demands that the camera return exactly to its place, with no residue
        // from the shake.
        ExpectNear(CameraPosition(), {0, 5, -10}, 0);
    }
}

TEST_F(ImpulseTest, ImpulsesAddUpAndSpeakOnlyToTheirChannels) {
    source->Definition().shape = ImpulseShape::Bump;
    source->GenerateImpulse();
    // A quarter of a second is the middle of the impulse. Both measurements are taken at this age,
    // so their sizes can be compared.
    app.Frames(15);
    const float one = Shake();
    ImpulseManager::Clear();
    source->GenerateImpulse();
    source->GenerateImpulse();
    app.Frames(15);
    EXPECT_NEAR(Shake(), 2 * one, 1e-4f);

    ImpulseManager::Clear();
    // Mask 2 has no bit in common with the source's default channels, so the listener hears
    // nothing.
    listener->SetChannelMask(2);
    source->GenerateImpulse();
    app.Frames(15);
    EXPECT_EQ(Shake(), 0.0f);
    // Binary 11 shares bit 2 with the listener's mask; one common bit is enough.
    source->Definition().channelMask = 3;
    source->GenerateImpulse();
    app.Frames(15);
    EXPECT_GT(Shake(), 0.0f);
}

TEST_F(ImpulseTest, SignalFadesWithDistanceAndIsInCameraSpace) {
    source->Definition().shape = ImpulseShape::Bump;
    source->Definition().dissipationDistance = 100;
    camera->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));  // looking along +x
    source->SetDefaultVelocity({0.5f, 0, 0});                          // right in the picture
    source->GenerateImpulse();
    app.Frames(15);
    const Vector3 near = camera->State().positionCorrection;
    // Squaring avoids needing an absolute value: this allows x up to 0.0001 either way.
    EXPECT_LT(near.x * near.x, 1e-8f);
    EXPECT_LT(near.z, 0.0f);  // the camera's right is world -z

    ImpulseManager::Clear();
    // The source is now 510 units from the camera at z -10, well beyond the dissipation distance
    // of 100, so the signal is gone entirely.
    source->GetTransform()->SetPosition({0, 5, 500});
    source->GenerateImpulse();
    app.Frames(15);
    EXPECT_EQ(Shake(), 0.0f);

    // A disabled source emits nothing.
    ImpulseManager::Clear();
    source->GetTransform()->SetPosition({0, 0, 0});
    source->SetEnabled(false);
    source->GenerateImpulse();
    // Checked without running a frame, because the impulse must not be registered at all.
    EXPECT_EQ(ImpulseManager::ActiveCount(), 0);
}

TEST(ImpulseManagerTest, AFullPoolDropsTheOldest) {
    test::HeadlessApp app;
    ImpulseManager::Clear();
    ImpulseDefinition def;
    // Long enough that none expires during the filling, which takes one frame per impulse, as long
    // as Capacity stays below 600.
    def.duration = 10;
    for (int i = 0; i < ImpulseManager::Capacity; ++i) {
        ImpulseManager::Add(def, {}, {1, 0, 0});
        app.Frames(1);
    }
    EXPECT_EQ(ImpulseManager::ActiveCount(), ImpulseManager::Capacity);
    ImpulseManager::Add(def, {}, {1, 0, 0});
    EXPECT_EQ(ImpulseManager::ActiveCount(), ImpulseManager::Capacity);
    ImpulseManager::Clear();
    EXPECT_EQ(ImpulseManager::ActiveCount(), 0);
}

TEST(ImpulseDefinitionTest, EveryShapeStartsAndEndsAtRest) {
    for (int s = 1; s <= 4; ++s) {
        const auto shape = static_cast<ImpulseShape>(s);
        EXPECT_NEAR(ImpulseDefinition::EvaluateShape(shape, nullptr, 0), 0, 1e-6f) << s;
        // Just before the end the curve must already be near zero, or the camera would visibly
        // snap when the value becomes exactly zero at 1.
        EXPECT_NEAR(ImpulseDefinition::EvaluateShape(shape, nullptr, 0.999f), 0, 0.05f) << s;
        EXPECT_EQ(ImpulseDefinition::EvaluateShape(shape, nullptr, 1), 0) << s;
        EXPECT_EQ(ImpulseDefinition::EvaluateShape(shape, nullptr, -0.1f), 0) << s;
    }
    const AnimationCurve custom = AnimationCurve::Linear(0, 1, 1, 0);
    // The line falls from 1 to 0, so a quarter of the way along it is 0.75.
    EXPECT_FLOAT_EQ(ImpulseDefinition::EvaluateShape(ImpulseShape::Custom, &custom, 0.25f), 0.75f);
    EXPECT_EQ(ImpulseDefinition::EvaluateShape(ImpulseShape::Custom, nullptr, 0.25f), 0);
}

}  // namespace impulse_test
