/*
 * Gives the camera tests a headless app with a main camera and a brain, and shortcuts to build
 * still virtual cameras and read the pose the brain has applied. A test creates its cameras,
 * advances `app` by some frames and then reads the pose.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/ImpulseManager.h"
#include "platform/vcam/VirtualCamera.h"

namespace hitch::platform::test {

/// A headless app with an engine camera object carrying a brain.
class VcamFixture : public ::testing::Test {
protected:
    explicit VcamFixture(AppConfig config = {}) : app(config) {
        // Impulses are kept in static state that outlives a test, so they are cleared here and
        // again in the destructor.
        ImpulseManager::Clear();
        GameObject* go = GameObject::Create("Main Camera");
        engineCamera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
    }
    ~VcamFixture() override { ImpulseManager::Clear(); }

    /// A virtual camera with no stages, standing at `position` and turned by `rotation`.
    static VirtualCamera* StaticCamera(const std::string& name, Vector3 position,
                                       Quaternion rotation = Quaternion::identity(),
                                       Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->GetTransform()->SetPositionAndRotation(position, rotation);
        return go->AddComponent<VirtualCamera>();
    }
    Vector3 CameraPosition() const { return brain->GetTransform()->Position(); }
    Quaternion CameraRotation() const { return brain->GetTransform()->Rotation(); }

    // The pointers below refer to objects created while this app runs; they do not own them.
    HeadlessApp app;
    Camera* engineCamera = nullptr;
    CameraBrain* brain = nullptr;
};

// The tolerance holds for each axis, not for the distance, and a tolerance of 0 asks for equal
// values.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace hitch::platform::test
