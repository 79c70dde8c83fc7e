/*
 * Drives lightweight behaviours through whole frames and compares what their components did with
 * an expected sequence. The probes append their name to the shared log `calls` on each callback,
 * and `probesAlive` shows when instances are really freed. A typical test attaches probes to the
 * "Truck" behaviour, runs frames through the fixture so the manager updates the behaviour, then
 * compares the log. Attaching, removing and looking up take effect at once, while unlinking and
 * freeing wait for a frame, so the position of each `Frames` call and each `calls.clear()` is part
 * of what is being tested.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RuntimeTestSupport.h"
#include "runtime/LightweightMonoBehaviour.h"
#include "runtime/SpecificLightweightComponent.h"

namespace lightweight_mono_behaviour_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

// Shared by the probes of all tests in this file. The fixture's SetUp empties it, and tests empty
// it again to drop warm-up calls.
std::vector<std::string> calls;
// Raised by the constructor and lowered by the destructor. It is not reset between tests, so tests
// compare it with a value captured earlier instead of with an absolute count.
int probesAlive = 0;

/// A component whose id, priority, needs and callback are chosen per test.
template <int Tag>
struct Probe : LightweightComponent {
    // The static local gives each Tag its own id, drawn on the first call and shared by its
    // instances. Two Probe<0> on one behaviour therefore collide, while Probe<0> and Probe<1> do
    // not.
    static int ClassId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    Probe() { ++probesAlive; }
    ~Probe() override { --probesAlive; }
    int ID() const override { return ClassId(); }
    int Priority() const override { return priority; }
    bool NeedUpdate() const override { return needUpdate; }
    bool NeedLateUpdate() const override { return needLate; }
    bool NeedFixedUpdate() const override { return needFixed; }
    void OnUpdate(float, float) override {
        // Logged before the callback runs, so a probe that removes itself or throws inside
        // `onUpdate` still shows up in `calls`.
        calls.push_back(name);
        if (onUpdate) onUpdate(this);
    }
    void OnLateUpdate(float, float) override { calls.push_back(name + ".late"); }
    void OnFixedUpdate(float, float) override { calls.push_back(name + ".fixed"); }
    void OnPause() override { calls.push_back(name + ".pause"); }
    void OnResume() override { calls.push_back(name + ".resume"); }

    std::string name = "P" + std::to_string(Tag);
    int priority = ComponentPriority::Common;
    // Plain fields read by the Need overrides at each query, so a test can change the answer after
    // the component is attached.
    bool needUpdate = true, needLate = false, needFixed = false;
    // Receives the probe through its base class, so a callback that needs the probe's own fields
    // has to cast back to the exact Probe<Tag>.
    std::function<void(LightweightComponent*)> onUpdate;
};

// Attaches a configured probe and returns a borrowed pointer. Ownership moves to the behaviour, so
// the pointer stays valid only until the component is unlinked. Name and priority are set before
// attaching because the priority decides where the component is inserted.
template <int Tag>
Probe<Tag>* Add(LightweightMonoBehaviour* b, std::string name, int priority = 0) {
    auto p = MakeLightweightComponent<Probe<Tag>>();
    p->name = std::move(name);
    p->priority = priority;
    return b->AddComponent(std::move(p));
}

// Asks to be updated even with nothing attached. It counts a pass first and then lets the base
// class do its normal work.
struct ForcedBehaviour : LightweightMonoBehaviour {
    int passes = 0;
    bool ForceUpdateEnable() const override { return true; }
    void OnLightweightUpdate(float e, float r) override {
        ++passes;
        LightweightMonoBehaviour::OnLightweightUpdate(e, r);
    }
};

class LightweightTest : public hitch::test::RuntimeFixture {
protected:
    void SetUp() override {
        // The base SetUp has to come first: it starts the app and creates the manager that will
        // update the behaviour made below.
        RuntimeFixture::SetUp();
        calls.clear();
        // The object's name matters: the expected texts of the logged error and of the refused
        // attachment below contain "Truck".
        behaviour = GameObject::Create("Truck")->AddComponent<LightweightMonoBehaviour>();
    }
    LightweightMonoBehaviour* behaviour = nullptr;
};

}  // namespace

// Priorities 0, 1, 0 are attached in that order. The second 0 is placed behind the first 0 but
// ahead of the 1, giving first0, second0, one.
TEST_F(LightweightTest, EqualPrioritiesRunInAttachOrderAfterLowerOnes) {
    Add<0>(behaviour, "first0", 0);
    Add<1>(behaviour, "one", 1);
    Add<2>(behaviour, "second0", 0);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first0", "second0", "one"}));
}

TEST_F(LightweightTest, AComponentRemovingItselfIsSkippedAndUnlinkedByALaterLoop) {
    auto* a = Add<0>(behaviour, "A");
    Add<1>(behaviour, "B");
    a->onUpdate = [](LightweightComponent* self) { self->RemoveSelf(); };
    // A removes itself in the middle of the pass, and the loop must still reach B from A's node.
    // That is why the node stays linked for now.
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    // Reading A here is valid because removal has only marked it. After the next frame the pointer
    // dangles and is not used again.
    EXPECT_FALSE(a->Available());
    EXPECT_EQ(a->Owner(), behaviour);  // still linked until a loop reaches the node
    // The id lookup forgets the component at once, even though its node is still in the list.
    EXPECT_EQ(behaviour->GetComponent(Probe<0>::ClassId()), nullptr);
    calls.clear();
    Frames(1);  // this loop unlinks (and frees) A
    EXPECT_EQ(calls, std::vector<std::string>{"B"});
    EXPECT_EQ(behaviour->LinkedComponentCount(), 1);
}

// Covers both sides of the rule: A adds while B and C are still ahead of the cursor, then C adds
// when nothing is left ahead of it.
TEST_F(LightweightTest, AddedDuringAPassRunsInThatPassOnlyWhenInsertedAfterTheCursor) {
    Add<0>(behaviour, "A");
    Add<1>(behaviour, "B");
    auto* c = Add<2>(behaviour, "C");
    Frames(1);
    calls.clear();
    // Added by A: appended after C, runs in the same pass.
    behaviour->GetComponent<Probe<0>>(Probe<0>::ClassId())->onUpdate = [](LightweightComponent* self) {
        // Made without `Add`, so it keeps the default priority and the name built from its tag,
        // "P3".
        self->OwnerAddComponent(MakeLightweightComponent<Probe<3>>());
        // Makes the callback act once. A second run would attach the same id again, which is
        // refused with an exception.
        static_cast<Probe<0>*>(self)->onUpdate = nullptr;
    };
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "P3"}));

    // Added by the last one: the cursor is past the end, so it runs from the next pass.
    behaviour->RemoveComponent(Probe<3>::ClassId());
    // Runs a frame after the removal so that P3 is out of the list and C is again the last node
    // before the second half starts.
    Frames(1);
    calls.clear();
    c->onUpdate = [](LightweightComponent* self) {
        self->OwnerAddComponent(MakeLightweightComponent<Probe<4>>());
        static_cast<Probe<2>*>(self)->onUpdate = nullptr;
    };
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "P4"}));
}

TEST_F(LightweightTest, RemovingTheLastUpdatingComponentLeavesTheListAndThePurgeUnlinksIt) {
    auto* a = Add<0>(behaviour, "A");
    a->needLate = false;
    Frames(1);
    EXPECT_EQ(lightweightManager->UpdateBehaviourCount(), 1);
    // Captured before the removal, so the two later comparisons show that the probe survives the
    // call itself and is freed by the following frame.
    const int before = probesAlive;
    behaviour->RemoveComponent(a);
    EXPECT_EQ(probesAlive, before);  // deferred
    Frames(1);
    // A was the only component that wanted updates, so without it the behaviour has no reason to
    // stay in the manager's list.
    EXPECT_EQ(lightweightManager->UpdateBehaviourCount(), 0);
    EXPECT_EQ(behaviour->LinkedComponentCount(), 0);  // no pass needed the list: purged
    EXPECT_EQ(probesAlive, before - 1);
}

// With no component attached, three frames give three passes, so membership comes from
// `ForceUpdateEnable` alone.
TEST_F(LightweightTest, AForcedBehaviourIsUpdatedWithoutComponents) {
    auto* forced = GameObject::Create("Forced")->AddComponent<ForcedBehaviour>();
    Frames(3);
    EXPECT_EQ(forced->passes, 3);
}

TEST_F(LightweightTest, APausedComponentSkipsEveryPassButStillKeepsTheBehaviourInThem) {
    auto* a = Add<0>(behaviour, "A");
    // One component now asks for all three kinds of pass, which puts the behaviour in all three
    // manager lists.
    a->needLate = a->needFixed = true;
    Frames(1);
    behaviour->PauseComponent(Probe<0>::ClassId());
    behaviour->PauseComponent(a);  // no state check: OnPause twice
    // Drops the two ".pause" entries along with the first frame's calls.
    calls.clear();
    Add<1>(behaviour, "B");  // forces a status refresh while A is paused
    Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"B"});
    // B wants neither late nor fixed updates, so the count of 1 here and below can only come from
    // the paused A.
    EXPECT_EQ(lightweightManager->LateUpdateBehaviourCount(), 1);
    EXPECT_EQ(lightweightManager->FixedUpdateBehaviourCount(), 1);
    behaviour->ResumeComponent(a);
    // Cleared after resuming, so "A.resume" is not part of the sequence compared below.
    calls.clear();
    Frames(1);
    // Shows the order inside a frame: the fixed pass, then the update pass over A and B, then the
    // late pass.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.fixed", "A", "B", "A.late"}));
}

TEST_F(LightweightTest, ADetachedIdIsFreeAtOnceForANewInstance) {
    auto* first = Add<0>(behaviour, "first");
    behaviour->RemoveComponent(Probe<0>::ClassId());
    EXPECT_EQ(behaviour->GetComponent(Probe<0>::ClassId()), nullptr);
    EXPECT_FALSE(behaviour->ContainComponent(Probe<0>::ClassId()));
    auto* second = Add<0>(behaviour, "second");
    // No frame has run since the removal, so the first instance is still allocated and its address
    // cannot have been reused.
    EXPECT_NE(first, second);
    EXPECT_EQ(behaviour->GetComponent(Probe<0>::ClassId()), second);
    Frames(1);
    // The first instance is still linked when this frame starts, but being detached it is passed
    // over.
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(LightweightTest, ADuplicateIdIsRefusedAndFreedWithoutTouchingTheFirst) {
    auto* first = Add<0>(behaviour, "first");
    // Counts the first probe only. The refused one raises it to one more and must bring it back
    // when it is freed during the exception.
    const int alive = probesAlive;
    // The probe has already been moved into `AddComponent` when the id clash is found, so the test
    // has nothing to release itself.
    EXPECT_THROW(Add<0>(behaviour, "dup"), std::invalid_argument);
    EXPECT_EQ(probesAlive, alive);  // the refused one was freed
    EXPECT_EQ(behaviour->GetComponent(Probe<0>::ClassId()), first);
    EXPECT_EQ(behaviour->LinkedComponentCount(), 1);
    Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

// Lookups and removals on a behaviour that never had a component must not create its component
// storage or mark its list as changed. `ComponentContentInit` staying false proves the first,
// `ComponentListIsDirty` the second.
TEST_F(LightweightTest, ABehaviourWithoutComponentsAnswersLookupsWithoutGettingDirty) {
    auto* empty = GameObject::Create("Empty")->AddComponent<LightweightMonoBehaviour>();
    EXPECT_EQ(empty->GetComponent(1), nullptr);
    empty->RemoveComponent(1);
    EXPECT_FALSE(empty->ComponentListIsDirty());
    EXPECT_FALSE(empty->ComponentContentInit());
}

TEST_F(LightweightTest, AComponentAddedInAFrameIsFirstUpdatedAtTheNextManagerCall) {
    struct Adder : Component {
        LightweightMonoBehaviour* target = nullptr;
        void Update() override {
            // Storage exists after the first addition, so this condition lets the adder act once
            // and avoids a duplicate id in later frames.
            if (!target->ComponentContentInit()) Add<0>(target, "late-added");
        }
    };
    // The adder's Update runs after the manager's, so the component waits a frame.
    GameObject::Create("Adder")->AddComponent<Adder>()->target = behaviour;
    // In this frame the manager runs first and finds nothing, then the adder attaches the probe.
    // The second frame is the first one in which the manager sees it.
    Frames(1);
    EXPECT_TRUE(calls.empty());
    Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"late-added"});
}

TEST_F(LightweightTest, DestroyingTheBehaviourDetachesItsComponentsAndLeavesTheLists) {
    auto* a = Add<0>(behaviour, "A");
    // Puts the behaviour in the late list as well, so leaving both lists can be checked.
    a->needLate = true;
    Frames(1);
    ASSERT_EQ(lightweightManager->UpdateBehaviourCount(), 1);
    struct Watch : Probe<5> {
        // Points at a local of the test, which must be set before attaching and must outlive the
        // component, because the detach hook writes through it.
        bool* detached;
        void OnComponentDetach() override {
            LightweightComponent::OnComponentDetach();
            *detached = true;
        }
    };
    bool detached = false;
    auto w = MakeLightweightComponent<Watch>();
    w->detached = &detached;
    behaviour->AddComponent(std::move(w));
    // Includes both A and the watcher, which is a Probe<5> by inheritance, hence the expected drop
    // of 2.
    const int alive = probesAlive;
    Object::Destroy(behaviour->GetGameObject());
    calls.clear();
    // Destruction takes effect during this frame, and neither component may be updated in it.
    Frames(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(detached);
    EXPECT_EQ(lightweightManager->UpdateBehaviourCount(), 0);
    EXPECT_EQ(lightweightManager->LateUpdateBehaviourCount(), 0);
    EXPECT_EQ(probesAlive, alive - 2);
}

TEST_F(LightweightTest, AnExceptionInOneComponentIsLoggedAndTheOthersStillRun) {
    auto* a = Add<0>(behaviour, "A");
    Add<1>(behaviour, "B");
    // A throws after logging its name, so "A" is expected in `calls` along with "B".
    a->onUpdate = [](LightweightComponent*) { throw std::runtime_error("wheel fell off"); };
    hitch::test::ErrorLog log;
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    // The logged line joins the component type, the callback, the object's name and the exception
    // text.
    EXPECT_TRUE(log.Contains("Probe<0>.OnUpdate on 'Truck': wheel fell off"));
}

namespace {

struct PooledProbe : LightweightComponent {
    static int ClassId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int ID() const override { return ClassId(); }
    int payload = 0;
    void Clear() override {
        // The base part has to be reset too; a reused component must not remember its former
        // owner.
        LightweightComponent::Clear();
        payload = 0;
    }
};

}  // namespace

// Follows one object through a full cycle: taken from the pool, attached, removed, returned by the
// purge and handed out again.
TEST_F(LightweightTest, APooledComponentGoesBackToThePoolWhenUnlinked) {
    auto& pool = ReferencePool::Collection<PooledProbe>();
    const int unused = pool.UnusedCount();
    auto made = LightweightComponent::CreateFromPool<PooledProbe>();
    EXPECT_TRUE(made->IsCreatedFromReferencePool());
    // A value other than the default, so that reading 0 later proves `Clear` ran.
    made->payload = 7;
    PooledProbe* raw = behaviour->AddComponent(std::move(made));
    raw->RemoveSelf();
    Frames(1);  // purged by the refresh
    EXPECT_EQ(pool.UnusedCount(), unused + 1);
    auto again = LightweightComponent::CreateFromPool<PooledProbe>();
    // `raw` serves only as an address here: getting the same one back shows the object was
    // recycled and not deleted.
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->payload, 0);
    EXPECT_EQ(again->Owner(), nullptr);
}

namespace {

struct InnerEvent : EventArgs {
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }
    void Clear() override { value = 0; }
    int value = 0;
};

// Stores the value as it is, while the other receiver below stores it negated, so 3 becomes 3 in
// one and -3 in the other.
struct Listener : Probe<6> {
    std::vector<int> seen;
    void OnInner(void*, EventArgs& e) { seen.push_back(static_cast<InnerEvent&>(e).value); }
};

struct Other : Probe<7> {
    std::vector<int> seen;
    void OnInner(void*, EventArgs& e) { seen.push_back(-static_cast<InnerEvent&>(e).value); }
};

}  // namespace

TEST_F(LightweightTest, InnerEventsArriveAtOnceInSubscriptionOrderAndReturnToThePool) {
    auto* l = behaviour->AddComponent(MakeLightweightComponent<Listener>());
    auto* o = behaviour->AddComponent(MakeLightweightComponent<Other>());
    std::vector<int> order;
    // Component `l` registers a handler that belongs to `o`, and `o` later fires the event. Both
    // work because the subscriptions belong to the common owner, not to the component used to
    // register.
    l->SubscribeInnerEvent(InnerEvent::UniqueId(), {o, &Other::OnInner});
    l->SubscribeInnerEvent(InnerEvent::UniqueId(), {l, &Listener::OnInner});
    // The same object and method may be registered once per event id; a repeat throws and leaves
    // the first registration in place.
    EXPECT_THROW(l->SubscribeInnerEvent(InnerEvent::UniqueId(), {l, &Listener::OnInner}), std::logic_error);
    auto& pool = ReferencePool::Collection<InnerEvent>();
    auto* e = ReferencePool::Acquire<InnerEvent>();
    e->value = 3;
    // Taken after acquiring, so it includes `e`. Firing hands `e` back to the pool, which gives
    // one less, and `e` must not be used afterwards.
    const int using0 = pool.UsingCount();
    o->FireInnerEvent(o, e);
    EXPECT_EQ(l->seen, std::vector<int>{3});
    EXPECT_EQ(o->seen, std::vector<int>{-3});
    EXPECT_EQ(pool.UsingCount(), using0 - 1);
    l->UnSubscribeInnerEvent(InnerEvent::UniqueId(), {l, &Listener::OnInner});
    auto* none = ReferencePool::Acquire<InnerEvent>();
    // A null sender is accepted. `l` has unsubscribed, so its record stays at one entry.
    behaviour->FireComponentsInnerEvent(nullptr, none);  // fine with fewer handlers
    EXPECT_EQ(l->seen.size(), 1u);
}

namespace {

struct TruckBehaviour : LightweightMonoBehaviour {};
struct TruckOnly : SpecificLightweightComponent<TruckBehaviour> {
    static int ClassId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int ID() const override { return ClassId(); }
};
// Unrelated to the behaviour classes. Being polymorphic, it can still be reached from a behaviour
// by a dynamic cast when the concrete class has both bases.
struct IWheelCarLike {
    virtual ~IWheelCarLike() = default;
};
struct WheelOnly : SpecificInterfaceComponent<IWheelCarLike> {
    static int ClassId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int ID() const override { return ClassId(); }
};
struct WheelCar : LightweightMonoBehaviour, IWheelCarLike {};

}  // namespace

TEST_F(LightweightTest, ASpecificComponentRefusesAnOwnerOfTheWrongKind) {
    try {
        behaviour->AddComponent(MakeLightweightComponent<TruckOnly>());
        FAIL();
    } catch (const GameLogicException& e) {
        // Compared as a whole, so renaming or moving these types changes the expected text.
        // "Truck" directly after the class name is the object's name.
        EXPECT_EQ(std::string(e.what()),
                  "组件 lightweight_mono_behaviour_test::(anonymous namespace)::TruckOnly "
                  "附加到的LightweightMonoBehaviourTruck,类型"
                  "hitch::LightweightMonoBehaviour,无法转换到类型 "
                  "lightweight_mono_behaviour_test::(anonymous namespace)::TruckBehaviour 上");
    }
    // A refused attachment leaves nothing behind, neither in the id lookup nor in the list.
    EXPECT_EQ(behaviour->GetComponent(TruckOnly::ClassId()), nullptr);
    EXPECT_EQ(behaviour->LinkedComponentCount(), 0);
    try {
        behaviour->AddComponent(MakeLightweightComponent<WheelOnly>());
        FAIL();
    } catch (const GameLogicException& e) {
        EXPECT_NE(
            std::string(e.what()).find(
                ",无法转换到接口 lightweight_mono_behaviour_test::(anonymous namespace)::IWheelCarLike 上"),
            std::string::npos);
    }
    auto* truck = GameObject::Create("T")->AddComponent<TruckBehaviour>();
    auto* c = truck->AddComponent(MakeLightweightComponent<TruckOnly>());
    EXPECT_EQ(c->OwnerTyped(), truck);
    EXPECT_EQ(c->OwnerTransform(), truck->GetTransform());
    auto* car = GameObject::Create("W")->AddComponent<WheelCar>();
    auto* w = car->AddComponent(MakeLightweightComponent<WheelOnly>());
    EXPECT_EQ(w->Owner(), car);
    // The interface is a second base of the car and may sit at a different address than the
    // behaviour, so the expected pointer needs the cast.
    EXPECT_EQ(w->OwnerTyped(), static_cast<IWheelCarLike*>(car));
}

// The refusal reaches the test as a logged error, not as an exception, and the manager created by
// the fixture stays current.
TEST_F(LightweightTest, ASecondManagerIsRefused) {
    hitch::test::ErrorLog log;
    GameObject::Create("Again")->AddComponent<LightweightMonoManager>();
    EXPECT_TRUE(log.Contains("LightweightComponent只能存在一个"));
    EXPECT_EQ(LightweightMonoManager::Current(), lightweightManager);
}

TEST_F(LightweightTest, ADisabledBehaviourLeavesAndRejoinsAtTheEndOnlyAfterItsSetChanges) {
    auto* other = GameObject::Create("Other")->AddComponent<LightweightMonoBehaviour>();
    Add<0>(behaviour, "truck");
    // The same id is used on both behaviours, which is allowed because ids have to be unique
    // within one behaviour only.
    Add<0>(other, "other");
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"truck", "other"}));
    behaviour->SetEnabled(false);
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"other"});
    EXPECT_EQ(lightweightManager->UpdateBehaviourCount(), 1);
    behaviour->SetEnabled(true);  // enabling alone does not bring it back
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"other"});
    // By now the manager's list holds just "other", so the rejoining behaviour runs after it, and
    // its two components keep their own attach order.
    Add<1>(behaviour, "truck2");  // its set changed: it rejoins, at the end
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "truck", "truck2"}));
}

namespace {

// A subclass of a component class: its own overrides run, however it was made.
struct Refined : Probe<8> {
    bool NeedLateUpdate() const override { return needLate; }
    void OnUpdate(float, float) override { calls.push_back(name + ".refined"); }
};

// Overrides that code outside the class cannot name.
class Hidden : public LightweightComponent {
public:
    static int ClassId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int ID() const override { return ClassId(); }

private:
    // C++ checks access against the class a call is made through, so private overrides still run
    // when called through the base class.
    bool NeedUpdate() const override { return true; }
    void OnUpdate(float, float) override { calls.push_back("hidden"); }
    bool NeedFixedUpdate() const override { return true; }
    void OnFixedUpdate(float, float) override { calls.push_back("hidden.fixed"); }
};

struct PooledWorker : LightweightComponent {
    static int ClassId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int ID() const override { return ClassId(); }
    bool NeedUpdate() const override { return true; }
    void OnUpdate(float, float) override { calls.push_back("pooled"); }
};

// Lets differently typed pointers share one return type. Only the raw pointer is handed over, and
// from then on the erased pointer's own deleter frees the component.
template <class T>
LightweightComponentPtr Erased(LightweightComponentPtrOf<T> made) {
    return LightweightComponentPtr(made.release());
}

}  // namespace

TEST_F(LightweightTest, EveryWayOfMakingAComponentRunsTheOverridesOfItsOwnClassAndAsksItsNeedsEachPass) {
    struct Case {
        const char* how;
        std::function<LightweightComponentPtr()> make;
        std::vector<std::string> frame;
    };
    const std::vector<Case> cases = {
        {"factory", [] { return Erased(MakeLightweightComponent<Refined>()); }, {"P8.refined", "P8.late"}},
        {"plain new", [] { return LightweightComponentPtr(new Refined); }, {"P8.refined", "P8.late"}},
        {"adopted as its base",
         [] { return Erased(LightweightComponent::AdoptMade<Probe<8>>(new Refined)); },
         {"P8.refined", "P8.late"}},
        {"private overrides",
         [] { return Erased(MakeLightweightComponent<Hidden>()); },
         {"hidden.fixed", "hidden"}},
        {"pool", [] { return Erased(LightweightComponent::CreateFromPool<PooledWorker>()); }, {"pooled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto* owner = GameObject::Create("Case")->AddComponent<LightweightMonoBehaviour>();
        LightweightComponent* made = owner->AddComponent(c.make());
        // Set after attaching, because the erased pointer hides the field until the cast.
        if (auto* refined = dynamic_cast<Refined*>(made)) refined->needLate = true;
        // A warm-up frame whose calls are discarded, so the next frame shows the settled
        // behaviour.
        Frames(1);
        calls.clear();
        Frames(1);
        EXPECT_EQ(calls, c.frame);
        if (auto* refined = dynamic_cast<Refined*>(made)) {
            // The answer changes without the set changing: the next pass asks again.
            refined->needUpdate = false;
            calls.clear();
            Frames(1);
            EXPECT_EQ(calls, std::vector<std::string>{"P8.late"});
        }
        // Removes this case's components before the next one starts; otherwise they would keep
        // writing into the shared log. The frame below carries out the destruction.
        Object::Destroy(owner->GetGameObject());
        Frames(1);
    }
}

}  // namespace lightweight_mono_behaviour_test
