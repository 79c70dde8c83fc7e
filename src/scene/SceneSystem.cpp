/*
 * Turns the scene service's global load and unload events back into callbacks for each request. A
 * request stores its callbacks in a pooled record and passes the handle from records_ to the
 * service as user data. The matching event carries that handle back, and the handler uses it to
 * find the record. Success and failure end a request and take its record out; progress only looks
 * it up. The system must be attached before requests are made, since the subscriptions are set up
 * there.
 */
#include "scene/SceneSystem.h"

#include <memory>

#include "platform/async/CompletionSource.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkEvents.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/SceneService.h"
#include "runtime/AssetPathUtility.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

// Emptying the functions also frees what they captured, so a pooled record neither keeps objects
// alive nor passes old callbacks to its next user.
void SceneSystem::LoadSceneCallbacks::Clear() {
    onLoadComplete = nullptr;
    onLoadFailure = nullptr;
    onLoadUpdate = nullptr;
}

void SceneSystem::UnloadSceneCallbacks::Clear() {
    onUnloadSuccess = nullptr;
    onUnloadFailed = nullptr;
}

void SceneSystem::OnSystemAttached() {
    EventService* events = Events();
    subscriptions_ = {
        events->Listen(LoadSceneSuccessEventArgs::EventId(),
                       EventService::Handler(this, &SceneSystem::OnLoadSceneComplete)),
        events->Listen(LoadSceneFailureEventArgs::EventId(),
                       EventService::Handler(this, &SceneSystem::OnLoadSceneFailure)),
        events->Listen(LoadSceneUpdateEventArgs::EventId(),
                       EventService::Handler(this, &SceneSystem::OnLoadSceneUpdate)),
        events->Listen(UnloadSceneSuccessEventArgs::EventId(),
                       EventService::Handler(this, &SceneSystem::OnUnloadSceneSuccess)),
        events->Listen(UnloadSceneFailureEventArgs::EventId(),
                       EventService::Handler(this, &SceneSystem::OnUnloadSceneFailure)),
    };
}

void SceneSystem::OnSystemDetached() {
    // Handlers are disconnected before the records are released, so no event can reach a record
    // that is already back in the pool.
    for (EventSubscription& subscription : subscriptions_) subscription.Reset();
    records_.ReleaseAll();
}

void SceneSystem::LoadScene(const std::string& sceneName, std::function<void()> onLoadComplete,
                            std::function<void(float)> onLoadUpdate,
                            std::function<void(const std::string&)> onLoadFailure) {
    // Resolved before a record is acquired, so a failure here leaves no record behind.
    const std::string path = AssetPathUtility::GetSceneAssetPath(sceneName);
    auto* record = ReferencePool::Acquire<LoadSceneCallbacks>();
    record->onLoadComplete = std::move(onLoadComplete);
    record->onLoadUpdate = std::move(onLoadUpdate);
    record->onLoadFailure = std::move(onLoadFailure);
    // The record now belongs to records_ until a success or failure event takes it out, or the
    // system is detached.
    FrameworkServices::Get<SceneService>()->LoadScene(path, 0, records_.Add(record));
}

void SceneSystem::UnloadScene(const std::string& sceneName, std::function<void()> onComplete,
                              std::function<void()> onFailed) {
    std::any userData;
    // A record is made only when onComplete is given, and onFailed is kept only together with it;
    // otherwise userData stays empty.
    if (onComplete) {
        auto* record = ReferencePool::Acquire<UnloadSceneCallbacks>();
        record->onUnloadSuccess = std::move(onComplete);
        record->onUnloadFailed = std::move(onFailed);
        userData = records_.Add(record);
    }
    FrameworkServices::Get<SceneService>()->UnloadScene(AssetPathUtility::GetSceneAssetPath(sceneName),
                                                        userData);
}

// Wraps the callback form in an awaitable. Both callbacks hold copies of the source, and whichever
// runs completes the wait: success resumes the caller, failure rethrows at the co_await as a
// GameLogicException that names the asset path.
Task<void> SceneSystem::UnloadSceneAsync(std::string sceneName) {
    CompletionSource<void> source;
    const std::string path = AssetPathUtility::GetSceneAssetPath(sceneName);
    UnloadScene(
        sceneName, [source]() mutable { source.TrySetResult(); },
        [source, path]() mutable {
            source.TrySetException(
                std::make_exception_ptr(GameLogicException(path + ": the scene could not be unloaded")));
        });
    co_await source;
}

// The event is global, so args or record is null when the event is of another type or its user
// data has no load record here; such events are ignored.
void SceneSystem::OnLoadSceneComplete(void*, EventArgs& e) {
    auto* args = dynamic_cast<LoadSceneSuccessEventArgs*>(&e);
    auto* record = args ? records_.Take<LoadSceneCallbacks>(args->UserData()) : nullptr;
    if (!record) return;
    // The callback is moved out and the record released before the call, because the callback may
    // start another load and acquire the same record from the pool.
    auto action = std::move(record->onLoadComplete);
    ReferencePool::Release(record);
    if (action) action();
}

void SceneSystem::OnLoadSceneFailure(void*, EventArgs& e) {
    auto* args = dynamic_cast<LoadSceneFailureEventArgs*>(&e);
    auto* record = args ? records_.Take<LoadSceneCallbacks>(args->UserData()) : nullptr;
    if (!record) return;
    auto action = std::move(record->onLoadFailure);
    ReferencePool::Release(record);
    // The message comes from the event, not the record, so it is still valid after the release.
    if (action) action(args->ErrorMessage());
}

void SceneSystem::OnLoadSceneUpdate(void*, EventArgs& e) {
    auto* args = dynamic_cast<LoadSceneUpdateEventArgs*>(&e);
    // Find rather than Take: progress can be reported many times, and the record must remain for
    // the final success or failure event.
    auto* record = args ? records_.Find<LoadSceneCallbacks>(args->UserData()) : nullptr;
    if (record && record->onLoadUpdate) record->onLoadUpdate(args->Progress());
}

void SceneSystem::OnUnloadSceneSuccess(void*, EventArgs& e) {
    auto* args = dynamic_cast<UnloadSceneSuccessEventArgs*>(&e);
    auto* record = args ? records_.Take<UnloadSceneCallbacks>(args->UserData()) : nullptr;
    if (!record) return;
    auto action = std::move(record->onUnloadSuccess);
    ReferencePool::Release(record);  // back to the pool: dropping it would leak one per level
    if (action) action();
}

void SceneSystem::OnUnloadSceneFailure(void*, EventArgs& e) {
    auto* args = dynamic_cast<UnloadSceneFailureEventArgs*>(&e);
    auto* record = args ? records_.Take<UnloadSceneCallbacks>(args->UserData()) : nullptr;
    if (!record) return;
    auto action = std::move(record->onUnloadFailed);
    // Released before the call, as the callback may start a new request at once.
    ReferencePool::Release(record);
    if (action) action();
}

}  // namespace hitch
