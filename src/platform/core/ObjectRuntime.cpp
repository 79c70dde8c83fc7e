/*
 * Keeps the lists of components that take part in each frame pass, wait for Start or hear about
 * focus and quit, and releases destroyed objects. A disabled component leaves a null in its slot,
 * so callbacks may disable components while a list is being walked; the holes are squeezed out
 * afterwards. Component callbacks run through guards that log escaped exceptions. Destroyed
 * objects wait in a queue until ProcessDestroyed runs their last callbacks and frees them.
 */
#include "platform/core/ObjectRuntime.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/TypeName.h"

namespace hitch::platform {

ObjectRuntime& ObjectRuntime::Get() {
    static ObjectRuntime runtime;
    return runtime;
}

void ObjectRuntime::Guard(Component* c, const char* callback, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        std::string where = DemangledName(typeid(*c)) + "." + callback;
        if (c->GetGameObject()) where += " on '" + c->GetGameObject()->Name() + "'";
        Debug::LogException(e, where);
    } catch (...) {
        std::string where = DemangledName(typeid(*c)) + "." + callback;
        Debug::LogError("Unknown exception in " + where);
    }
}

// Takes a member pointer directly, so the calls of a pass need no std::function per component.
void ObjectRuntime::GuardCall(Component* c, const char* callback, void (Component::*method)()) {
    try {
        (c->*method)();
    } catch (const std::exception& e) {
        std::string where = DemangledName(typeid(*c)) + "." + callback;
        if (c->GetGameObject()) where += " on '" + c->GetGameObject()->Name() + "'";
        Debug::LogException(e, where);
    } catch (...) {
        Debug::LogError("Unknown exception in " + DemangledName(typeid(*c)) + "." + callback);
    }
}

void ObjectRuntime::OnComponentEnabled(Component* c) {
    // The order must match kUpdate, kLate, kFixed, because p indexes both this table and passes_.
    const unsigned bits[kPassCount] = {kPassUpdate, kPassLateUpdate, kPassFixedUpdate};
    for (int p = 0; p < kPassCount; ++p) {
        // A negative slot means not listed, so enabling twice adds no second entry.
        if ((c->passes_ & bits[p]) && c->passSlot_[p] < 0) {
            c->passSlot_[p] = static_cast<int>(passes_[p].size());
            passes_[p].push_back(c);
        }
    }
    if (c->focusSlot_ < 0) {
        c->focusSlot_ = static_cast<int>(enabled_.size());
        enabled_.push_back(c);
    }
    // The flag keeps a component that is disabled and enabled again before its Start from being
    // queued twice.
    if (!c->started_ && !c->pendingStart_) {
        c->pendingStart_ = true;
        pendingStart_.push_back(c);
    }
}

void ObjectRuntime::OnComponentDisabled(Component* c) {
    for (int p = 0; p < kPassCount; ++p) {
        if (c->passSlot_[p] >= 0) {
            // Nulling instead of erasing keeps the other components' stored slots valid and does
            // not shift entries under a running loop.
            passes_[p][static_cast<size_t>(c->passSlot_[p])] = nullptr;
            c->passSlot_[p] = -1;
            passDirty_[p] = true;
        }
    }
    if (c->focusSlot_ >= 0) {
        enabled_[static_cast<size_t>(c->focusSlot_)] = nullptr;
        c->focusSlot_ = -1;
        enabledDirty_ = true;
    }
    // A component that is only disabled keeps its place in the queue for a later enable. A
    // destroyed one must leave it, since its memory will be freed. No slot is stored for this
    // list, hence the search.
    if (c->pendingStart_ && c->IsDestroyed()) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
        c->pendingStart_ = false;
    }
}

void ObjectRuntime::RunStarts() {
    // Starts may enable further components; those start in this same call.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        // Read by index on each turn, since a Start that enables components can grow the vector
        // and move its storage.
        Component* c = pendingStart_[i];
        if (!c) continue;
        if (c->IsDestroyed() || !c->enabledCalled_) continue;  // waits for its next enable
        // All bookkeeping is done before the call: a Start that disables and enables its own
        // component then finds started_ set and is not queued again.
        c->pendingStart_ = false;
        pendingStart_[i] = nullptr;
        c->started_ = true;
        GuardCall(c, "Start", &Component::Start);
    }
    // Keep those still waiting (disabled before their Start).
    std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || !c->pendingStart_; });
}

void ObjectRuntime::RunPass(int pass, void (Component::*method)(), const char* name) {
    auto& list = passes_[pass];
    const size_t count = list.size();  // components enabled during the pass wait for the next frame
    // Counts nested runs of the same pass. Compacting inside an inner run would move entries under
    // the outer loop's index.
    ++iterating_[pass];
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // A listed component whose Start has not been reached is skipped, so its first Update does
        // not come before its Start.
        if (!c || !c->started_) continue;
        GuardCall(c, name, method);
    }
    --iterating_[pass];
    if (passDirty_[pass] && iterating_[pass] == 0) Compact(pass);
}

// Slides the live entries down in order and rewrites their slots: [A, null, B] becomes [A, B], and
// B's slot goes from 2 to 1. Stale slots would make a later disable null the wrong component.
void ObjectRuntime::Compact(int pass) {
    auto& list = passes_[pass];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[r]->passSlot_[pass] = static_cast<int>(w);
        list[w++] = list[r];
    }
    list.resize(w);
    passDirty_[pass] = false;
}

