#pragma once
#include <functional>

#include "platform/async/Task.h"
#include "runtime/SystemBase.h"
#include "vehicle/LevelVehicles.h"

namespace hitch {

class CarEntity;
class TrailerEntity;

/// Owns the level's truck and trailer: shows them at the spawn point, couples them, attaches
/// their load-time components, and hides both when level unloading removes the system.
class LevelCarSystem final : public SystemBase<LevelCarSystem> {
public:
    static constexpr const char* kTruckAsset = "Car/Truck_01";
    static constexpr const char* kTrailerAsset = "Trailer/Trailer_02";

    static int ClassId();
    int ID() const override { return ClassId(); }

    /// Kept in LevelVehicles, where the vehicle and camera code find them.
    hitch::CarEntity* CarEntity() const { return LevelVehicles::Truck(); }
    hitch::TrailerEntity* TrailerEntity() const { return LevelVehicles::Trailer(); }

    /// Shows the truck (progress 0.5), places it at the level's spawn point, attaches its ten
    /// components; shows the trailer (progress 1), couples it and attaches its five.
    platform::Task<void> LoadAsync(std::function<void(float)> updateProgress = nullptr);

    /// Same heading, hitch points together, the trailer's joint connected to the truck's body.
    static void AttachTrailerToTruck(hitch::CarEntity* car, hitch::TrailerEntity* trailer);
    /// The load-time components of the truck and of the trailer, in their run order.
    static void AttachTruckComponents(hitch::CarEntity* car);
    static void AttachTrailerComponents(hitch::TrailerEntity* trailer);

protected:
    void OnSystemDetached() override;

private:
    friend class SystemBase<LevelCarSystem>;
    LevelCarSystem() = default;
};

}  // namespace hitch
