/*
 * Pairs each show request with its later answer through a ticket. ShowEntity stores the caller's
 * callbacks in records_ and passes the ticket to the entity service as user data; the success or
 * failure notice brings it back, and a hide during loading gets it from CancelLoading. Whichever
 * path takes the record marks the result complete, releases the record to the pool and only then
 * runs the matching callback.
 */
#include "runtime/EntitySystem.h"

#include "platform/framework/EntityService.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkEvents.h"
#include "platform/framework/FrameworkServices.h"
#include "runtime/AssetPathUtility.h"
#include "runtime/CustomEntityHelper.h"
#include "runtime/GameEntity.h"
#include "runtime/GameEntityLogic.h"

namespace hitch {

using namespace platform;

namespace {
EntityService* Service() {
    return FrameworkServices::Get<EntityService>();
}
}  // namespace

// Drops whatever the callbacks captured and the shared result, so a cleared record keeps nothing
// of its last show alive.
void EntitySystem::ShowEntityCallbacks::Clear() {
    entityId = -1;
    onShowComplete = nullptr;
    onShowFailure = nullptr;
    onShowCancelled = nullptr;
    result.reset();
}

void EntitySystem::OnSystemAttached() {
    Service()->SetHelper(std::make_unique<CustomEntityHelper>());
    EventService* events = Events();
    showSuccess_ = events->Listen(ShowEntitySuccessEventArgs::EventId(),
                                  EventService::Handler(this, &EntitySystem::OnShowEntitySuccess));
    showFailure_ = events->Listen(ShowEntityFailureEventArgs::EventId(),
                                  EventService::Handler(this, &EntitySystem::OnShowEntityFailure));
}

void EntitySystem::OnSystemDetached() {
    // The subscriptions end before the records go back, so no notice can come in for a record
    // already released.
    showSuccess_.Reset();
    showFailure_.Reset();
    records_.ReleaseAll();
}

std::shared_ptr<EntityLoadResult> EntitySystem::ShowEntity(
    const std::string& entityAssetPath, const std::string& groupName,
    std::function<void(GameEntityLogic*)> onShowComplete,
    std::function<void(const std::string&)> onShowFailure, std::function<void()> onShowCancelled) {
    const std::string path = AssetPathUtility::GetEntityAssetPath(entityAssetPath);
    auto* callbacks = ReferencePool::Acquire<ShowEntityCallbacks>();
    callbacks->onShowComplete = std::move(onShowComplete);
    callbacks->onShowFailure = std::move(onShowFailure);
    callbacks->onShowCancelled = std::move(onShowCancelled);
    // The count starts at 0, so the first show gets id 1 and the second 2; HideEntity can
    // therefore ignore 0 and below.
    const int id = ++entityId_;
    auto result = std::make_shared<EntityLoadResult>(id);
    callbacks->result = result;
    callbacks->entityId = id;
    // The record is stored before the service is called, so a notice raised inside that call
    // already finds it.
    const RequestRecords::Ticket ticket = records_.Add(callbacks);
    try {
        Service()->ShowEntity(id, path, groupName, 1, ticket);
    } catch (...) {
        // When the service throws, the record is taken out again, or it would stay in records_
        // until detach.
        ReferencePool::Release(records_.Take<ShowEntityCallbacks>(ticket));
        throw;
    }
    return result;
}

bool EntitySystem::IsEntityLoading(int entityId) const {
    return Service()->IsLoadingEntity(entityId);
}

void EntitySystem::HideEntity(GameEntityLogic* entityLogic) {
    if (entityLogic) Service()->HideEntity(entityLogic->Entity());
}

void EntitySystem::HideEntity(int entityId) {
    if (entityId <= 0) return;
    EntityService* service = Service();
    // A cancelled load sends no notice: its record is answered and goes back to the pool here.
    if (service->IsLoadingEntity(entityId)) {
        if (ShowEntityCallbacks* callbacks =
                records_.Take<ShowEntityCallbacks>(service->CancelLoading(entityId))) {
            // The callback is moved out because it runs last: it may call back into this system,
            // even to show another entity, and the released record may be in use again by then.
            auto onShowCancelled = std::move(callbacks->onShowCancelled);
            if (callbacks->result) callbacks->result->OnLoadComplete();
            ReferencePool::Release(callbacks);
            if (onShowCancelled) onShowCancelled();
        }
        return;
    }
    service->HideEntity(entityId);
}

void EntitySystem::OnShowEntitySuccess(void* /*sender*/, EventArgs& e) {
    auto* args = dynamic_cast<ShowEntitySuccessEventArgs*>(&e);
    ShowEntityCallbacks* callbacks = args ? records_.Take<ShowEntityCallbacks>(args->UserData()) : nullptr;
    if (!callbacks) return;
    auto onShowComplete = std::move(callbacks->onShowComplete);
    if (callbacks->result) callbacks->result->OnLoadComplete();
    ReferencePool::Release(callbacks);
    auto* entity = dynamic_cast<GameEntity*>(args->GetEntity());
    // An entity that is not a GameEntity, or has no logic, still counts as shown, so the callback
    // must be ready for null.
    if (onShowComplete) onShowComplete(entity ? entity->Logic() : nullptr);
}

void EntitySystem::OnShowEntityFailure(void* /*sender*/, EventArgs& e) {
    auto* args = dynamic_cast<ShowEntityFailureEventArgs*>(&e);
    ShowEntityCallbacks* callbacks = args ? records_.Take<ShowEntityCallbacks>(args->UserData()) : nullptr;
    if (!callbacks) return;
    auto onShowFailure = std::move(callbacks->onShowFailure);
    if (callbacks->result) callbacks->result->OnLoadComplete();
    ReferencePool::Release(callbacks);
    if (onShowFailure) onShowFailure(args->ErrorMessage());
}

}  // namespace hitch
