/*
 * Gives camera tests a level with truck, trailer and game camera on top of the vehicle fixture. A
 * test calls LoadLevel first: it spawns the rig, runs frames until the camera has loaded and keeps
 * the entity in `camera`. The helpers for components, target and screen positions go through that
 * pointer, so they work only afterwards.
 */
#pragma once
#include "../vehicle/VehicleTestSupport.h"
#include "camera/CameraBehaviourRaceNormal.h"
#include "camera/CameraComponents.h"
#include "camera/CameraEntity.h"
#include "camera/CameraTargetUpdater.h"
#include "camera/CameraVirtualCameraSwitcher.h"
#include "flow/LevelCameraSystem.h"
#include "platform/framework/EventService.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/MixingCamera.h"
#include "platform/vcam/VirtualCamera.h"
#include "runtime/EntityGroupName.h"
#include "vehicle/CarEngine.h"

namespace hitch::test {

/// The real truck, trailer and "Camera/GameCamera" templates, loaded by the level systems.
class CameraFixture : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        CameraComponents::Register();
    }
    void TearDown() override {
        // A test may never have loaded the camera system or may have removed it itself, so it is
        // removed only if it still exists.
        if (LevelCameraSystem::Current()) systemManager->RemoveComponent(LevelCameraSystem::ClassId());
        VehicleFixture::TearDown();
    }
    /// Loads the rig at the origin (free to drive) and then the camera.
    void LoadLevel(platform::Vector3 position = {},
                   platform::Quaternion rotation = platform::Quaternion::identity()) {
        FlatGround();
        SpawnRig(position, rotation, false);
        auto* entities = platform::FrameworkServices::Get<platform::EntityService>();
        if (!entities->HasEntityGroup(EntityGroupName::Camera))
            entities->AddEntityGroup(EntityGroupName::Camera, 10, 5, 60, 0);
        auto task = LevelCameraSystem::Create()->LoadAsync();
        // The load finishes over several frames. Ten is the limit, so a load that never ends fails
        // the assert below instead of hanging the run.
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Frames(1);
        ASSERT_TRUE(task.IsCompleted());
        if (task.IsFaulted()) {
            try {
                // A faulted task counts as completed too; resuming it rethrows the stored
                // exception, whose text then goes into the failure message.
                task.await_resume();
            } catch (const std::exception& e) {
                FAIL() << "loading the camera failed: " << e.what();
            }
        }
        camera = LevelCameraSystem::Current()->CurrentCamera();
        ASSERT_NE(camera, nullptr);
        truck->AddComponent(MakeLightweightComponent<CarEngine>());
    }
    template <class T>
    T* Component(int id) const {
        return camera->GetComponent<T>(id);
    }
    platform::Transform* Target() const {
        return camera->GetComponent<CameraTargetUpdater>(CameraTargetUpdater::ClassId())->Target();
    }
    CameraBehaviourRaceNormal* RaceNormal() const {
        // Looked up by the id of the behaviour base class, so the result is null once a different
        // behaviour, such as the evaluation one, has taken that place.
        return camera->GetComponent<CameraBehaviourRaceNormal>(CameraBehaviourBase::ClassId());
    }
    /// The truck's origin in pixels of the engine camera's picture.
    platform::Vector3 TruckOnScreen() const {
        return camera->Camera()->WorldToScreenPoint(truck->GetTransform()->Position());
    }
    /// The trailer's origin in pixels of the engine camera's picture.
    platform::Vector3 TrailerOnScreen() const {
        return camera->Camera()->WorldToScreenPoint(trailer->GetTransform()->Position());
    }
    void Fire(platform::EventArgs* e) {
        platform::FrameworkServices::Get<platform::EventService>()->Fire(nullptr, e);
    }

    CameraEntity* camera = nullptr;
};

}  // namespace hitch::test
