/*
 * Creates game objects, finds them by name or tag, attaches components, and carries activation and
 * destruction down the transform tree. A scene owns its objects and an object owns its components,
 * the transform being the first. Renaming, a change of active state and destruction move the
 * lookup epoch, which outdates the results cached by Find. Component callbacks may re-enter this
 * code, so flags are set before a callback runs and loops test the state again as they go.
 */
#include "platform/core/GameObject.h"

#include <atomic>

#include "platform/core/Debug.h"
#include "platform/core/ObjectRuntime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/SmallList.h"

namespace hitch::platform {

namespace {
// Moves when a component list or a layer changes. Relaxed order is enough for a bare counter, but
// it publishes no other data between threads.
std::atomic<uint64_t> contentsEpoch{0};
// Starts at 1 while cache slots start at 0, so a slot that was never filled cannot pass for a
// current one.
std::atomic<uint64_t> lookupEpoch{1};

// Recent lookups by name, each good while the lookup epoch it was made in holds.
struct Lookup {
    std::string name;
    GameObject* found = nullptr;
    uint64_t epoch = 0;
};
constexpr size_t kLookups = 16;
// One cache per thread, so its slots need no lock; the shared epoch outdates them all at once.
thread_local Lookup lookups[kLookups];
thread_local size_t nextLookup = 0;
}  // namespace

uint64_t GameObject::LookupEpoch() {
    return lookupEpoch.load(std::memory_order_relaxed);
}

// Must follow any change that could alter what Find returns. Cached pointers are not checked
// again, so a missed call could hand out a stale object.
void GameObject::LookupsChanged() {
    lookupEpoch.fetch_add(1, std::memory_order_relaxed);
}

void GameObject::SetName(std::string name) {
    Object::SetName(std::move(name));
    LookupsChanged();
}

GameObject::~GameObject() = default;

uint64_t GameObject::ContentsEpoch() {
    return contentsEpoch.load(std::memory_order_relaxed);
}

void GameObject::ComponentsChanged() {
    ++componentsVersion_;
    contentsEpoch.fetch_add(1, std::memory_order_relaxed);
}

GameObject* GameObject::CreateWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent,
                                   Scene* scene) {
    // A destroyed parent is ignored, and the new object becomes a root.
    if (parent && parent->IsDestroyed()) parent = nullptr;
    // The parent's scene wins over the `scene` argument, so a child starts in the same scene as
    // its parent.
    Scene* target =
        parent ? parent->GetGameObject()->GetScene() : (scene ? scene : SceneManager::GetActiveScene());
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->SetName(std::move(name));  // a new object: lookups may find it
    go->scene_ = target;
    target->objects_.push_back(std::move(owned));

    Transform* t = transform.get();
    t->gameObject_ = go;
    // Marked as awoken from the start, so later activation never calls Awake on the transform.
    t->awoken_ = true;
    t->typeId_ = ComponentType::IdOf(typeid(*t));
    go->transform_ = t;
    go->components_.reserve(4);  // the transform and a few components, without regrowing
    go->components_.push_back(std::move(transform));
    // Set directly and not through UpdateActiveInHierarchy, so creation runs no callbacks.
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
    const uint64_t epoch = LookupEpoch();
    Lookup* same = nullptr;  // the slot this name had: taking it again allocates nothing
    for (Lookup& l : lookups)
        if (l.name == name) {
            // Misses are cached too: this may return null without searching the scenes again.
            if (l.epoch == epoch) return l.found;
            same = &l;
        }
    GameObject* found = nullptr;
    for (int i = 0; i < SceneManager::SceneCount() && !found; ++i)
        for (auto& go : SceneManager::GetSceneAt(i)->objects_)
            if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->Name() == name) {
                found = go.get();
                break;
            }
    Lookup& slot = same ? *same : lookups[nextLookup];
    if (!same) {
        // Slots are reused in turn: after slot 15 comes slot 0, so a seventeenth distinct name
        // replaces the oldest entry.
        nextLookup = (nextLookup + 1) % kLookups;
        slot.name.assign(name);
    }
    slot.found = found;
    slot.epoch = epoch;
    return found;
}

