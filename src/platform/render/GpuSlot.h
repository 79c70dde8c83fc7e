#pragma once
#include <cstdint>

namespace hitch::platform {

/// Where a resource lives on the render device: a device handle and the generation of the
/// device that made it, so a resource outliving one device is uploaded again to the next.
struct GpuSlot {
    uint32_t handle = 0;
    uint32_t generation = 0;
    /// Bumped when the CPU-side data changed and needs uploading.
    uint64_t uploadedVersion = 0;
};

}  // namespace hitch::platform
