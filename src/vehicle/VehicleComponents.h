#pragma once

namespace hitch {

/// Registers the vehicle's engine components (wheel controllers, truck and trailer logic)
/// with the component registry, so that the vehicle templates can name them. Idempotent.
class VehicleComponents {
public:
    static void Register();
};

}  // namespace hitch
