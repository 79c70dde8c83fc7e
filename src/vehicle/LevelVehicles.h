#pragma once

namespace hitch {

class CarEntity;
class TrailerEntity;

/// The level's truck and trailer, for the vehicle and camera code that follows them. The
/// level's car system, a layer above, puts them here as it shows them and takes them out as
/// it hides them; outside a level both are null, as is either once destroyed.
class LevelVehicles {
public:
    static CarEntity* Truck();
    static TrailerEntity* Trailer();
    static void SetTruck(CarEntity* truck);
    static void SetTrailer(TrailerEntity* trailer);
};

}  // namespace hitch
