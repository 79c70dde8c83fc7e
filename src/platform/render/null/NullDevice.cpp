#include "platform/render/null/NullDevice.h"

#include <cstring>

namespace hitch::platform {

uint32_t NullDevice::CreateTarget(const TargetDesc&) {
    const uint32_t target = next_++;
    targets_[target] = next_++;
    return target;
}

uint32_t NullDevice::TargetTexture(uint32_t target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second;
}

DeviceResourceCounts NullDevice::LiveResources() const {
    DeviceResourceCounts c;
    c.meshes = static_cast<int>(meshes_.size());
    c.textures = static_cast<int>(textures_.size());
    c.programs = static_cast<int>(programs_.size());
    c.targets = static_cast<int>(targets_.size());
    return c;
}

void NullDevice::ReadPixels(int, int, int width, int height, uint8_t* out) {
    if (width > 0 && height > 0)
        std::memset(out, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

}  // namespace hitch::platform
