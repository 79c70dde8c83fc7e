/*
 * Gives vehicle tests a world where the real truck and trailer prefabs can be loaded, placed and
 * driven. SetUp adds physics, the collision matrix, the asset root and component registration on
 * top of the base runtime fixture, and TearDown takes the systems away in a fixed order before
 * handing back to it. A test lays ground, spawns a truck, a trailer or a coupled rig, then
 * advances frames. The spawned entities stay in `truck` and `trailer`, where test bodies read
 * them.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../runtime/RuntimeTestSupport.h"
#include "flow/LevelCarSystem.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/framework/EntityService.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "runtime/EntitySystem.h"
#include "scene/SceneElementSystem.h"
#include "vehicle/CarEngine.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarFixedBeforeStart.h"
#include "vehicle/CarPlayerInput.h"
#include "vehicle/CarSpeedUpdater.h"
#include "vehicle/CarSteerWheelAngleCalculator.h"
#include "vehicle/CarWheelFriction.h"
#include "vehicle/CarWheelRotate.h"
#include "vehicle/TrailerEntity.h"
#include "vehicle/TrailerFixedBeforeStart.h"
#include "vehicle/VehicleComponents.h"
#include "vehicle/VehicleLayers.h"
#include "vehicle/WheelBottomOutHandle.h"
#include "vehicle/WheelController.h"
#include "vehicle/WheelSuspensionViewSync.h"

namespace hitch::test {

/// A headless world with the managers, physics and the vehicle components registered; builds
/// the real truck and trailer templates on a test track.
class VehicleFixture : public RuntimeFixture {
protected:
    static constexpr const char* kTruckPath = "Assets/Game/Entity/Car/Truck_01.prefab";
    static constexpr const char* kTrailerPath = "Assets/Game/Entity/Trailer/Trailer_02.prefab";

    void SetUp() override {
        RuntimeFixture::SetUp();
        // Settings are shared between tests, so they are reset on the way in as well as on the way
        // out. The reset precedes the collision matrix set below, so it cannot undo it.
        platform::Physics::ResetSettings();
        platform::Physics::InstallLoopHooks();
        VehicleLayers::ConfigureCollisionMatrix();
        platform::AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
        VehicleComponents::Register();
        RegisterForTests();
    }
    // The base fixture goes down after the removals here, because they still need its
    // systemManager.
    void TearDown() override {
        // Both systems are looked up first, so a test that never created them tears down the same
        // way.
        if (LevelCarSystem::Current()) systemManager->RemoveComponent(LevelCarSystem::ClassId());
        if (EntitySystem::Current()) systemManager->RemoveComponent(EntitySystem::ClassId());
        // Scene elements leave their system as they are destroyed, so the system goes last.
        for (platform::GameObject* go : levelObjects) platform::Object::Destroy(go);
        levelObjects.clear();
        // One frame lets the clean-up of the destroyed objects run while the scene element system
        // still exists.
        Frames(1);
        if (SceneElementSystem::Current()) systemManager->RemoveComponent(SceneElementSystem::ClassId());
        RuntimeFixture::TearDown();
        platform::Physics::ResetSettings();
    }

    // Fixed scenery: a collider with no Rigidbody. `size` goes to the collider, not to the
    // transform's scale, and the box turns with `rotation`.
    static platform::GameObject* StaticBox(const std::string& name, platform::Vector3 position,
                                           platform::Vector3 size, int layer,
                                           platform::Quaternion rotation = platform::Quaternion::identity()) {
        platform::GameObject* go = platform::GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform()->SetPositionAndRotation(position, rotation);
        go->AddComponent<platform::BoxCollider>()->SetSize(size);
        return go;
    }
    /// Flat road on the harmless ground layer at y = 0 (a triangle mesh: exact ray hits).
    static platform::GameObject* FlatGround(
        float size = 400, platform::Vector3 position = {},
        platform::Quaternion rotation = platform::Quaternion::identity()) {
        platform::GameObject* go = platform::GameObject::Create("Ground");
        go->SetLayer(VehicleLayers::kGroundLayer);
        go->GetTransform()->SetPositionAndRotation(position, rotation);
        go->AddComponent<platform::MeshCollider>()->SetSharedMesh(
            platform::CollisionMesh::Grid("Ground", size, 8));
        return go;
    }

    CarEntity* SpawnTruck(platform::Vector3 position,
                          platform::Quaternion rotation = platform::Quaternion::identity()) {
        platform::GameObject* go = platform::ObjectLoader::InstantiatePrefab(kTruckPath);
        truck = go->GetComponent<CarEntity>();
        // The prefab is instantiated directly, so the entity's life cycle is run by hand: OnInit,
        // then OnShow.
        truck->OnInit(nullptr);
        truck->OnShow(nullptr);
        // The pose is set on the rigidbody after OnShow, so nothing done in those two calls can
        // override it.
        truck->Rigidbody()->SetPosition(position);
        truck->Rigidbody()->SetRotation(rotation);
        return truck;
    }
    // Takes no pose and does no coupling; both are left to the caller.
    TrailerEntity* SpawnTrailer() {
        platform::GameObject* go = platform::ObjectLoader::InstantiatePrefab(kTrailerPath);
        trailer = go->GetComponent<TrailerEntity>();
        trailer->OnInit(nullptr);
        trailer->OnShow(nullptr);
        return trailer;
    }
    /// Truck and trailer loaded by the level car system at a spawn point, coupled, with their
    /// load-time components; `holdInPlace` false removes the two hold-in-place ones.
    void SpawnRig(platform::Vector3 position,
                  platform::Quaternion rotation = platform::Quaternion::identity(), bool holdInPlace = true);
    static void RegisterForTests();
    void AttachTruckLoadComponents(bool holdInPlace);
    void AttachTrailerLoadComponents(bool holdInPlace);

    void Drive(CarControlType control, float steer, int frames);

    // Objects listed here are destroyed by TearDown.
    std::vector<platform::GameObject*> levelObjects;
    // Null until a spawn helper has run. A second spawn replaces the pointer and leaves the
    // earlier entity in the world.
    CarEntity* truck = nullptr;
    TrailerEntity* trailer = nullptr;
};

}  // namespace hitch::test
