#include "platform/core/SmallObjectPool.h"

#include <new>

namespace hitch::platform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

constexpr size_t kSlabBytes = 64 * 1024;
constexpr size_t kClassCount = SmallObjectPool::kMaxPooledSize / SmallObjectPool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* freeList = nullptr;
    char* cut = nullptr;  // the unused rest of the newest slab
    char* end = nullptr;
};

// Constant-initialised and trivially destroyed, so objects of static lifetime may be made
// before and freed after every constructor and destructor of other statics. Slabs are never
// returned.
SizeClass classes[kClassCount];

size_t RoundUp(size_t size) {
    return (size + SmallObjectPool::kGranule - 1) / SmallObjectPool::kGranule * SmallObjectPool::kGranule;
}

}  // namespace

bool SmallObjectPool::Pooling() {
    return kPooling;
}

void* SmallObjectPool::Allocate(size_t size) {
    if (!kPooling || size == 0 || size > kMaxPooledSize) return ::operator new(size);
    const size_t block = RoundUp(size);
    SizeClass& sc = classes[block / kGranule - 1];
    if (FreeBlock* reused = sc.freeList) {
        sc.freeList = reused->next;
        return reused;
    }
    if (static_cast<size_t>(sc.end - sc.cut) < block) {
        char* slab = static_cast<char*>(::operator new(kSlabBytes));
        sc.cut = slab;
        sc.end = slab + kSlabBytes / block * block;
    }
    void* made = sc.cut;
    sc.cut += block;
    return made;
}

void SmallObjectPool::Free(void* block, size_t size) noexcept {
    if (!block) return;
    if (!kPooling || size == 0 || size > kMaxPooledSize) {
        ::operator delete(block);
        return;
    }
    SizeClass& sc = classes[RoundUp(size) / kGranule - 1];
    sc.freeList = new (block) FreeBlock{sc.freeList};
}

}  // namespace hitch::platform
