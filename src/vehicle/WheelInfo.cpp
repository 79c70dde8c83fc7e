/*
 * Builds a vehicle's wheel list from template data. Entries collect in a local vector that
 * replaces the caller's list only after the whole array has been read.
 */
#include "vehicle/WheelInfo.h"

#include "platform/core/FieldReader.h"
#include "platform/core/Transform.h"
#include "vehicle/WheelController.h"

namespace hitch {

void WheelInfo::ReadList(platform::FieldReader& reader, const char* field, std::vector<WheelInfo>& out) {
    // An absent field leaves `out` as it was; it is not emptied.
    if (!reader.Has(field)) return;
    std::vector<WheelInfo> wheels;
    reader.ReadArray(field, [&wheels](platform::FieldReader& r, size_t) {
        WheelInfo info;
        r.ReadRef("controller", info.controller);
        r.ReadRef("view", info.view);
        r.ReadEnum("type", info.type, {"NormalFixed", "FrontLeft", "FrontRight"});
        if (!info.controller) r.Fail("controller", "a wheel needs its WheelController");
        wheels.push_back(info);
    });
    out = std::move(wheels);
}

}  // namespace hitch