// Does for enabled_ what Compact does for a pass, with focusSlot_ as the stored index.
void ObjectRuntime::CompactFocus() {
    size_t w = 0;
    for (size_t r = 0; r < enabled_.size(); ++r) {
        if (!enabled_[r]) continue;
        enabled_[r]->focusSlot_ = static_cast<int>(w);
        enabled_[w++] = enabled_[r];
    }
    enabled_.resize(w);
    enabledDirty_ = false;
}

void ObjectRuntime::RunFixedUpdate() {
    RunPass(kFixed, &Component::FixedUpdate, "FixedUpdate");
}
void ObjectRuntime::RunUpdate() {
    RunPass(kUpdate, &Component::Update, "Update");
}
void ObjectRuntime::RunLateUpdate() {
    RunPass(kLate, &Component::LateUpdate, "LateUpdate");
}

void ObjectRuntime::DeliverFocus(bool focused) {
    // Components enabled by a callback land past this count and do not receive the current focus
    // change.
    const size_t count = enabled_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = enabled_[i];
        if (!c) continue;
        Guard(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    }
    if (enabledDirty_) CompactFocus();
}

void ObjectRuntime::DeliverQuit() {
    const size_t count = enabled_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = enabled_[i];
        if (c) GuardCall(c, "OnApplicationQuit", &Component::OnApplicationQuit);
    }
    if (enabledDirty_) CompactFocus();
}

int ObjectRuntime::EnabledComponentCount() const {
    // Disabled components leave nulls until the next compaction, so size() could be too high.
    return static_cast<int>(std::count_if(enabled_.begin(), enabled_.end(), [](Component* c) { return c; }));
}

void ObjectRuntime::QueueDestroyed(Object* object) {
    destroyQueue_.push_back(object);
}

namespace {

// Lists a parent before its children, so the final callbacks run from the top of the subtree down.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->GetTransform()->Children()) CollectSubtree(child->GetGameObject(), out);
}

// The flags come by reference so that clearing them changes the component itself. Each is cleared
// before its callback, so reaching the component again does not repeat the call. OnDisable comes
// before OnDestroy, and a component that never woke gets no OnDestroy.
void FinishComponent(Component* c, bool& enabledCalled, bool& awoken) {
    if (enabledCalled) {
        enabledCalled = false;
        ObjectRuntime::GuardCall(c, "OnDisable", &Component::OnDisable);
    }
    if (awoken) {
        awoken = false;  // OnDestroy runs once, however the object was reached
        ObjectRuntime::GuardCall(c, "OnDestroy", &Component::OnDestroy);
    }
}

}  // namespace

void ObjectRuntime::ProcessDestroyed() {
    // OnDestroy may destroy more; keep going until the queue is empty. The subtree list is
    // one for the whole call: a level's teardown releases hundreds of objects here.
    std::vector<GameObject*> subtree;
    while (!destroyQueue_.empty()) {
        // Swapping leaves destroyQueue_ empty for objects destroyed by the callbacks below;
        // pushing into the vector being walked could invalidate the loop's iterators.
        std::vector<Object*> batch;
        batch.swap(destroyQueue_);
        for (Object* object : batch) {
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                if (go->scene_ == nullptr) continue;  // already released with an ancestor
                subtree.clear();
                CollectSubtree(go, subtree);
                for (GameObject* g : subtree)
                    for (auto& c : g->components_) FinishComponent(c.get(), c->enabledCalled_, c->awoken_);
                // Detached only after the callbacks, which can therefore still reach the parent.
                go->GetTransform()->DetachFromParent();
                SceneRegistry::ReleaseSubtree(subtree, graveyard_);
            } else if (auto* c = dynamic_cast<Component*>(object)) {
                FinishComponent(c, c->enabledCalled_, c->awoken_);
                GameObject* owner = c->gameObject_;
                if (owner && !owner->IsDestroyed()) {
                    auto& list = owner->components_;
                    for (auto it = list.begin(); it != list.end(); ++it) {
                        if (it->get() != c) continue;
                        graveyard_.push_back(std::move(*it));
                        list.erase(it);
                        break;
                    }
                }
                // A component of a destroyed object is released with its object.
            }
        }
    }
    // Released objects stay allocated until the whole queue is done, so a later entry of
    // the same batch never reads freed memory.
    graveyard_.clear();
    // A pass that is still being walked stays dirty, and its outermost RunPass compacts it at the
    // end.
    for (int p = 0; p < kPassCount; ++p)
        if (passDirty_[p] && iterating_[p] == 0) Compact(p);
    if (enabledDirty_) CompactFocus();
    SceneRegistry::ReleaseClosedScenes();
}

void ObjectRuntime::DestroyEverything() {
    for (int i = SceneManager::SceneCount() - 1; i >= 0; --i) {
        Scene* s = SceneManager::GetSceneAt(i);
        std::vector<GameObject*> roots;
        s->GetRootGameObjects(roots);
        for (GameObject* go : roots) Object::Destroy(go);
    }
    ProcessDestroyed();
    SceneRegistry::ResetToStartScene();
    // These lists hold raw pointers without ownership, so whatever the teardown left in them is
    // dropped before new objects are made.
    pendingStart_.clear();
    for (auto& list : passes_) list.clear();
    enabled_.clear();
}

}  // namespace hitch::platform
