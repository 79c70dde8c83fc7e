/*
 * Runs StableSort, InsertionSort and StablePartition beside their standard counterparts on the
 * same seeded data. Items carry their starting position, which the comparator ignores, so
 * comparing whole vectors also fails when two equal keys swap places.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/StableSort.h"

namespace stable_sort_test {

using namespace hitch::platform;

namespace {
// (key, position it started at): equal keys must stay in their starting order.
using Item = std::pair<int, int>;
bool ByKey(const Item& a, const Item& b) {
    return a.first < b.first;
}
std::vector<Item> Items(size_t n, int keys, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Item> out;
    // The index makes each item distinct even where keys repeat: 1000 items over 5 keys share a
    // key about 200 times.
    for (size_t i = 0; i < n; ++i) out.emplace_back(static_cast<int>(rng() % static_cast<unsigned>(keys)), i);
    return out;
}
}  // namespace

TEST(StableSortTest, SameOrderAsStdStableSort) {
    // Sizes around the run length and the merge widths, with few keys so that ties abound.
    for (size_t n : {0u, 1u, 2u, 15u, 16u, 17u, 31u, 33u, 64u, 100u, 257u, 1000u}) {
        const std::vector<Item> items = Items(n, 5, static_cast<unsigned>(n));
        std::vector<Item> expected = items;
        std::stable_sort(expected.begin(), expected.end(), ByKey);

        std::vector<Item> merged = items, scratch;
        StableSort(merged.begin(), merged.end(), scratch, ByKey);
        EXPECT_EQ(merged, expected) << n;

        std::vector<Item> inserted = items;
        InsertionSort(inserted.begin(), inserted.end(), ByKey);
        EXPECT_EQ(inserted, expected) << n;
    }
}

TEST(StableSortTest, SortsASubrangeOnly) {
    std::vector<Item> items = Items(80, 3, 7), scratch;
    const std::vector<Item> before = items;
    // Indices 10 to 69 are sorted; the ten items at each end must stay put, which the comparison
    // of the full vectors checks.
    StableSort(items.begin() + 10, items.end() - 10, scratch, ByKey);
    std::vector<Item> expected = before;
    std::stable_sort(expected.begin() + 10, expected.end() - 10, ByKey);
    EXPECT_EQ(items, expected);
}

TEST(StableSortTest, PartitionKeepsBothGroupsInOrder) {
    for (size_t n : {0u, 1u, 7u, 50u}) {
        std::vector<Item> items = Items(n, 4, static_cast<unsigned>(n) + 1), scratch;
        std::vector<Item> expected = items;
        // Keys run from 0 to 3, so 0 and 1 form the front group.
        auto low = [](const Item& i) { return i.first < 2; };
        // Both splits become offsets, since iterators of different vectors can't be compared.
        const auto expectedSplit =
            std::stable_partition(expected.begin(), expected.end(), low) - expected.begin();
        const auto split = StablePartition(items.begin(), items.end(), scratch, low) - items.begin();
        EXPECT_EQ(split, expectedSplit) << n;
        EXPECT_EQ(items, expected) << n;
    }
}

}  // namespace stable_sort_test
