/*
 * Ties every routine started here to one helper component, so nothing starts before attach and
 * detaching ends them together.
 */
#include "runtime/CoroutineSystem.h"

namespace hitch {

using namespace platform;

void CoroutineSystem::OnSystemAttached() {
    GameObject* root = GameObject::Create("CoroutineRoot");
    coroutineRoot = root;
    coroutineHelper = root->AddComponent<CoroutineHelper>();
}

void CoroutineSystem::OnSystemDetached() {
    // The routines are stopped while the helper can still be resolved; once its reference is reset
    // there is nothing to pass to StopAll.
    if (CoroutineHelper* helper = coroutineHelper.Get()) RoutineRunner::StopAll(helper);
    Object::Destroy(coroutineRoot.Get());
    coroutineRoot.Reset();
    coroutineHelper.Reset();
}

RoutineHandle CoroutineSystem::StartCoroutine(Routine routine) {
    CoroutineHelper* helper = coroutineHelper.Get();
    if (!routine || !helper) return {};
    return RoutineRunner::Start(std::move(routine), helper);
}

void CoroutineSystem::StopCoroutine(RoutineHandle handle) {
    if (!handle || !coroutineHelper) return;
    RoutineRunner::Stop(handle);
}

}  // namespace hitch
