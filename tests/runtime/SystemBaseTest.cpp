/*
 * Checks the life of systems attached to the system manager: creation, update order, removal,
 * refusal of duplicates and loss of the manager. The test systems write attach, update and detach
 * events into `trace`, and `alive` counts instances. `Create` attaches at once and makes the
 * instance current, while updates need a frame. Creation depends on a current manager, which the
 * fixture supplies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuntimeTestSupport.h"
#include "runtime/SystemBase.h"

namespace system_base_test {

using namespace hitch;
using hitch::platform::GameObject;
using hitch::platform::Object;

namespace {

std::vector<std::string> trace;
// Not reset between tests, so it is compared with a captured value.
int alive = 0;

// Each Tag is a separate class with its own id and its own `Current`, so several systems can exist
// side by side.
template <int Tag>
class TestSystem final : public SystemBase<TestSystem<Tag>> {
public:
    TestSystem() { ++alive; }
    ~TestSystem() override { --alive; }
    bool NeedUpdate() const override { return true; }
    void OnUpdate(float, float) override {
        trace.push_back("update" + std::to_string(Tag));
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
    TestSystem* currentSeenOnDetach = nullptr;

protected:
    void OnSystemAttached() override { trace.push_back("attached" + std::to_string(Tag)); }
    void OnSystemDetached() override {
        // Stored for the test to read later, because `Current` is already null again when the
        // removing call returns.
        currentSeenOnDetach = TestSystem::Current();
        trace.push_back("detached" + std::to_string(Tag));
    }
};

class SystemBaseTest : public hitch::test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        trace.clear();
    }
};

}  // namespace

TEST_F(SystemBaseTest, CreateAttachesAndSystemsUpdateInConstructionOrderFromTheNextPass) {
    // Tag 1 is created before tag 0 on purpose, so the expected order can only come from
    // construction and not from the tag.
    auto* b = TestSystem<1>::Create();
    auto* a = TestSystem<0>::Create();
    EXPECT_EQ(TestSystem<1>::Current(), b);
    EXPECT_EQ(TestSystem<0>::Current(), a);
    EXPECT_EQ(b->Owner(), systemManager);
    EXPECT_EQ(trace, (std::vector<std::string>{"attached1", "attached0"}));
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"update1", "update0"}));
    b->RemoveSelf();
    a->RemoveSelf();
}

TEST_F(SystemBaseTest, ASystemRemovedDuringThePassIsNotUpdatedAgainAndCurrentClearsAtOnce) {
    auto* first = TestSystem<0>::Create();
    auto* second = TestSystem<1>::Create();
    Frames(1);
    trace.clear();
    first->onUpdate = [] {
        // The second system is removed while the pass is still on the first. Its detach hook runs
        // immediately, and the pass then skips it, so "update1" never appears.
        TestSystem<1>::Current()->RemoveSelf();
        EXPECT_EQ(TestSystem<1>::Current(), nullptr);
    };
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"update0", "detached1"}));
    (void)second;
    first->onUpdate = nullptr;
    first->RemoveSelf();
}

TEST_F(SystemBaseTest, CurrentStillAnswersInsideOnSystemDetached) {
    auto* s = TestSystem<0>::Create();
    systemManager->RemoveComponent(TestSystem<0>::ClassId());
    // No frame has run since the removal, so the detached system is still allocated and can be
    // read.
    EXPECT_EQ(s->currentSeenOnDetach, s);
    EXPECT_EQ(TestSystem<0>::Current(), nullptr);
}

TEST_F(SystemBaseTest, ADuplicateIsRefusedFreedOnceAndTheFirstStaysCurrent) {
    auto* first = TestSystem<0>::Create();
    // The refused instance adds one and its destructor takes one away. A leak would leave the
    // count higher, a double destruction lower.
    const int before = alive;
    try {
        TestSystem<0>::Create();
        FAIL();
    } catch (const GameLogicException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "重复添加系统system_base_test::(anonymous namespace)::TestSystem<0>");
    }
    EXPECT_EQ(alive, before);
    EXPECT_EQ(TestSystem<0>::Current(), first);
    // The manager's lookup and `Current` must keep agreeing on the first instance after the
    // refusal.
    EXPECT_EQ(systemManager->GetComponent(TestSystem<0>::ClassId()), first);
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"update0"});
    first->RemoveSelf();
}

// Systems 0, 1, 2 exist, then 1 and 2 are removed and 3, 1, 2 are created. The new instances line
// up behind the survivor, giving 0, 3, 1, 2.
TEST_F(SystemBaseTest, RecreatedLevelSystemsGoToTheEndOfTheOrder) {
    TestSystem<0>::Create();  // a start-up system
    TestSystem<1>::Create();  // level systems
    TestSystem<2>::Create();
    Frames(1);
    TestSystem<1>::Current()->RemoveSelf();
    TestSystem<2>::Current()->RemoveSelf();
    TestSystem<3>::Create();  // start-up, constructed later
    // Works without a frame in between, because removal frees both the id and `Current` at once.
    TestSystem<1>::Create();
    TestSystem<2>::Create();
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"update0", "update3", "update1", "update2"}));
}

TEST_F(SystemBaseTest, DestroyingTheManagerDetachesEverySystem) {
    TestSystem<0>::Create();
    // Both managers sit on this object, so both lose their current instance together with the
    // system.
    Object::Destroy(managers);
    Frames(1);
    EXPECT_EQ(TestSystem<0>::Current(), nullptr);
    EXPECT_EQ(SystemManager::Current(), nullptr);
    EXPECT_EQ(LightweightMonoManager::Current(), nullptr);
}

TEST_F(SystemBaseTest, OnlyOneSystemManagerAndNoSystemWithoutOne) {
    hitch::test::ErrorLog errors;
    GameObject::Create("Second")->AddComponent<SystemManager>();
    EXPECT_TRUE(errors.Contains("SystemManager只能存在一个"));
    EXPECT_EQ(SystemManager::Current(), systemManager);
    Object::Destroy(managers);
    // The manager disappears during this frame; after it, creating a system has nothing to attach
    // to and throws.
    Frames(1);
    EXPECT_THROW(TestSystem<0>::Create(), std::logic_error);
}

}  // namespace system_base_test
