#pragma once
#include <cstddef>
#include <new>

#include "platform/core/SmallObjectPool.h"

namespace hitch::platform {

/// A standard allocator over the small-object pool, for the nodes of containers and the
/// records of shared pointers that are made and dropped in numbers (a scene load's
/// bookkeeping, the life records of objects). Main thread only, like the pool.
template <class T>
class SmallObjectAllocator {
public:
    using value_type = T;

    SmallObjectAllocator() noexcept = default;
    template <class U>
    SmallObjectAllocator(const SmallObjectAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= SmallObjectPool::kGranule, "the pool aligns blocks to its granule");
        return static_cast<T*>(SmallObjectPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { SmallObjectPool::Free(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const SmallObjectAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace hitch::platform
