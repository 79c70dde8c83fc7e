#pragma once

#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/framework/EventPool.h"
#include "runtime/ComponentLinkList.h"
#include "runtime/LightweightComponent.h"
#include "runtime/detail/LightweightLayout.h"

namespace hitch {

class LightweightMonoManager;

/// Script component that owns lightweight components and runs their three passes when the
/// LightweightMonoManager calls it. Components run in ascending priority, ties in attach
/// order. Removal is deferred: a removed component is unavailable at once and unlinked when
/// a loop next reaches its node, so components may add and remove components (themselves
/// included) during a pass. The behaviour joins the manager's pass lists only while some
/// component needs the pass (or a Force…Enable says so), recomputed when its set changed.
///
/// Also carries the behaviour's inner events: delivered at once to the handlers in
/// subscription order (no handler is fine; the same handler twice on one event is not).
class alignas(64) LightweightMonoBehaviour : public platform::Component {
public:
    LightweightMonoBehaviour();
    ~LightweightMonoBehaviour() override;

    virtual bool ForceUpdateEnable() const { return false; }
    virtual bool ForceLateUpdateEnable() const { return false; }
    virtual bool ForceFixedUpdateEnable() const { return false; }
    /// The creation hook; overrides call the base first.
    void Awake() override;
    /// Detaches every component and leaves the manager's lists; overrides call the base.
    void OnDestroy() override;
    virtual void OnLightweightUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnLightweightLateUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnLightweightFixedUpdate(float elapseSeconds, float realElapseSeconds);
    /// Attaches the component and returns it. A component whose id is already registered,
    /// or that refuses this owner, is not attached: the error propagates and the component
    /// is freed, leaving the registered one untouched.
    virtual LightweightComponent* AddComponent(LightweightComponentPtr component);
    template <class T>
    T* AddComponent(LightweightComponentPtrOf<T> component) {
        return static_cast<T*>(AddComponent(LightweightComponentPtr(component.release())));
    }

    void RemoveComponent(int componentId);
    void RemoveComponent(LightweightComponent* component);
    void RemoveAllComponents();
    void RemoveAllComponentsExcept(const std::unordered_set<int>& exceptComponentIds);
    LightweightComponent* GetComponent(int componentId) const;
    template <class T>
    T* GetComponent(int componentId) const {
        LightweightComponent* c = GetComponent(componentId);
        // Nearly every lookup finds exactly a T: one type compare instead of a dynamic_cast
        // walk, which the vehicle passes would pay several times a step.
        if (c && typeid(*c) == typeid(T)) return static_cast<T*>(c);
        return dynamic_cast<T*>(c);
    }
    bool ContainComponent(int componentId) const { return GetComponent(componentId) != nullptr; }
    /// The available components in run order (ascending priority, ties in attach order).
    void GetComponentsInRunOrder(std::vector<LightweightComponent*>& out) const {
        out.clear();
        for (int n = runningComponentLinkList_.Head(); n != ComponentLinkList::kNone;
             n = runningComponentLinkList_.Next(n))
            if (LightweightComponent* c = runningComponentLinkList_.At(n); c && c->Available())
                out.push_back(c);
    }
    void PauseComponent(int componentUniqueId);
    void PauseComponent(LightweightComponent* component);
    void ResumeComponent(int componentUniqueId);
    void ResumeComponent(LightweightComponent* component);

    void SubscribeComponentsInnerEvent(int eventId, const platform::EventPool::Handler& handler);
    void UnSubscribeComponentsInnerEvent(int eventId, const platform::EventPool::Handler& handler);
    void FireComponentsInnerEvent(void* sender, platform::EventArgs* e);

    bool ComponentContentInit() const { return componentContentInit_; }
    platform::Transform* CachedTransform() const { return cachedTransform_; }
    const std::string& BehaviourName() const;
    bool UpdateEnabled() const { return componentsUpdateEnabled_ || ForceUpdateEnable(); }
    bool LateUpdateEnabled() const { return componentsLateUpdateEnabled_ || ForceLateUpdateEnable(); }
    bool FixedUpdateEnabled() const { return componentsFixedUpdateEnabled_ || ForceFixedUpdateEnable(); }
    bool ComponentListIsDirty() const { return componentListIsDirty_; }
    /// Recomputes which passes the components need and joins the manager's lists.
    void RefreshComponentsStatus();
    /// Linked nodes, including detached components not yet unlinked.
    int LinkedComponentCount() const { return runningComponentLinkList_.Count(); }

private:
    friend class LightweightMonoManager;
    template <class, class>
    friend struct lightweight_detail::BehaviourLayout;

    void LoopStart();
    /// The next available component of the running loop; unlinks removed ones on the way.
    LightweightComponent* LoopNext() {
        while (loopingComponentNode_ != ComponentLinkList::kNone) {
            const int node = loopingComponentNode_;
            loopingComponentNode_ = runningComponentLinkList_.Next(node);
            LightweightComponent* c = runningComponentLinkList_.At(node);
            if (c->Available()) return c;
            Unlink(node);
        }
        return nullptr;
    }
    void Unlink(int node);
    void LoopEnd();
    // A pass list walk asks for each behaviour's data a few stops ahead: behaviours, their
    // packed orders and their components live apart in memory, and a walk over thousands of
    // them would otherwise wait on each in turn.
    void PrefetchOwnData() const;
    void PrefetchComponents() const {
        runningComponentLinkList_.PrefetchComponents(lightweight_detail::kPrefetchedComponents);
    }
    void MarkDirty();
    template <class Fn>
    void RunPass(Fn&& call, const char* passName);

    // What the passes read comes first, right after the component base, so that a walk touches
    // few cache lines per behaviour (the class is line-aligned for the same reason); see
    // lightweight_detail::BehaviourLayout.
    // Membership in the manager's three pass lists (update, late, fixed) is linked through the
    // behaviours themselves, so that a walk touches no separate nodes; the forward links, which
    // a walk follows, sit with the rest of what it reads.
    int loopingComponentNode_ = ComponentLinkList::kNone;
    bool componentContentInit_ = false;
    bool componentListIsDirty_ = false;
    bool componentsUpdateEnabled_ = false;
    bool componentsLateUpdateEnabled_ = false;
    bool componentsFixedUpdateEnabled_ = false;
    bool looping_ = false;
    bool haveComponentBeenRemovedInLoop_ = false;
    bool isInDirtySet_ = false;
    bool isInPassSequence_[3] = {};
    LightweightMonoBehaviour* passNext_[3] = {};
    ComponentLinkList runningComponentLinkList_;  // its packed order first
    LightweightMonoBehaviour* passPrev_[3] = {};
    platform::Transform* cachedTransform_ = nullptr;
    std::unordered_map<int, LightweightComponent*> componentDic_;
    platform::EventPool componentEventPool_;
};

static_assert(lightweight_detail::BehaviourLayout<LightweightMonoBehaviour, ComponentLinkList>::kChecked);

template <class T>
T* LightweightComponent::GetOwnerComponent(int componentId) const {
    LightweightMonoBehaviour* owner = Owner();
    return owner ? owner->GetComponent<T>(componentId) : nullptr;
}

}  // namespace hitch
