/*
 * Keeps a behaviour's components in a priority-ordered list that owns them, plus a map from id to
 * component for lookups. Adding links a component at once; removing only marks it unavailable and
 * drops its id, and the node is freed when a later loop reaches it. Both mark the behaviour dirty
 * and queue it with the manager, and RefreshComponentsStatus then works out which passes are
 * needed and joins those lists. RunPass drives all three passes over the list and copes with
 * changes made by the callbacks.
 */
#include "runtime/LightweightMonoBehaviour.h"

#include <stdexcept>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeName.h"
#include "runtime/LightweightMonoManager.h"

namespace hitch {

using namespace platform;

namespace {

// Takes the class name from the live object, so the component must not have been freed yet;
// callers log before erasing its node.
void LogComponentError(const std::exception& e, LightweightComponent* c, const char* pass,
                       const std::string& owner) {
    Debug::LogException(e, DemangledName(typeid(*c)) + "." + pass + " on '" + owner + "'");
}

}  // namespace

LightweightMonoBehaviour::LightweightMonoBehaviour()
    : componentEventPool_(kEventPoolAllowNoHandler | kEventPoolAllowMultiHandler) {}

LightweightMonoBehaviour::~LightweightMonoBehaviour() = default;

// The static empty string lets a reference be returned even when there is no game object.
const std::string& LightweightMonoBehaviour::BehaviourName() const {
    static const std::string none;
    return GetGameObject() ? GetGameObject()->Name() : none;
}

void LightweightMonoBehaviour::Awake() {
    cachedTransform_ = GetTransform();
    LightweightMonoManager* manager = LightweightMonoManager::Current();
    if (!manager) {
        // Without a forced pass a missing manager is tolerated here, since AddComponent checks for
        // it again.
        if (ForceUpdateEnable() || ForceLateUpdateEnable() || ForceFixedUpdateEnable())
            throw std::logic_error(
                "A lightweight behaviour with a forced pass was created before the LightweightMonoManager");
        return;
    }
    // Forced passes are joined at once, before any component exists; the base pass methods return
    // early until the first AddComponent.
    if (ForceUpdateEnable()) manager->AddUpdateBehaviour(this);
    if (ForceLateUpdateEnable()) manager->AddLateUpdateBehaviour(this);
    if (ForceFixedUpdateEnable()) manager->AddFixedUpdateBehaviour(this);
}

void LightweightMonoBehaviour::OnDestroy() {
    // Detach first, so systems clear their Current and nothing runs on a dead behaviour.
    RemoveAllComponents();
    // Must follow the removal above, which marks the behaviour dirty and so hands it to the
    // manager again.
    if (LightweightMonoManager* manager = LightweightMonoManager::Current()) manager->RemoveBehaviour(this);
    // Comes last because the detach hooks run above may still use the inner events.
    componentEventPool_.Shutdown();
}

LightweightComponent* LightweightMonoBehaviour::AddComponent(LightweightComponentPtr component) {
    if (!component) throw std::invalid_argument("component is null");
    LightweightMonoManager* manager = LightweightMonoManager::Current();
    if (!manager)
        throw std::logic_error(
            "A lightweight component was attached before the LightweightMonoManager exists");
    if (!componentContentInit_) componentContentInit_ = true;
    // Read now, because the pointer is moved into the list further down. The id of a detached
    // component has already left the map, so a replacement can be added while the old node is
    // still linked.
    const int id = component->ID();
    // Refuse a duplicate before anything links it.
    if (componentDic_.count(id))
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    std::to_string(id));

    LightweightComponent* raw = component.get();
    const int priority = raw->Priority();
    // Stops at the first node with a higher priority, which puts equal priorities in attach order.
    // With 0, 10, 10, 20 in the list, a new 10 goes in before the 20; if nothing is higher, the
    // walk ends at kNone and the component goes last.
    int at = runningComponentLinkList_.Head();
    while (at != ComponentLinkList::kNone && runningComponentLinkList_.At(at)->Priority() <= priority)
        at = runningComponentLinkList_.Next(at);
    const int node = runningComponentLinkList_.InsertBefore(at, std::move(component));
    componentDic_.emplace(id, raw);
    // The component is already linked and in the map, so its attach hook can work with the owner,
    // and once the base hook has run it can be looked up by id.
    try {
        raw->SetOwner(this);
        raw->OnComponentAttach();
    } catch (...) {
        // Undo the link: the component never becomes available and is freed once, here.
        raw->available_ = false;
        componentDic_.erase(id);
        // An override of SetOwner may throw here too; that second error is dropped so that the
        // node is still erased and the first error is the one rethrown.
        try {
            raw->SetOwner(nullptr);
        } catch (...) {
        }
        runningComponentLinkList_.Erase(node);
        throw;
    }
    MarkDirty();
    return raw;
}

void LightweightMonoBehaviour::MarkDirty() {
    componentListIsDirty_ = true;
    if (LightweightMonoManager* manager = LightweightMonoManager::Current())
        manager->AddComponentListDirtyBehaviour(this);
}

