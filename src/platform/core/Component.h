#pragma once
#include <type_traits>
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"

namespace hitch::platform {

class GameObject;
class Transform;

/// Which per-frame passes a component takes part in. Detected from the overrides by
/// GameObject::AddComponent, so a component pays only for the passes it implements.
enum ComponentPass : unsigned {
    kPassNone = 0,
    kPassUpdate = 1u << 0,
    kPassLateUpdate = 1u << 1,
    kPassFixedUpdate = 1u << 2,
};

/// A piece of behaviour attached to a game object. Script callbacks follow the engine's
/// order: Awake and OnEnable run inside creation / activation, Start before the first
/// Update, OnDisable before OnDestroy. Script callbacks are public overrides.
class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;
    template <class T>
    T* GetComponent() const;
    /// Whether this component is a T (or derives from it); an id compare, not a cast walk.
    template <class T>
    T* As() {
        return ComponentType::Cast<T>(this, typeId_);
    }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return enabled_ && !IsDestroyed() && objectActive_; }
    /// Whether this kind of component has an enabled switch (the Transform does not).
    virtual bool CanBeDisabled() const { return true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// For code bound to a scene object; game logic goes in lightweight components
    /// (docs/per-frame-code.md).
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}
    /// The object's transform (or an ancestor's) was moved, rotated or scaled by code.
    /// Only delivered when `wantsTransformChanged` is set (in the constructor: transforms read it
    /// again only when the object's components change).
    virtual void OnTransformChanged() {}

    template <class T>
    static constexpr unsigned DetectPasses() {
        unsigned passes = kPassNone;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) passes |= kPassUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            passes |= kPassLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            passes |= kPassFixedUpdate;
        return passes;
    }

protected:
    Component() = default;
    void OnDestroyRequested() override;
    bool wantsTransformChanged = false;

private:
    friend class GameObject;
    friend class Transform;
    friend class ObjectRuntime;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool pendingStart_ = false;
    bool objectActive_ = false;  // the object's ActiveInHierarchy, mirrored so that checks stay local
    unsigned passes_ = kPassNone;
    int passSlot_[3] = {-1, -1, -1};
    int focusSlot_ = -1;
    int typeId_ = -1;  // ComponentType id of the dynamic type, set when attached
};

}  // namespace hitch::platform
