/*
 * Runs the update, late update and fixed update passes of lightweight behaviours from a single
 * engine component. Each pass has a doubly linked list whose links and membership flags live in
 * the behaviours themselves, so joining and leaving need no search or allocation. RunUpdate first
 * refreshes the behaviours marked dirty and then walks its list, while the other two passes only
 * walk. The lists hold raw pointers, so a behaviour must go through RemoveBehaviour before it is
 * destroyed.
 */
#include "runtime/LightweightMonoManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "runtime/LightweightMonoBehaviour.h"
#include "runtime/detail/LightweightLayout.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

namespace {
LightweightMonoManager* current = nullptr;
}

LightweightMonoManager* LightweightMonoManager::Current() {
    return current;
}

void LightweightMonoManager::Awake() {
    if (current) throw GameLogicException("LightweightComponent只能存在一个");
    current = this;
}

void LightweightMonoManager::OnDestroy() {
    // A manager that never became current, such as one whose Awake threw, must not clear the
    // registration of the one that did.
    if (current != this) return;
    current = nullptr;
    for (int p = 0; p < kPassCount; ++p)
        while (passes_[p].head) Unlink(static_cast<Pass>(p), passes_[p].head);
    // Clearing the flags lets these behaviours be marked again; null entries are those
    // RemoveBehaviour blanked.
    for (LightweightMonoBehaviour* b : componentListDirtyLightweightMonoBehaviours_)
        if (b) b->isInDirtySet_ = false;
    componentListDirtyLightweightMonoBehaviours_.clear();
}

void LightweightMonoManager::Join(Pass pass, LightweightMonoBehaviour* b) {
    // A repeated join keeps the old place, since appending b twice would overwrite its links and
    // break the chain.
    if (b->isInPassSequence_[pass]) return;
    PassList& list = passes_[pass];
    b->isInPassSequence_[pass] = true;
    b->passPrev_[pass] = list.tail;
    b->passNext_[pass] = nullptr;
    if (list.tail)
        list.tail->passNext_[pass] = b;
    else
        list.head = b;
    list.tail = b;
    ++list.count;
}

void LightweightMonoManager::Unlink(Pass pass, LightweightMonoBehaviour* b) {
    if (!b->isInPassSequence_[pass]) return;
    PassList& list = passes_[pass];
    LightweightMonoBehaviour* prev = b->passPrev_[pass];
    LightweightMonoBehaviour* next = b->passNext_[pass];
    // With a, b, c listed and a being handled, walkNext is b; unlinking b moves it to c, so the
    // walk goes on without touching b.
    if (list.walkNext == b) list.walkNext = next;
    if (prev)
        prev->passNext_[pass] = next;
    else
        list.head = next;
    if (next)
        next->passPrev_[pass] = prev;
    else
        list.tail = prev;
    b->isInPassSequence_[pass] = false;
    b->passPrev_[pass] = b->passNext_[pass] = nullptr;
    --list.count;
}

void LightweightMonoManager::AddUpdateBehaviour(LightweightMonoBehaviour* b) {
    Join(kUpdate, b);
}
void LightweightMonoManager::AddLateUpdateBehaviour(LightweightMonoBehaviour* b) {
    Join(kLate, b);
}
void LightweightMonoManager::AddFixedUpdateBehaviour(LightweightMonoBehaviour* b) {
    Join(kFixed, b);
}

void LightweightMonoManager::AddComponentListDirtyBehaviour(LightweightMonoBehaviour* b) {
    if (b->isInDirtySet_) return;
    b->isInDirtySet_ = true;
    componentListDirtyLightweightMonoBehaviours_.push_back(b);
}

void LightweightMonoManager::RemoveBehaviour(LightweightMonoBehaviour* b) {
    for (int p = 0; p < kPassCount; ++p) Unlink(static_cast<Pass>(p), b);
    if (b->isInDirtySet_) {
        b->isInDirtySet_ = false;
        // Entries are blanked, not erased, so positions stay fixed while RefreshDirty loops by
        // index: [a, b, c] becomes [a, null, c].
        for (auto& entry : componentListDirtyLightweightMonoBehaviours_)
            if (entry == b) entry = nullptr;
    }
}

