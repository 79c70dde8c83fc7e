#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/SmallObjectPool.h"

namespace small_object_pool_test {

using hitch::platform::SmallObjectPool;

namespace {

bool Aligned(void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % SmallObjectPool::kGranule == 0;
}

}  // namespace

TEST(SmallObjectPoolTest, BlocksOfEverySizeAreAlignedUsableAndFreedWithoutLoss) {
    // A size of each kind: the smallest, one just over a granule, the largest pooled, a heap one.
    for (size_t size : {size_t{1}, SmallObjectPool::kGranule + 1, SmallObjectPool::kMaxPooledSize,
                        SmallObjectPool::kMaxPooledSize + 1, size_t{4096}}) {
        SCOPED_TRACE(size);
        std::vector<void*> blocks;
        for (int i = 0; i < 300; ++i) {  // enough to need more than one slab for the larger sizes
            void* p = SmallObjectPool::Allocate(size);
            ASSERT_TRUE(Aligned(p));
            std::memset(p, i & 0xff, size);
            blocks.push_back(p);
        }
        for (size_t i = 0; i < blocks.size(); ++i)  // no block overlaps another
            EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[size - 1], i & 0xff);
        for (void* p : blocks) SmallObjectPool::Free(p, size);
    }
}

TEST(SmallObjectPoolTest, ObjectsMadeInTurnSitNextToEachOtherAndAFreedBlockIsReusedFirst) {
    if (!SmallObjectPool::Pooling()) GTEST_SKIP() << "the sanitizer build takes every block from the heap";
    constexpr size_t kSize = 72;  // rounds up to 80
    // Start from a fresh run of blocks: use up whatever other tests freed in this class.
    std::vector<void*> warm;
    for (int i = 0; i < 2000; ++i) warm.push_back(SmallObjectPool::Allocate(kSize));
    char* a = static_cast<char*>(SmallObjectPool::Allocate(kSize));
    char* b = static_cast<char*>(SmallObjectPool::Allocate(kSize));
    char* c = static_cast<char*>(SmallObjectPool::Allocate(kSize));
    if (b != a + 80 || c != b + 80) {
        // A slab may end between two of them, but not between both pairs.
        EXPECT_TRUE(b == a + 80 || c == b + 80);
    }
    SmallObjectPool::Free(b, kSize);
    EXPECT_EQ(SmallObjectPool::Allocate(kSize), b);
    for (void* p : {static_cast<void*>(a), static_cast<void*>(b), static_cast<void*>(c)})
        SmallObjectPool::Free(p, kSize);
    for (void* p : warm) SmallObjectPool::Free(p, kSize);
}

}  // namespace small_object_pool_test
