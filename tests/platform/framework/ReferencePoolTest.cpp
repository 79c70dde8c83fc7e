/*
 * Checks three small building blocks: a pool that reuses objects, delegates that compare by target
 * and method, and a repeating-key XOR. The pool's collections are static and outlive a single
 * test, so the pool tests either empty them first or give back what they took.
 */
#include <gtest/gtest.h>

#include "platform/framework/Delegate.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/Xor.h"

namespace reference_pool_test {

using namespace hitch::platform;

namespace {

struct Record : IReference {
    int value = 0;
    // Clear resets value but keeps this count, so a test can see that Release did the clearing.
    int clears = 0;
    void Clear() override {
        value = 0;
        ++clears;
    }
};

}  // namespace

TEST(ReferencePoolTest, ReleaseClearsAndTheNextAcquireReusesTheObject) {
    // Drops records left by other tests, so the counts below start from zero.
    ReferencePool::RemoveAll<Record>();
    auto& c = ReferencePool::Collection<Record>();
    Record* a = ReferencePool::Acquire<Record>();
    a->value = 5;
    ReferencePool::Release(a);
    EXPECT_EQ(a->clears, 1);
    EXPECT_EQ(c.UnusedCount(), 1);
    Record* b = ReferencePool::Acquire<Record>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->value, 0);
    // The only unused record went to b, so this acquire has to make a new one.
    Record* other = ReferencePool::Acquire<Record>();
    EXPECT_NE(other, b);
    ReferencePool::Release(b);
    ReferencePool::Release(other);
    ReferencePool::Release(nullptr);
    // The two real releases count; releasing null adds nothing.
    EXPECT_EQ(c.UnusedCount(), 2);
    ReferencePool::ClearAll();
    EXPECT_EQ(c.UnusedCount(), 0);
}

TEST(ReferencePoolTest, EveryCollectionIsListedUnderItsTypesName) {
    // Kept out of the pool during the listing, so the collection has exactly one record in use.
    Record* held = ReferencePool::Acquire<Record>();
    std::vector<const ReferenceCollection*> all;
    ReferencePool::GetAllCollections(all);
    EXPECT_EQ(static_cast<int>(all.size()), ReferencePool::Count());
    int records = 0;
    for (const ReferenceCollection* c : all)
        if (c->TypeName() == "reference_pool_test::(anonymous namespace)::Record") {
            ++records;
            EXPECT_EQ(c->UsingCount(), 1);
        }
    EXPECT_EQ(records, 1);
    ReferencePool::Release(held);
}

TEST(ReferencePoolTest, ASecondReleaseOfTheSameObjectIsCaught) {
    Record* a = ReferencePool::Acquire<Record>();
    ReferencePool::Release(a);
    try {
        ReferencePool::Release(a);
        // Reached only if the second release did not throw.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Record"), std::string::npos);
    }
    // The refused release must not store the object twice, or two later acquires would share one
    // record.
    EXPECT_EQ(ReferencePool::Collection<Record>().UnusedCount(), 1);
}

namespace {

// Being Trackable is what lets a delegate notice that its target has been destroyed.
struct Target : Trackable {
    int hits = 0;
    void A(int n) { hits += n; }
    void B(int n) { hits -= n; }
};

int freeHits = 0;
void FreeFunction(int n) {
    freeHits += n;
}

}  // namespace

TEST(DelegateTest, EqualityIsSameTargetAndSameMethod) {
    Target t1, t2;
    using D = Delegate<void(int)>;
    EXPECT_TRUE(D(&t1, &Target::A) == D(&t1, &Target::A));
    EXPECT_FALSE(D(&t1, &Target::A) == D(&t1, &Target::B));
    // Same method but another object, so the delegates differ.
    EXPECT_FALSE(D(&t1, &Target::A) == D(&t2, &Target::A));
    EXPECT_TRUE(D(FreeFunction) == D(FreeFunction));
    D(&t1, &Target::A)(3);
    D free(FreeFunction);
    free(2);
    EXPECT_EQ(t1.hits, 3);
    EXPECT_EQ(freeHits, 2);
}

TEST(DelegateTest, ADelegateNoticesThatItsTargetIsGone) {
    auto t = std::make_unique<Target>();
    Delegate<void(int)> d(t.get(), &Target::A);
    EXPECT_TRUE(d.IsAlive());
    t.reset();
    EXPECT_FALSE(d.IsAlive());
    // Calling a delegate whose target is gone throws instead of running the method on a destroyed
    // object.
    EXPECT_THROW(d(1), std::logic_error);
}

TEST(XorTest, RoundTripsWithARepeatingKeyAndRefusesAnEmptyKey) {
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5};
    const std::vector<uint8_t> key = {0xF0, 0x0F};
    auto scrambled = Xor::Apply(data, key);
    // The two key bytes alternate over the five data bytes: 1 ^ 0xF0 is 0xF1, 2 ^ 0x0F is 0x0D,
    // and the fifth byte is back on 0xF0, giving 0xF5.
    EXPECT_EQ(scrambled, (std::vector<uint8_t>{0xF1, 0x0D, 0xF3, 0x0B, 0xF5}));
    // XOR with the same key undoes itself, so one function serves both directions.
    EXPECT_EQ(Xor::Apply(scrambled, key), data);
    EXPECT_THROW(Xor::Apply(data, {}), std::invalid_argument);
}

}  // namespace reference_pool_test
