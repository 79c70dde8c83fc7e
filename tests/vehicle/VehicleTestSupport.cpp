/*
 * Builds the truck and trailer for the vehicle tests through the game's own level loading, then
 * feeds them driver input. SpawnRig creates the systems it needs, places a spawn point, steps
 * frames until loading ends and stores both entities in the fixture. The other helpers work on
 * those entities, so they need them to be set first.
 */
#include "VehicleTestSupport.h"

#include "flow/LevelCarSystem.h"
#include "platform/framework/EntityService.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/render/RenderSystem.h"
#include "platform/vcam/VirtualCameraComponents.h"
#include "runtime/EntityGroupName.h"
#include "runtime/events/OnSteerWheelParameterChanged.h"
#include "scene/SceneElementSystem.h"
#include "scene/SceneParametersLevel.h"

namespace hitch::test {

using namespace hitch::platform;

void VehicleFixture::RegisterForTests() {
    Physics::RegisterComponents();
    RenderSystem::RegisterComponents();
    RegisterVirtualCameraComponents();
}

void VehicleFixture::SpawnRig(Vector3 position, Quaternion rotation, bool holdInPlace) {
    // Groups are added only along with a new entity system, so a second spawn does not register
    // them twice.
    if (!EntitySystem::Current()) {
        auto* entities = FrameworkServices::Get<EntityService>();
        entities->AddEntityGroup(EntityGroupName::Car, 10, 5, 60, 0);
        entities->AddEntityGroup(EntityGroupName::Trailer, 10, 5, 60, 0);
        EntitySystem::Create();
    }
    if (!SceneElementSystem::Current()) SceneElementSystem::Create();
    GameObject* level = GameObject::Create("LevelParameters");
    // The spawn point is a child of this object, so only the parent is recorded.
    levelObjects.push_back(level);
    GameObject* spawn = GameObject::Create("SpawnPoint", level->GetTransform());
    spawn->GetTransform()->SetPositionAndRotation(position, rotation);
    level->AddComponent<SceneParametersLevel>()->spawnPoint = spawn->GetTransform();
    auto task = LevelCarSystem::Create()->LoadAsync();
    // The load advances as frames run. Ten frames are the limit, so a stuck load fails the test
    // and does not hang it.
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(task.IsCompleted()) << "the rig did not load";
    if (task.IsFaulted()) {
        try {
            // Rethrows the exception stored in the task, which puts its message into the test
            // failure.
            task.await_resume();
        } catch (const std::exception& e) {
            FAIL() << "loading the rig failed: " << e.what();
        }
    }
    truck = LevelCarSystem::Current()->CarEntity();
    trailer = LevelCarSystem::Current()->TrailerEntity();
    if (!holdInPlace) {
        truck->RemoveComponent(CarFixedBeforeStart::ClassId());
        trailer->RemoveComponent(TrailerFixedBeforeStart::ClassId());
    }
}

void VehicleFixture::AttachTruckLoadComponents(bool holdInPlace) {
    LevelCarSystem::AttachTruckComponents(truck);
    if (!holdInPlace) truck->RemoveComponent(CarFixedBeforeStart::ClassId());
}

void VehicleFixture::AttachTrailerLoadComponents(bool holdInPlace) {
    LevelCarSystem::AttachTrailerComponents(trailer);
    if (!holdInPlace) trailer->RemoveComponent(TrailerFixedBeforeStart::ClassId());
}

void VehicleFixture::Drive(CarControlType control, float steer, int frames) {
    auto* events = FrameworkServices::Get<EventService>();
    for (int i = 0; i < frames; ++i) {
        // Sent again before every frame, so the input is held for the whole run. Steering runs
        // from -1 to 1 with positive to the right, and is passed both scaled and raw: 0.5 gives
        // 225 and 0.5.
        events->Fire(nullptr, OnSteerWheelParameterChanged::Create(
                                  control, control == CarControlType::Reverse, steer * 450.0f, steer));
        Frames(1);
    }
}

}  // namespace hitch::test
