/*
 * Loads the truck, then the trailer, and couples the two at their joint anchors. LoadAsync runs
 * the whole sequence and puts each vehicle into LevelVehicles as soon as its show succeeds, which
 * is also where OnSystemDetached looks for what to hide. After each wait it checks that the system
 * still exists before going on. The components attached here are the load-time set; InGameNode
 * later removes the two parking ones and adds those for driving.
 */
#include "flow/LevelCarSystem.h"

#include "platform/core/Transform.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/EntityGroupName.h"
#include "runtime/EntityUtility.h"
#include "runtime/UniqueIdGenerator.h"
#include "scene/SceneParametersLevel.h"
#include "util/GameLogicException.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarFixedBeforeStart.h"
#include "vehicle/CarFxEffectEngineSmoke.h"
#include "vehicle/CarFxEffectFirework.h"
#include "vehicle/CarPlayerInput.h"
#include "vehicle/CarSpeedUpdater.h"
#include "vehicle/CarSteerWheelAngleCalculator.h"
#include "vehicle/CarWheelFriction.h"
#include "vehicle/CarWheelRotate.h"
#include "vehicle/TrailerEntity.h"
#include "vehicle/TrailerFixedBeforeStart.h"
#include "vehicle/VehicleLayers.h"
#include "vehicle/WheelBottomOutHandle.h"
#include "vehicle/WheelSuspensionViewSync.h"

namespace hitch {

// The id is drawn once, on the first call, and stays the same for the rest of the run.
int LevelCarSystem::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void LevelCarSystem::AttachTruckComponents(hitch::CarEntity* car) {
    car->AddComponent(MakeLightweightComponent<WheelBottomOutHandle>());
    car->AddComponent(MakeLightweightComponent<CarWheelFriction>());
    car->AddComponent(MakeLightweightComponent<CarPlayerInput>());
    car->AddComponent(MakeLightweightComponent<CarSteerWheelAngleCalculator>());
    car->AddComponent(MakeLightweightComponent<WheelSuspensionViewSync>());
    car->AddComponent(MakeLightweightComponent<CarWheelRotate>());
    car->AddComponent(MakeLightweightComponent<CarFxEffectFirework>());
    car->AddComponent(MakeLightweightComponent<CarFxEffectEngineSmoke>());
    // Stays on until InGameNode::StartGame removes it by class id; the trailer's counterpart is
    // handled the same way.
    car->AddComponent(MakeLightweightComponent<CarFixedBeforeStart>());
    car->AddComponent(MakeLightweightComponent<CarSpeedUpdater>());
}

void LevelCarSystem::AttachTrailerComponents(hitch::TrailerEntity* trailer) {
    trailer->AddComponent(MakeLightweightComponent<WheelBottomOutHandle>());
    trailer->AddComponent(MakeLightweightComponent<CarWheelFriction>());
    trailer->AddComponent(MakeLightweightComponent<WheelSuspensionViewSync>());
    trailer->AddComponent(MakeLightweightComponent<CarWheelRotate>());
    trailer->AddComponent(MakeLightweightComponent<TrailerFixedBeforeStart>());
}

void LevelCarSystem::AttachTrailerToTruck(hitch::CarEntity* car, hitch::TrailerEntity* trailer) {
    platform::Transform* trailerTransform = trailer->GetTransform();
    // The rotation comes first because turning the trailer moves its anchor, which would spoil an
    // offset measured earlier. Example: with the truck's anchor at (0, 1, -3) and the turned
    // trailer's at (0, 1, 2), the offset is (0, 0, -5); moving the trailer by it brings both
    // anchors to (0, 1, -3).
    trailerTransform->SetRotation(car->GetTransform()->Rotation());
    const platform::Vector3 offset = car->JointAnchor()->Position() - trailer->JointAnchor()->Position();
    trailerTransform->SetPosition(trailerTransform->Position() + offset);
    platform::ConfigurableJoint* joint = trailer->Joint();
    if (!joint)
        throw GameLogicException("The trailer " + trailer->BehaviourName() + " has no ConfigurableJoint");
    joint->SetConnectedBody(car->Rigidbody());
    // A joint takes each anchor in the space of its own body, hence the local positions. They fit
    // as long as each anchor object sits directly under its body.
    joint->SetAnchor(trailer->JointAnchor()->LocalPosition());
    joint->SetConnectedAnchor(car->JointAnchor()->LocalPosition());
}

platform::Task<void> LevelCarSystem::LoadAsync(std::function<void(float)> updateProgress) {
    // The system may be removed while a show is pending; it then keeps nothing it shows.
    const platform::LifeWatch alive = platform::LifeWatch::For<LevelCarSystem>(this);
    // Set before either vehicle is shown, so neither is in the scene under the old collision
    // rules.
    VehicleLayers::ConfigureCollisionMatrix();

    hitch::CarEntity* car =
        co_await EntityUtility::ShowEntityAsync<hitch::CarEntity>(kTruckAsset, EntityGroupName::Car);
    if (!car) throw GameLogicException(std::string("The truck ") + kTruckAsset + " could not be shown");
    // Detaching ran while the show was pending and couldn't find this truck, so it's hidden here.
    if (!alive.Alive()) {
        EntityUtility::HideEntity(car);
        co_return;
    }
    // Stored before the spawn point is checked: if that check throws, OnSystemDetached can still
    // find the truck and hide it.
    LevelVehicles::SetTruck(car);
    // Level loading maps this share to 30 + 20 * p percent, so 0.5 shows as 40 and the final 1.0
    // as 50.
    if (updateProgress) updateProgress(0.5f);
    SceneParametersLevel* level = SceneParametersLevel::Current();
    platform::Transform* spawn = level ? level->SpawnPoint() : nullptr;
    if (!spawn) throw GameLogicException("The level has no SceneParametersLevel with a spawn point");
    // Placed before the components are attached, so they meet the truck at its spawn pose.
    car->GetTransform()->SetPositionAndRotation(spawn->Position(), spawn->Rotation());
    AttachTruckComponents(car);

    hitch::TrailerEntity* trailer = co_await EntityUtility::ShowEntityAsync<hitch::TrailerEntity>(
        kTrailerAsset, EntityGroupName::Trailer);
    if (!trailer)
        throw GameLogicException(std::string("The trailer ") + kTrailerAsset + " could not be shown");
    // Only the trailer needs hiding: the truck was already stored, so detaching has dealt with it.
    // The local truck pointer must not be used on this path.
    if (!alive.Alive()) {
        EntityUtility::HideEntity(trailer);
        co_return;
    }
    LevelVehicles::SetTrailer(trailer);
    if (updateProgress) updateProgress(1.0f);
    // Coupling moves the trailer, so it comes before the components, one of which holds the parked
    // trailer.
    AttachTrailerToTruck(car, trailer);
    AttachTrailerComponents(trailer);
}

void LevelCarSystem::OnSystemDetached() {
    // Either vehicle may be null after an unfinished load. The pointers are cleared as well, since
    // LevelVehicles outlives this system and other code reads it.
    if (hitch::CarEntity* car = LevelVehicles::Truck()) EntityUtility::HideEntity(car);
    LevelVehicles::SetTruck(nullptr);
    if (hitch::TrailerEntity* trailer = LevelVehicles::Trailer()) EntityUtility::HideEntity(trailer);
    LevelVehicles::SetTrailer(nullptr);
}

}  // namespace hitch
