#pragma once
#include <cstddef>

namespace hitch::platform {

/// Memory for small objects that are made often and walked together, such as the lightweight
/// components a pass visits one after another. Blocks of one size class are cut from large
/// slabs in address order, so objects made one after another sit next to each other and a walk
/// over them reads memory in order; a freed block is reused by the next object of its class.
/// Slabs are kept for the life of the process. Main thread only, like the objects it serves.
///
/// Under the address sanitizer every block comes from the global heap instead, so that a use
/// after free is still caught.
class SmallObjectPool {
public:
    /// Blocks are multiples of this, and aligned to it.
    static constexpr size_t kGranule = 16;
    /// Larger requests go to the global heap.
    static constexpr size_t kMaxPooledSize = 512;

    static void* Allocate(size_t size);
    /// `size` must be the size given to Allocate.
    static void Free(void* block, size_t size) noexcept;
    /// Whether blocks come from the slabs (false under the address sanitizer).
    static bool Pooling();
};

}  // namespace hitch::platform
