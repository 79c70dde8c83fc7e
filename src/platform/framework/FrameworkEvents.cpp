/*
 * Fills and empties the framework's pooled event args. Each Create takes an object from the
 * ReferencePool and sets all the fields its class declares; the matching Clear puts the same
 * fields back to their defaults. The caller passes the result to Fire or FireNow, and after
 * delivery it goes back to the ReferencePool, so the caller does not delete it. A field added to
 * one of these classes needs a line in both its Create and its Clear, or a reused object could
 * show the data of an earlier event.
 */
#include "platform/framework/FrameworkEvents.h"

#include "platform/framework/Entity.h"

namespace hitch::platform {

ShowEntitySuccessEventArgs* ShowEntitySuccessEventArgs::Create(Entity* entity, float duration,
                                                               std::any userData) {
    auto* e = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
    e->entity_ = Ref<Entity>(entity);
    e->duration_ = duration;
    e->userData_ = std::move(userData);
    return e;
}

void ShowEntitySuccessEventArgs::Clear() {
    entity_.Reset();
    duration_ = 0;
    // Destroys the value inside the any; otherwise an idle object in the pool would keep the
    // caller's data alive.
    userData_.reset();
}

// A failure has no entity to point to, so the id, path and group travel as plain values.
ShowEntityFailureEventArgs* ShowEntityFailureEventArgs::Create(int entityId, std::string assetPath,
                                                               std::string groupName,
                                                               std::string errorMessage, std::any userData) {
    auto* e = ReferencePool::Acquire<ShowEntityFailureEventArgs>();
    e->entityId_ = entityId;
    e->assetPath_ = std::move(assetPath);
    e->groupName_ = std::move(groupName);
    e->errorMessage_ = std::move(errorMessage);
    e->userData_ = std::move(userData);
    return e;
}

void ShowEntityFailureEventArgs::Clear() {
    entityId_ = 0;
    assetPath_.clear();
    groupName_.clear();
    errorMessage_.clear();
    userData_.reset();
}

LoadSceneSuccessEventArgs* LoadSceneSuccessEventArgs::Create(std::string name, float duration,
                                                             std::any userData) {
    auto* e = ReferencePool::Acquire<LoadSceneSuccessEventArgs>();
    e->sceneAssetName_ = std::move(name);
    e->duration_ = duration;
    e->userData_ = std::move(userData);
    return e;
}

void LoadSceneSuccessEventArgs::Clear() {
    sceneAssetName_.clear();
    duration_ = 0;
    userData_.reset();
}

LoadSceneFailureEventArgs* LoadSceneFailureEventArgs::Create(std::string name, std::string error,
                                                             std::any userData) {
    auto* e = ReferencePool::Acquire<LoadSceneFailureEventArgs>();
    e->sceneAssetName_ = std::move(name);
    e->errorMessage_ = std::move(error);
    e->userData_ = std::move(userData);
    return e;
}

void LoadSceneFailureEventArgs::Clear() {
    sceneAssetName_.clear();
    errorMessage_.clear();
    userData_.reset();
}

LoadSceneUpdateEventArgs* LoadSceneUpdateEventArgs::Create(std::string name, float progress,
                                                           std::any userData) {
    // Each progress report gets an object of its own, so several queued reports do not overwrite
    // one another.
    auto* e = ReferencePool::Acquire<LoadSceneUpdateEventArgs>();
    e->sceneAssetName_ = std::move(name);
    e->progress_ = progress;
    e->userData_ = std::move(userData);
    return e;
}

void LoadSceneUpdateEventArgs::Clear() {
    sceneAssetName_.clear();
    progress_ = 0;
    userData_.reset();
}

UnloadSceneSuccessEventArgs* UnloadSceneSuccessEventArgs::Create(std::string name, std::any userData) {
    auto* e = ReferencePool::Acquire<UnloadSceneSuccessEventArgs>();
    e->sceneAssetName_ = std::move(name);
    e->userData_ = std::move(userData);
    return e;
}

void UnloadSceneSuccessEventArgs::Clear() {
    sceneAssetName_.clear();
    userData_.reset();
}

// Takes the same data as the success notice; the type, and with it the event id, is what tells
// handlers the outcome.
UnloadSceneFailureEventArgs* UnloadSceneFailureEventArgs::Create(std::string name, std::any userData) {
    auto* e = ReferencePool::Acquire<UnloadSceneFailureEventArgs>();
    e->sceneAssetName_ = std::move(name);
    e->userData_ = std::move(userData);
    return e;
}

void UnloadSceneFailureEventArgs::Clear() {
    sceneAssetName_.clear();
    userData_.reset();
}

}  // namespace hitch::platform
