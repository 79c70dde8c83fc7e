#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "vehicle/WheelType.h"

namespace hitch::platform {
class FieldReader;
class Transform;
}  // namespace hitch::platform

namespace hitch {

class WheelController;

/// One wheel of a vehicle: its raycast controller, the visible model and how it steers.
struct WheelInfo {
    WheelController* controller = nullptr;
    platform::Transform* view = nullptr;
    WheelType type = WheelType::NormalFixed;

    /// Reads a template's wheel list: [{"controller": "#id", "view": "#id", "type": "FrontLeft"}].
    /// Every entry needs a controller.
    static void ReadList(platform::FieldReader& reader, const char* field, std::vector<WheelInfo>& out);
};

}  // namespace hitch
