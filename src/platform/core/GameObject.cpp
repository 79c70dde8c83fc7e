#include "platform/core/GameObject.h"

#include "platform/core/Debug.h"
#include "platform/core/ObjectRuntime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/SmallList.h"

namespace hitch::platform {

GameObject::~GameObject() = default;

GameObject* GameObject::CreateWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent,
                                   Scene* scene) {
    if (parent && parent->IsDestroyed()) parent = nullptr;
    Scene* target =
        parent ? parent->GetGameObject()->GetScene() : (scene ? scene : SceneManager::GetActiveScene());
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->SetName(std::move(name));
    go->scene_ = target;
    target->objects_.push_back(std::move(owned));

    Transform* t = transform.get();
    t->gameObject_ = go;
    t->awoken_ = true;
    t->typeId_ = ComponentType::IdOf(typeid(*t));
    go->transform_ = t;
    go->components_.reserve(4);  // the transform and a few components, without regrowing
    go->components_.push_back(std::move(transform));
    go->activeInHierarchy_ = parent ? parent->GetGameObject()->ActiveInHierarchy() : true;
    t->objectActive_ = go->activeInHierarchy_;
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
        t->MarkDirty(false);
    }
    return go;
}

GameObject* GameObject::Find(std::string_view name) {
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
        for (auto& go : SceneManager::GetSceneAt(i)->objects_)
            if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->Name() == name) return go.get();
    return nullptr;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
        for (auto& go : SceneManager::GetSceneAt(i)->objects_)
            if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->tag_ == tag) out.push_back(go.get());
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("Layer " + std::to_string(layer) + " is outside 0-31 ('" + Name() + "')");
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (IsDestroyed() || activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_->Parent();
    UpdateActiveInHierarchy(parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) c->objectActive_ = now;
    if (now)
        ActivateComponents();
    else
        DeactivateComponents();
    // Children may be re-parented by callbacks; walk a snapshot, on the stack: lists show and
    // hide rows with children every frame they scroll.
    SmallList<Transform*, 16> children;
    for (Transform* child : transform_->Children()) children.push_back(child);
    for (size_t i = 0; i < children.size(); ++i) {
        Transform* child = children[i];
        if (child->Parent() != transform_ || child->IsDestroyed()) continue;
        child->GetGameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

void GameObject::ActivateComponents() {
    auto& rt = ObjectRuntime::Get();
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroyed()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            ObjectRuntime::GuardCall(c, "Awake", &Component::Awake);
            if (!activeInHierarchy_ || c->IsDestroyed()) continue;  // Awake deactivated or destroyed it
        }
        if (c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            rt.OnComponentEnabled(c);
            ObjectRuntime::GuardCall(c, "OnEnable", &Component::OnEnable);
        }
    }
}

void GameObject::DeactivateComponents() {
    auto& rt = ObjectRuntime::Get();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroyed() || !c->enabledCalled_) continue;
        c->enabledCalled_ = false;
        rt.OnComponentDisabled(c);
        ObjectRuntime::GuardCall(c, "OnDisable", &Component::OnDisable);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned passes) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->objectActive_ = activeInHierarchy_;
    c->passes_ = passes;
    c->typeId_ = ComponentType::IdOf(typeid(*c));
    components_.push_back(std::move(component));
    ++componentsVersion_;
    if (IsDestroyed()) {
        c->MarkDestroyed();
        return;
    }
    if (!activeInHierarchy_) return;  // Awake waits for the first activation
    c->awoken_ = true;
    ObjectRuntime::GuardCall(c, "Awake", &Component::Awake);
    if (c->IsDestroyed() || !activeInHierarchy_) return;
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        ObjectRuntime::Get().OnComponentEnabled(c);
        ObjectRuntime::GuardCall(c, "OnEnable", &Component::OnEnable);
    }
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component, unsigned passes) {
    Component* raw = component.get();
    Attach(std::move(component), passes);
    return raw;
}

namespace {
void MarkSubtreeDestroyed(GameObject* go, std::vector<GameObject*>& marked) {
    marked.push_back(go);
    for (Transform* child : go->GetTransform()->Children())
        if (!child->GetGameObject()->IsDestroyed()) MarkSubtreeDestroyed(child->GetGameObject(), marked);
}
}  // namespace

void GameObject::OnDestroyRequested() {
    // Nothing below calls out of the object model, so one list serves every call (never freed:
    // objects may still be destroyed while statics are torn down).
    static auto& subtree = *new std::vector<GameObject*>();
    subtree.clear();
    MarkSubtreeDestroyed(this, subtree);
    auto& rt = ObjectRuntime::Get();
    for (GameObject* go : subtree) {
        go->MarkDestroyed();
        ++go->componentsVersion_;
        for (auto& c : go->components_) {
            if (c->IsDestroyed()) continue;
            c->MarkDestroyed();
            rt.OnComponentDisabled(c.get());
        }
    }
    rt.QueueDestroyed(this);
}

}  // namespace hitch::platform
