/*
 * Keeps the truck and trailer references in function-local statics, each built on first use, so
 * callers need not care about static initialisation order. The setters overwrite what the getters
 * return; setting null clears it.
 */
#include "vehicle/LevelVehicles.h"

#include "platform/core/Object.h"
#include "vehicle/CarEntity.h"
#include "vehicle/TrailerEntity.h"

namespace hitch {

namespace {
platform::Ref<CarEntity>& TruckRef() {
    static platform::Ref<CarEntity> truck;
    return truck;
}
platform::Ref<TrailerEntity>& TrailerRef() {
    static platform::Ref<TrailerEntity> trailer;
    return trailer;
}
}  // namespace

CarEntity* LevelVehicles::Truck() {
    return TruckRef().Get();
}
TrailerEntity* LevelVehicles::Trailer() {
    return TrailerRef().Get();
}
void LevelVehicles::SetTruck(CarEntity* truck) {
    TruckRef() = truck;
}
void LevelVehicles::SetTrailer(TrailerEntity* trailer) {
    TrailerRef() = trailer;
}

}  // namespace hitch
