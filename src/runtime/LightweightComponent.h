#pragma once
#include <cstddef>
#include <memory>
#include <typeinfo>

#include "platform/framework/Delegate.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/Trackable.h"
#include "runtime/ComponentPriority.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/detail/LightweightLayout.h"

namespace hitch::platform {
class Animator;
class Collider;
class Collision;
class Rigidbody;
class Transform;
}  // namespace hitch::platform

namespace hitch {

class LightweightComponent;
class LightweightMonoBehaviour;

/// Frees a component the way it was made: back to the ReferencePool for pooled ones.
struct LightweightComponentDeleter {
    void operator()(LightweightComponent* component) const;
};
using LightweightComponentPtr = std::unique_ptr<LightweightComponent, LightweightComponentDeleter>;
template <class T>
using LightweightComponentPtrOf = std::unique_ptr<T, LightweightComponentDeleter>;

/// A unit of per-object logic: a plain object attached to a LightweightMonoBehaviour and
/// looked up there by its class id. The behaviour calls the passes the component asks for
/// (NeedUpdate etc., asked again on every pass), in ascending Priority, ties in attach order.
///
/// Life: constructed (unavailable, no owner) → attached (available, owned) → detached
/// (unavailable at once, still linked) → unlinked by the next loop that reaches it (owner
/// null) → freed by the behaviour, or returned to the ReferencePool if it came from there.
/// A detached instance is never attached again.
class LightweightComponent : public platform::IReference,
                             public LightweightComponentState,
                             public platform::Trackable {
public:
    ~LightweightComponent() override = default;
    LightweightComponent(const LightweightComponent&) = delete;
    LightweightComponent& operator=(const LightweightComponent&) = delete;

    /// The class id; concrete classes return a static drawn from UniqueIdGenerator.
    virtual int ID() const = 0;
    virtual int Priority() const { return ComponentPriority::Common; }
    virtual bool NeedUpdate() const { return false; }
    virtual bool NeedLateUpdate() const { return false; }
    virtual bool NeedFixedUpdate() const { return false; }
    virtual LightweightMonoBehaviour* Owner() const { return owner_; }
    /// Overrides may refuse an owner of the wrong kind by throwing.
    virtual void SetOwner(LightweightMonoBehaviour* owner) { owner_ = owner; }
    /// Overrides call the base.
    virtual void OnComponentAttach() { available_ = true; }
    virtual void OnComponentDetach() { available_ = false; }
    /// The passes for game logic; when to use which way of running per-frame code:
    /// docs/per-frame-code.md.
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnLateUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnPause() {}
    virtual void OnResume() {}

    bool Available() const { return available_; }
    bool IsPause() const { return isPause; }
    bool IsCreatedFromReferencePool() const { return isCreatedFromReferencePool_; }

    // Owner operations (no-ops or null results without an owner).
    platform::Transform* OwnerTransform() const;
    /// Detaches from the owner if available and owned.
    void RemoveSelf();
    LightweightComponent* OwnerAddComponent(LightweightComponentPtr component);
    void OwnerRemoveComponent(LightweightComponent* component);
    void OwnerRemoveComponent(int componentId);
    bool IsOwnerContainComponent(int componentId) const;
    template <class T>
    T* GetOwnerComponent(int componentId) const;
    void SubscribeInnerEvent(int eventId, const platform::EventPool::Handler& handler);
    void UnSubscribeInnerEvent(int eventId, const platform::EventPool::Handler& handler);
    void FireInnerEvent(void* sender, platform::EventArgs* e);
    void PauseSelf();
    void ResumeSelf();

    // Engine callbacks, through the dispatcher components on the target's object (found or added
    // on registration; a null or destroyed target does nothing). See LightweightComponentCallbacks.cpp.
    using CollisionCallback = platform::Delegate<void(platform::Rigidbody*, const platform::Collision&)>;
    using TriggerCallback = platform::Delegate<void(platform::Rigidbody*, platform::Collider*)>;
    using AnimatorCallback = platform::Delegate<void(platform::Animator*)>;
    void RegisterOnCollisionEnterEvent(platform::Rigidbody* target, const CollisionCallback& callback);
    void UnRegisterOnCollisionEnterEvent(platform::Rigidbody* target, const CollisionCallback& callback);
    void RegisterOnCollisionStayEvent(platform::Rigidbody* target, const CollisionCallback& callback);
    void UnRegisterOnCollisionStayEvent(platform::Rigidbody* target, const CollisionCallback& callback);
    void RegisterOnCollisionExitEvent(platform::Rigidbody* target, const CollisionCallback& callback);
    void UnRegisterOnCollisionExitEvent(platform::Rigidbody* target, const CollisionCallback& callback);
    void RegisterOnTriggerEnterEvent(platform::Rigidbody* target, const TriggerCallback& callback);
    void UnRegisterOnTriggerEnterEvent(platform::Rigidbody* target, const TriggerCallback& callback);
    void RegisterOnTriggerStayEvent(platform::Rigidbody* target, const TriggerCallback& callback);
    void UnRegisterOnTriggerStayEvent(platform::Rigidbody* target, const TriggerCallback& callback);
    void RegisterOnTriggerExitEvent(platform::Rigidbody* target, const TriggerCallback& callback);
    void UnRegisterOnTriggerExitEvent(platform::Rigidbody* target, const TriggerCallback& callback);
    void RegisterOnAnimatorMoveEvent(platform::Animator* target, const AnimatorCallback& callback);
    void UnRegisterOnAnimatorMoveEvent(platform::Animator* target, const AnimatorCallback& callback);

    /// Takes a T from the ReferencePool, marked as pooled so that it goes back there.
    template <class T>
    static LightweightComponentPtrOf<T> CreateFromPool() {
        T* c = platform::ReferencePool::Acquire<T>();  // the pool keeps exactly Ts
        c->isCreatedFromReferencePool_ = true;
        return AdoptMade(c);
    }
    /// Owns a component that the caller has just made, with T's pass steps bound when the
    /// object is exactly a T (anything else keeps the virtual steps).
    template <class T>
    static LightweightComponentPtrOf<T> AdoptMade(T* made);

    /// Resets the base state when a pooled component goes back; overrides call the base.
    void Clear() override;

protected:
    LightweightComponent() = default;

private:
    friend class LightweightMonoBehaviour;
    LightweightMonoBehaviour* owner_ = nullptr;
};

static_assert(lightweight_detail::ComponentLayout<LightweightComponent, platform::IReference>::kChecked);

template <class T>
LightweightComponentPtrOf<T> LightweightComponent::AdoptMade(T* made) {
    if (made && typeid(*made) == typeid(T)) made->passSteps_ = &lightweight_detail::kPassStepsOf<T>;
    return LightweightComponentPtrOf<T>(made);
}

/// Makes a lightweight component owned the usual way (`new`).
template <class T, class... Args>
LightweightComponentPtrOf<T> MakeLightweightComponent(Args&&... args) {
    return LightweightComponent::AdoptMade(new T(std::forward<Args>(args)...));
}

}  // namespace hitch