void LightweightMonoManager::RefreshDirty() {
    auto& dirty = componentListDirtyLightweightMonoBehaviours_;
    // By index: a refresh never adds to the set, but stay safe if one does.
    for (size_t i = 0; i < dirty.size(); ++i) {
        LightweightMonoBehaviour* b = dirty[i];
        if (!b) continue;
        // Cleared before the refresh, so that a mark made during it appends b again and the loop
        // still reaches it.
        b->isInDirtySet_ = false;
        b->RefreshComponentsStatus();
    }
    dirty.clear();
}

// Walks one pass list, taking each behaviour's successor before handling it. Behaviours
// that are gone, disabled or without work for the pass leave the list.
template <class EnabledFn, class CallFn>
void LightweightMonoManager::Walk(Pass pass, EnabledFn&& enabled, CallFn&& call) {
    PassList& list = passes_[pass];
    LightweightMonoBehaviour* saved = list.walkNext;  // a pass never nests, but stay safe
    // Prefetch pipeline: the behaviour two stops ahead (the three lines a walk reads of it), the
    // packed order of the next but one, the first components of the next (each stage's input
    // arrived a stop earlier).
    auto prefetchAhead = [pass](LightweightMonoBehaviour* next) {
        if (!next) return;
        next->PrefetchComponents();
        LightweightMonoBehaviour* second = next->passNext_[pass];
        if (!second) return;
        second->PrefetchOwnData();
        if (LightweightMonoBehaviour* third = second->passNext_[pass])
            lightweight_detail::PrefetchLines<lightweight_detail::kPrefetchedBehaviourLines>(third);
    };
    if (list.head) {
        list.head->PrefetchOwnData();
        list.head->PrefetchComponents();
    }
    for (LightweightMonoBehaviour* b = list.head; b; b = list.walkNext) {
        // Read before the call, which may unlink b; b is not touched after the call. A behaviour
        // that joins during the walk is reached in the same walk only if walkNext is not yet null,
        // so one added while the last is handled waits for the next walk.
        list.walkNext = b->passNext_[pass];
        prefetchAhead(list.walkNext);
        // A behaviour dropped here is not checked again until it is joined anew.
        if (b->IsActiveAndEnabled() && enabled(b))
            call(b);
        else
            Unlink(pass, b);
    }
    list.walkNext = saved;
}

void LightweightMonoManager::RunUpdate(float elapseSeconds, float realElapseSeconds) {
    // Done before the walk so that the enabled checks see refreshed behaviours; one marked dirty
    // later waits for the next RunUpdate.
    RefreshDirty();
    Walk(
        kUpdate, [](LightweightMonoBehaviour* b) { return b->UpdateEnabled(); },
        [=](LightweightMonoBehaviour* b) { b->OnLightweightUpdate(elapseSeconds, realElapseSeconds); });
}

void LightweightMonoManager::RunLateUpdate(float elapseSeconds, float realElapseSeconds) {
    Walk(
        kLate, [](LightweightMonoBehaviour* b) { return b->LateUpdateEnabled(); },
        [=](LightweightMonoBehaviour* b) { b->OnLightweightLateUpdate(elapseSeconds, realElapseSeconds); });
}

void LightweightMonoManager::RunFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    Walk(
        kFixed, [](LightweightMonoBehaviour* b) { return b->FixedUpdateEnabled(); },
        [=](LightweightMonoBehaviour* b) { b->OnLightweightFixedUpdate(elapseSeconds, realElapseSeconds); });
}

void LightweightMonoManager::Update() {
    RunUpdate(Time::DeltaTime(), Time::UnscaledDeltaTime());
}
void LightweightMonoManager::LateUpdate() {
    RunLateUpdate(Time::DeltaTime(), Time::UnscaledDeltaTime());
}
void LightweightMonoManager::FixedUpdate() {
    // Pairs DeltaTime with the fixed step's unscaled time, where the other two passes take
    // UnscaledDeltaTime.
    RunFixedUpdate(Time::DeltaTime(), Time::FixedUnscaledDeltaTime());
}

}  // namespace hitch