// Detaches the component but leaves its node linked, so a pointer to it stays usable for the rest
// of the callback that removed it.
void LightweightMonoBehaviour::RemoveComponent(int componentId) {
    if (!componentContentInit_) return;
    auto it = componentDic_.find(componentId);
    if (it != componentDic_.end()) {
        LightweightComponent* c = it->second;
        // The id leaves the map even if the detach hook throws.
        struct Erase {
            std::unordered_map<int, LightweightComponent*>& map;
            int id;
            LightweightComponent* c;
            // Also clears available_ for an override that did not call the base hook.
            ~Erase() {
                c->available_ = false;
                map.erase(id);
            }
        } erase{componentDic_, componentId, c};
        c->OnComponentDetach();
    }
    MarkDirty();
}

void LightweightMonoBehaviour::RemoveComponent(LightweightComponent* component) {
    if (component) RemoveComponent(component->ID());
}

void LightweightMonoBehaviour::RemoveAllComponents() {
    RemoveAllComponentsExcept({});
}

void LightweightMonoBehaviour::RemoveAllComponentsExcept(const std::unordered_set<int>& exceptComponentIds) {
    if (!componentContentInit_) return;
    // A detach hook may detach others; the ids are collected first, in list order.
    std::vector<int> ids;
    for (int n = runningComponentLinkList_.Head(); n != ComponentLinkList::kNone;
         n = runningComponentLinkList_.Next(n)) {
        LightweightComponent* c = runningComponentLinkList_.At(n);
        if (c->Available() && !exceptComponentIds.count(c->ID())) ids.push_back(c->ID());
    }
    for (int id : ids) {
        // Looked up again because the detach hook of an earlier id may have removed this one
        // already.
        LightweightComponent* c = GetComponent(id);
        if (!c) continue;
        // One failing hook must not keep the remaining components attached. The component can
        // still be named in the log because its node is still linked.
        try {
            RemoveComponent(id);
        } catch (const std::exception& e) {
            LogComponentError(e, c, "OnComponentDetach", BehaviourName());
        }
    }
}

LightweightComponent* LightweightMonoBehaviour::GetComponent(int componentId) const {
    if (!componentContentInit_) return nullptr;
    auto it = componentDic_.find(componentId);
    // While a detach hook runs, the id is still in the map although the component may already be
    // unavailable; such a component counts as absent.
    if (it == componentDic_.end() || !it->second->Available()) return nullptr;
    return it->second;
}

void LightweightMonoBehaviour::PauseComponent(int componentUniqueId) {
    PauseComponent(GetComponent(componentUniqueId));
}

void LightweightMonoBehaviour::PauseComponent(LightweightComponent* component) {
    if (component) component->PauseSelf();
}

void LightweightMonoBehaviour::ResumeComponent(int componentUniqueId) {
    ResumeComponent(GetComponent(componentUniqueId));
}

void LightweightMonoBehaviour::ResumeComponent(LightweightComponent* component) {
    if (component) component->ResumeSelf();
}

// RemoveComponent does not touch these subscriptions, so a component has to unsubscribe its own
// handlers when it is detached.
void LightweightMonoBehaviour::SubscribeComponentsInnerEvent(int eventId, const EventPool::Handler& handler) {
    componentEventPool_.Subscribe(eventId, handler);
}

void LightweightMonoBehaviour::UnSubscribeComponentsInnerEvent(int eventId,
                                                               const EventPool::Handler& handler) {
    componentEventPool_.Unsubscribe(eventId, handler);
}

void LightweightMonoBehaviour::FireComponentsInnerEvent(void* sender, EventArgs* e) {
    componentEventPool_.FireNow(sender, e);
}

// loopingComponentNode_ names the next node to handle, not the current one.
void LightweightMonoBehaviour::LoopStart() {
    loopingComponentNode_ = runningComponentLinkList_.Head();
    looping_ = true;
    haveComponentBeenRemovedInLoop_ = false;
}

// The caller must move loopingComponentNode_ past this node first, as its links are gone
// afterwards. The node is erased even if SetOwner throws.
void LightweightMonoBehaviour::Unlink(int node) {
    LightweightComponent* c = runningComponentLinkList_.At(node);
    try {
        c->SetOwner(nullptr);
    } catch (const std::exception& e) {
        LogComponentError(e, c, "SetOwner", BehaviourName());
    }
    runningComponentLinkList_.Erase(node);  // frees it, or returns it to the pool
    haveComponentBeenRemovedInLoop_ = true;
}

void LightweightMonoBehaviour::PrefetchOwnData() const {
    runningComponentLinkList_.PrefetchOrder();
}

void LightweightMonoBehaviour::LoopEnd() {
    loopingComponentNode_ = ComponentLinkList::kNone;
    looping_ = false;
}

