#pragma once
// How the lightweight component runtime lays out what its passes read, for the cache: the state in
// a component's first bytes, the pass steps bound statically per class, the small-object pool the
// components come from, and how far ahead a walk over a pass list prefetches. BehaviourLayout holds
// the classes to the offsets the prefetching assumes. Only the runtime's own headers include this.
#include <cstddef>
#include <new>
#include <utility>

#include "platform/core/SmallObjectPool.h"

namespace hitch {

class LightweightComponent;
class LightweightMonoBehaviour;

/// What the three passes call on a component: "if it needs the pass, run it". A concrete
/// class's steps call its own NeedUpdate and OnUpdate (etc.) bound statically, so that a pass
/// costs one indirect call per component instead of two. They are bound only to an object of
/// exactly that class, by the factories of LightweightComponent; anything else keeps the virtual
/// steps, which behave the same.
struct LightweightPassSteps {
    using Step = void (*)(LightweightComponent* component, float elapseSeconds, float realElapseSeconds);
    Step update;
    Step lateUpdate;
    Step fixedUpdate;
};

namespace lightweight_detail {

inline constexpr size_t kCacheLine = 64;
/// A walk over a pass list asks for this many lines of the behaviour two stops ahead...
inline constexpr size_t kPrefetchedBehaviourLines = 3;
/// ...and for this many of the next behaviour's first components.
inline constexpr size_t kPrefetchedComponents = 4;

/// Asks the cache for the `Lines` lines from `p` on.
template <size_t Lines>
inline void PrefetchLines(const void* p) {
    const char* at = static_cast<const char*>(p);
    [at]<size_t... I>(std::index_sequence<I...>) {
        (__builtin_prefetch(at + I * kCacheLine), ...);
    }
    (std::make_index_sequence<Lines>{});
}

void VirtualUpdateStep(LightweightComponent* c, float elapseSeconds, float realElapseSeconds);
void VirtualLateUpdateStep(LightweightComponent* c, float elapseSeconds, float realElapseSeconds);
void VirtualFixedUpdateStep(LightweightComponent* c, float elapseSeconds, float realElapseSeconds);

}  // namespace lightweight_detail

inline constexpr LightweightPassSteps kVirtualPassSteps{&lightweight_detail::VirtualUpdateStep,
                                                        &lightweight_detail::VirtualLateUpdateStep,
                                                        &lightweight_detail::VirtualFixedUpdateStep};

/// The state every pass reads. A base of its own so that it sits in the object's first bytes,
/// next to the vtable pointer. Components are allocated from the small-object pool, so that those
/// made one after another (a behaviour's, typically) sit next to each other and a pass reads them
/// in order.
class LightweightComponentState {
public:
    static void* operator new(size_t size) { return platform::SmallObjectPool::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept {
        platform::SmallObjectPool::Free(block, size);
    }
    static void* operator new(size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* block, size_t size, std::align_val_t alignment) noexcept {
        ::operator delete(block, size, alignment);
    }

protected:
    bool isPause = false;

private:
    friend class LightweightComponent;
    friend class LightweightMonoBehaviour;
    bool available_ = false;
    bool isCreatedFromReferencePool_ = false;
    const LightweightPassSteps* passSteps_ = &kVirtualPassSteps;
};

namespace lightweight_detail {

// A pass step can be bound statically where the class's own members are reachable from here.
template <class T>
concept StaticUpdateStep = requires(T* t, float f) {
    t->T::NeedUpdate();
    t->T::OnUpdate(f, f);
};
template <class T>
concept StaticLateUpdateStep = requires(T* t, float f) {
    t->T::NeedLateUpdate();
    t->T::OnLateUpdate(f, f);
};
template <class T>
concept StaticFixedUpdateStep = requires(T* t, float f) {
    t->T::NeedFixedUpdate();
    t->T::OnFixedUpdate(f, f);
};

template <class T>
consteval LightweightPassSteps PassStepsOf() {
    LightweightPassSteps steps = kVirtualPassSteps;
    if constexpr (StaticUpdateStep<T>)
        steps.update = [](LightweightComponent* c, float e, float r) {
            T* t = static_cast<T*>(c);
            if (t->T::NeedUpdate()) t->T::OnUpdate(e, r);
        };
    if constexpr (StaticLateUpdateStep<T>)
        steps.lateUpdate = [](LightweightComponent* c, float e, float r) {
            T* t = static_cast<T*>(c);
            if (t->T::NeedLateUpdate()) t->T::OnLateUpdate(e, r);
        };
    if constexpr (StaticFixedUpdateStep<T>)
        steps.fixedUpdate = [](LightweightComponent* c, float e, float r) {
            T* t = static_cast<T*>(c);
            if (t->T::NeedFixedUpdate()) t->T::OnFixedUpdate(e, r);
        };
    return steps;
}
template <class T>
inline constexpr LightweightPassSteps kPassStepsOf = PassStepsOf<T>();

/// The layout a component's pass relies on: checked where LightweightComponent is complete.
template <class Component, class ReferenceBase>
struct ComponentLayout {
    // The reference base comes first and the state right after it: with the vtable pointer, what
    // a pass reads of a component is in its first line's worth of bytes.
    static_assert(sizeof(ReferenceBase) + sizeof(LightweightComponentState) <= kCacheLine);
    // The pool's blocks are aligned enough for the component base.
    static_assert(alignof(Component) <= platform::SmallObjectPool::kGranule);
    static constexpr bool kChecked = true;
};

// offsetof on these classes (not standard-layout, but without virtual bases) is well defined in
// GCC and Clang; they warn because the standard leaves it to them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
/// The offsets a walk over a pass list relies on (it prefetches the first kPrefetchedBehaviourLines
/// lines of a behaviour): checked where LightweightMonoBehaviour is complete, as its friend and its
/// list's.
template <class Behaviour, class List>
struct BehaviourLayout {
    static constexpr size_t kPrefetchedBytes = kPrefetchedBehaviourLines * kCacheLine;
    // Line-aligned, so that the prefetched lines hold the behaviour's own first bytes.
    static_assert(alignof(Behaviour) == kCacheLine);
    // The links a walk follows to the next behaviour.
    static_assert(offsetof(Behaviour, passNext_) + sizeof(Behaviour::passNext_) <= kPrefetchedBytes);
    // A pass over an unchanged list reads its packed order (and the version it was built at),
    // which comes first in the list.
    static_assert(offsetof(Behaviour, runningComponentLinkList_) + offsetof(List, orderVersion_) +
                      sizeof(List::orderVersion_) <=
                  kPrefetchedBytes);
    static constexpr bool kChecked = true;
};
#pragma GCC diagnostic pop

}  // namespace lightweight_detail

}  // namespace hitch
