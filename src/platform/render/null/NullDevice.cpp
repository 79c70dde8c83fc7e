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

void NullDevice::ReadPixels(int, int, int width, int height, uint8_t* out) {
    if (width > 0 && height > 0)
        std::memset(out, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

}  // namespace hitch::platform
