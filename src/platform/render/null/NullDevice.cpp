/*
 * Stands in for a GPU by handing out numbers and remembering just enough to count what is live.
 * Meshes, textures, programs and targets draw from one counter, next_, so no two of them share a
 * handle. Issue and Retire keep kinds_ and live_ in step.
 */
#include "platform/render/null/NullDevice.h"

#include <cstring>

namespace hitch::platform {

NullDevice::NullDevice() {
    kinds_.reserve(1u << 16);
}

uint32_t NullDevice::Issue(Kind kind) {
    const uint32_t handle = next_++;
    // Targets advance next_ without touching kinds_, so this may skip several slots, which are
    // filled with None.
    if (kinds_.size() <= handle) kinds_.resize(handle + 1, Kind::None);
    kinds_[handle] = kind;
    ++live_[static_cast<int>(kind)];
    return handle;
}

void NullDevice::Retire(uint32_t handle, Kind kind) {
    if (handle >= kinds_.size() || kinds_[handle] != kind) return;  // not one of ours, or gone
    kinds_[handle] = Kind::None;
    --live_[static_cast<int>(kind)];
}

uint32_t NullDevice::CreateTarget(const TargetDesc&) {
    const uint32_t target = next_++;
    // The texture takes the number after the target's, e.g. 5 and 6, and is not counted in live_.
    targets_[target] = next_++;
    return target;
}

uint32_t NullDevice::TargetTexture(uint32_t target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second;
}

DeviceResourceCounts NullDevice::LiveResources() const {
    DeviceResourceCounts c;
    c.meshes = live_[static_cast<int>(Kind::Mesh)];
    c.textures = live_[static_cast<int>(Kind::Texture)];
    c.programs = live_[static_cast<int>(Kind::Program)];
    c.targets = static_cast<int>(targets_.size());
    return c;
}

void NullDevice::ReadPixels(int, int, int width, int height, uint8_t* out) {
    if (width > 0 && height > 0)
        std::memset(out, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

}  // namespace hitch::platform