template <class Fn>
void LightweightMonoBehaviour::RunPass(Fn&& call, const char* passName) {
    auto run = [&](LightweightComponent* c) {
        // A std::exception costs only this component its turn; the pass goes on with the next one.
        try {
            call(c);
        } catch (const std::exception& e) {
            LogComponentError(e, c, passName, BehaviourName());
        }
    };
    // A pass never runs inside another on the same behaviour; should one, it keeps to the links
    // and leaves the packed order that the outer one is reading alone.
    const bool nested = looping_;
    LoopStart();
    // While nothing links or unlinks a node, the pass reads the packed order. After a change the
    // linked walk below goes on from the node after the last one handled, exactly where it would
    // have been.
    ComponentLinkList& list = runningComponentLinkList_;
    const uint32_t version = list.Version();
    if (!nested) {
        const ComponentLinkList::PackedOrder order = list.Order();
        for (size_t i = 0; i < order.count; ++i) {
            LightweightComponent* c = order.components[i];
            // For A, B, C with B removed, A runs from the packed order, B is unlinked here, and
            // the linked walk below resumes at C.
            if (!c->Available()) {
                loopingComponentNode_ = order.links[i].next;
                Unlink(order.links[i].node);
                break;  // the links changed
            }
            run(c);
            // The next node was fixed before the callback ran. With priorities 0, 10 and 20, if
            // the first component adds one of priority 5, that one waits for the next pass, while
            // an added 15 still runs in this one.
            if (list.Version() != version) {
                loopingComponentNode_ = order.links[i].next;
                break;
            }
        }
    }
    // The linked walk, once the links changed: a component may add or remove components
    // (itself included) during its callback; node indices stay valid while nodes come and go.
    if (nested || list.Version() != version)
        while (LightweightComponent* c = LoopNext()) run(c);
    LoopEnd();
    // An unlinked node changes the set, so the next RefreshComponentsStatus must not return early.
    componentListIsDirty_ |= haveComponentBeenRemovedInLoop_;
}

void LightweightMonoBehaviour::OnLightweightUpdate(float elapseSeconds, float realElapseSeconds) {
    if (!componentContentInit_) return;
    RunPass(
        [=](LightweightComponent* c) {
            // A paused component is skipped here but keeps its place in the list. passSteps_ holds
            // either the steps bound to the exact class or the virtual ones.
            if (!c->isPause) c->passSteps_->update(c, elapseSeconds, realElapseSeconds);
        },
        "OnUpdate");
    // Runs after the loop has ended, so changes made by the callbacks are taken in at once. The
    // late and fixed passes do not do this; what they change stays flagged until the next refresh.
    RefreshComponentsStatus();
}

void LightweightMonoBehaviour::OnLightweightLateUpdate(float elapseSeconds, float realElapseSeconds) {
    if (!componentContentInit_) return;
    RunPass(
        [=](LightweightComponent* c) {
            if (!c->isPause) c->passSteps_->lateUpdate(c, elapseSeconds, realElapseSeconds);
        },
        "OnLateUpdate");
}

void LightweightMonoBehaviour::OnLightweightFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    if (!componentContentInit_) return;
    RunPass(
        [=](LightweightComponent* c) {
            if (!c->isPause) c->passSteps_->fixedUpdate(c, elapseSeconds, realElapseSeconds);
        },
        "OnFixedUpdate");
}

void LightweightMonoBehaviour::RefreshComponentsStatus() {
    // Needs are sampled only after the set has changed. If NeedUpdate() turns true later on its
    // own, the behaviour does not join the update list until something marks it dirty.
    if (!componentListIsDirty_) return;
    bool update = false, late = false, fixed = false;
    for (int n = runningComponentLinkList_.Head(); n != ComponentLinkList::kNone;
         n = runningComponentLinkList_.Next(n)) {
        LightweightComponent* c = runningComponentLinkList_.At(n);
        if (!c->Available()) continue;
        if (!update) update = c->NeedUpdate();
        if (!late) late = c->NeedLateUpdate();
        if (!fixed) fixed = c->NeedFixedUpdate();
        if (update && late && fixed) break;
    }
    componentsUpdateEnabled_ = update;
    componentsLateUpdateEnabled_ = late;
    componentsFixedUpdateEnabled_ = fixed;
    const bool forceUpdate = ForceUpdateEnable(), forceLate = ForceLateUpdateEnable(),
               forceFixed = ForceFixedUpdateEnable();
    // looping_ is tested because a loop started here would overwrite the position of the pass that
    // is running.
    if (!update && !late && !fixed && !forceUpdate && !forceLate && !forceFixed && !looping_) {
        // No pass will visit the list: unlink the removed components here.
        LoopStart();
        // The body is empty because LoopNext() does the unlinking; available components are just
        // stepped over.
        while (LoopNext()) {
        }
        LoopEnd();
    }
    // This only joins lists. That a pass is no longer needed shows through UpdateEnabled() and its
    // two siblings, which read the fields set above.
    if (LightweightMonoManager* manager = LightweightMonoManager::Current()) {
        if (update || forceUpdate) manager->AddUpdateBehaviour(this);
        if (late || forceLate) manager->AddLateUpdateBehaviour(this);
        if (fixed || forceFixed) manager->AddFixedUpdateBehaviour(this);
    }
    componentListIsDirty_ = false;
}

}  // namespace hitch