// Adds to `out` without clearing it, and searches every scene on each call, since tags are not
// cached.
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
    // Setting the same layer again leaves the epoch alone.
    if (layer_ == layer) return;
    layer_ = layer;
    contentsEpoch.fetch_add(1, std::memory_order_relaxed);
}

void GameObject::SetActive(bool active) {
    if (IsDestroyed() || activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_->Parent();
    // Under an inactive parent only activeSelf_ changes: false && true is still false, so no
    // callback runs until the parent becomes active.
    UpdateActiveInHierarchy(parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Stops the walk here: with this object's state unchanged, its children's states do not change
    // either.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    LookupsChanged();
    // All components get the new state before the first callback, so a callback never sees a mix
    // among its siblings.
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
        // An earlier callback may have moved or destroyed this child; a moved one no longer takes
        // its state from this object.
        if (child->Parent() != transform_ || child->IsDestroyed()) continue;
        // Passes the current state, not `now`, because a callback may have switched this object
        // again.
        child->GetGameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

void GameObject::ActivateComponents() {
    auto& rt = ObjectRuntime::Get();
    // Goes by index because Awake or OnEnable may add components and regrow the list. The loop
    // ends as soon as a callback deactivates the object.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroyed()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            ObjectRuntime::GuardCall(c, "Awake", &Component::Awake);
            if (!activeInHierarchy_ || c->IsDestroyed()) continue;  // Awake deactivated or destroyed it
        }
        if (c->enabled_ && !c->enabledCalled_) {
            // Set before the callback, so a nested activation does not enable the component twice.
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
        // Only components that were enabled get OnDisable, which keeps the calls paired.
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
    ComponentsChanged();
    // A component added to a destroyed object is still owned by it, but is marked destroyed at
    // once and never wakes.
    if (IsDestroyed()) {
        c->MarkDestroyed();
        return;
    }
    if (!activeInHierarchy_) return;  // Awake waits for the first activation
    c->awoken_ = true;
    ObjectRuntime::GuardCall(c, "Awake", &Component::Awake);
    // Awake may have destroyed the component or deactivated the object. In the second case
    // OnEnable waits for ActivateComponents.
    if (c->IsDestroyed() || !activeInHierarchy_) return;
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        ObjectRuntime::Get().OnComponentEnabled(c);
        ObjectRuntime::GuardCall(c, "OnEnable", &Component::OnEnable);
    }
}

// The pointer stays owned by this object, and may already be marked destroyed if Awake asked for
// that.
Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component, unsigned passes) {
    Component* raw = component.get();
    Attach(std::move(component), passes);
    return raw;
}

namespace {
// Only collects, parents before children; the caller sets the flags. A child already destroyed is
// skipped with everything below it.
void MarkSubtreeDestroyed(GameObject* go, std::vector<GameObject*>& marked) {
    marked.push_back(go);
    for (Transform* child : go->GetTransform()->Children())
        if (!child->GetGameObject()->IsDestroyed()) MarkSubtreeDestroyed(child->GetGameObject(), marked);
}
}  // namespace

void GameObject::OnDestroyRequested() {
    LookupsChanged();
    // Nothing below calls out of the object model, so one list serves every call (never freed:
    // objects may still be destroyed while statics are torn down).
    static auto& subtree = *new std::vector<GameObject*>();
    subtree.clear();
    MarkSubtreeDestroyed(this, subtree);
    auto& rt = ObjectRuntime::Get();
    for (GameObject* go : subtree) {
        go->MarkDestroyed();
        go->ComponentsChanged();
        for (auto& c : go->components_) {
            // Skips components destroyed earlier, so this pass does not report them to the runtime
            // again.
            if (c->IsDestroyed()) continue;
            c->MarkDestroyed();
            rt.OnComponentDisabled(c.get());
        }
    }
    // Only the top object is queued; those below it are marked but not queued here.
    rt.QueueDestroyed(this);
}

}  // namespace hitch::platform
