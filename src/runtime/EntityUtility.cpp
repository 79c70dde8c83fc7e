/*
 * Forwards to the EntitySystem that is current at the time of the call, and turns its callbacks
 * into a task. ShowEntityAsync gives each of the three callbacks a copy of one completion source
 * and waits on it, so success, failure and cancellation each end the wait.
 */
#include "runtime/EntityUtility.h"

#include "platform/async/CompletionSource.h"
#include "runtime/EntitySystem.h"

namespace hitch {

std::shared_ptr<EntityLoadResult> EntityUtility::ShowEntity(
    const std::string& entityAssetPath, const std::string& groupName,
    std::function<void(GameEntityLogic*)> onShowComplete) {
    EntitySystem* system = EntitySystem::Current();
    if (!system) return nullptr;
    return system->ShowEntity(entityAssetPath, groupName, std::move(onShowComplete));
}

// The strings are taken by value because a suspended coroutine can outlive its caller's arguments.
platform::Task<GameEntityLogic*> EntityUtility::ShowEntityAsync(std::string entityAssetPath,
                                                                std::string groupName,
                                                                std::function<void()> onComplete) {
    EntitySystem* system = EntitySystem::Current();
    if (!system) co_return nullptr;
    platform::CompletionSource<GameEntityLogic*> source;
    system->ShowEntity(
        entityAssetPath, groupName,
        [source, onComplete](GameEntityLogic* logic) mutable {
            source.TrySetResult(logic);
            if (onComplete) onComplete();
        },
        [source](const std::string& error) mutable {
            source.TrySetException(std::make_exception_ptr(GameLogicException(error)));
        },
        [source]() mutable { source.TrySetCanceled(); });
    co_return co_await source;
}

void EntityUtility::HideEntity(int entityId) {
    if (EntitySystem* system = EntitySystem::Current()) system->HideEntity(entityId);
}

void EntityUtility::HideEntity(GameEntityLogic* entity) {
    if (EntitySystem* system = EntitySystem::Current()) system->HideEntity(entity);
}

void EntityUtility::TryStopLoading(const std::shared_ptr<EntityLoadResult>& loadResult) {
    EntitySystem* system = EntitySystem::Current();
    // LoadComplete is also true after a failure or a cancel, so those are left alone too. The
    // check with the service that follows matters because HideEntity on an id no longer loading
    // would hide the shown entity.
    if (!system || !loadResult || loadResult->LoadComplete()) return;
    if (system->IsEntityLoading(loadResult->EntityId())) system->HideEntity(loadResult->EntityId());
}

}  // namespace hitch
