#include "runtime/LightweightMonoManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "runtime/LightweightMonoBehaviour.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

namespace {
LightweightMonoManager* current = nullptr;
}

LightweightMonoManager* LightweightMonoManager::Current() { return current; }

void LightweightMonoManager::Awake() {
    if (current) throw GameLogicException("LightweightComponent只能存在一个");
    current = this;
}

void LightweightMonoManager::OnDestroy() {
    if (current != this) return;
    current = nullptr;
    for (BehaviourList* list : {&updateLightweightMonoBehaviours_, &lateUpdateLightweightMonoBehaviours_,
                                &fixedUpdateLightweightMonoBehaviours_}) {
        for (LightweightMonoBehaviour* b : *list) {
            b->isInUpdateSequence_ = b->isInLateUpdateSequence_ = b->isInFixedUpdateSequence_ = false;
        }
        list->clear();
    }
    for (LightweightMonoBehaviour* b : componentListDirtyLightweightMonoBehaviours_)
        if (b) b->isInDirtySet_ = false;
    componentListDirtyLightweightMonoBehaviours_.clear();
}

void LightweightMonoManager::AddUpdateBehaviour(LightweightMonoBehaviour* b) {
    if (b->isInUpdateSequence_) return;
    b->isInUpdateSequence_ = true;
    b->updateNode_ = updateLightweightMonoBehaviours_.insert(updateLightweightMonoBehaviours_.end(), b);
}

void LightweightMonoManager::AddLateUpdateBehaviour(LightweightMonoBehaviour* b) {
    if (b->isInLateUpdateSequence_) return;
    b->isInLateUpdateSequence_ = true;
    b->lateUpdateNode_ =
        lateUpdateLightweightMonoBehaviours_.insert(lateUpdateLightweightMonoBehaviours_.end(), b);
}

void LightweightMonoManager::AddFixedUpdateBehaviour(LightweightMonoBehaviour* b) {
    if (b->isInFixedUpdateSequence_) return;
    b->isInFixedUpdateSequence_ = true;
    b->fixedUpdateNode_ =
        fixedUpdateLightweightMonoBehaviours_.insert(fixedUpdateLightweightMonoBehaviours_.end(), b);
}

void LightweightMonoManager::AddComponentListDirtyBehaviour(LightweightMonoBehaviour* b) {
    if (b->isInDirtySet_) return;
    b->isInDirtySet_ = true;
    componentListDirtyLightweightMonoBehaviours_.push_back(b);
}

void LightweightMonoManager::RemoveBehaviour(LightweightMonoBehaviour* b) {
    auto unlink = [](BehaviourList& list, BehaviourList::iterator& node, bool& flag) {
        if (!flag) return;
        flag = false;
        list.erase(node);
    };
    unlink(updateLightweightMonoBehaviours_, b->updateNode_, b->isInUpdateSequence_);
    unlink(lateUpdateLightweightMonoBehaviours_, b->lateUpdateNode_, b->isInLateUpdateSequence_);
    unlink(fixedUpdateLightweightMonoBehaviours_, b->fixedUpdateNode_, b->isInFixedUpdateSequence_);
    if (b->isInDirtySet_) {
        b->isInDirtySet_ = false;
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
        b->isInDirtySet_ = false;
        b->RefreshComponentsStatus();
    }
    dirty.clear();
}

void LightweightMonoManager::RunUpdate(float elapseSeconds, float realElapseSeconds) {
    RefreshDirty();
    for (auto it = updateLightweightMonoBehaviours_.begin(); it != updateLightweightMonoBehaviours_.end();) {
        auto next = std::next(it);
        LightweightMonoBehaviour* b = *it;
        if (!b->IsDestroyed() && b->IsActiveAndEnabled() && b->UpdateEnabled()) {
            b->OnLightweightUpdate(elapseSeconds, realElapseSeconds);
        } else {
            b->isInUpdateSequence_ = false;
            updateLightweightMonoBehaviours_.erase(it);
        }
        it = next;
    }
}

void LightweightMonoManager::RunLateUpdate(float elapseSeconds, float realElapseSeconds) {
    for (auto it = lateUpdateLightweightMonoBehaviours_.begin(); it != lateUpdateLightweightMonoBehaviours_.end();) {
        auto next = std::next(it);
        LightweightMonoBehaviour* b = *it;
        if (!b->IsDestroyed() && b->IsActiveAndEnabled() && b->LateUpdateEnabled()) {
            b->OnLightweightLateUpdate(elapseSeconds, realElapseSeconds);
        } else {
            b->isInLateUpdateSequence_ = false;
            lateUpdateLightweightMonoBehaviours_.erase(it);
        }
        it = next;
    }
}

void LightweightMonoManager::RunFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    for (auto it = fixedUpdateLightweightMonoBehaviours_.begin();
         it != fixedUpdateLightweightMonoBehaviours_.end();) {
        auto next = std::next(it);
        LightweightMonoBehaviour* b = *it;
        if (!b->IsDestroyed() && b->IsActiveAndEnabled() && b->FixedUpdateEnabled()) {
            b->OnLightweightFixedUpdate(elapseSeconds, realElapseSeconds);
        } else {
            b->isInFixedUpdateSequence_ = false;
            fixedUpdateLightweightMonoBehaviours_.erase(it);
        }
        it = next;
    }
}

void LightweightMonoManager::Update() { RunUpdate(Time::DeltaTime(), Time::UnscaledDeltaTime()); }
void LightweightMonoManager::LateUpdate() { RunLateUpdate(Time::DeltaTime(), Time::UnscaledDeltaTime()); }
void LightweightMonoManager::FixedUpdate() { RunFixedUpdate(Time::DeltaTime(), Time::FixedUnscaledDeltaTime()); }

}  // namespace hitch
