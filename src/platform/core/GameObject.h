#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace hitch::platform {

class Scene;

/// A node of a scene: a transform, components, an active flag, a layer (0-31) and a tag.
/// Owned by its scene; created with GameObject::Create and removed with Object::Destroy.
class GameObject final : public Object {
public:
    ~GameObject() override;

    /// Creates an object at the root of `scene` (the active scene when null), or under
    /// `parent` (in the parent's scene). `TransformT` lets UI objects carry a RectTransform.
    template <class TransformT = Transform>
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr,
                              Scene* scene = nullptr) {
        return CreateWith(std::make_unique<TransformT>(), std::move(name), parent, scene);
    }
    static GameObject* CreateWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent,
                                  Scene* scene);
    /// First active object with this name in any open scene, or null. Repeated lookups of a
    /// name cost a compare until an object is made, renamed, activated, deactivated, destroyed
    /// or moved to another scene.
    static GameObject* Find(std::string_view name);
    /// Changes whenever the answer of a lookup by name may change (see Find).
    static uint64_t LookupEpoch();
    /// Every active object with this tag in any open scene.
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

    Transform* GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    void SetName(std::string name) override;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), Component::DetectPasses<T>());
        return raw;
    }
    /// Adds an already constructed component (the registry's factories use this).
    Component* AddComponentInstance(std::unique_ptr<Component> component, unsigned passes);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = c->template As<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = c->template As<T>()) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    /// Changes whenever a component is added or destroyed: cached component references
    /// compare it to know they still hold.
    uint32_t ComponentsVersion() const { return componentsVersion_; }
    /// Changes whenever any object gains or loses a component or changes its layer: caches of
    /// many objects' components compare one number instead of visiting every object.
    static uint64_t ContentsEpoch();

protected:
    void OnDestroyRequested() override;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class ObjectRuntime;
    friend class SceneRegistry;
    GameObject() = default;

    void Attach(std::unique_ptr<Component> component, unsigned passes);
    void UpdateActiveInHierarchy(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();
    void ComponentsChanged();
    static void LookupsChanged();

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int layer_ = 0;
    std::string tag_ = "Untagged";
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children()) {
        GameObject* go = child->GetGameObject();
        if (go->IsDestroyed()) continue;
        if (T* t = go->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_) GetComponents<T>(out);
    for (Transform* child : transform_->Children()) {
        GameObject* go = child->GetGameObject();
        if (!go->IsDestroyed()) go->GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->Parent()) {
        GameObject* go = t->GetGameObject();
        if (go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace hitch::platform
