/*
 * Declares the notices about entities and scenes, each as a class of its own. A notice derives
 * from FrameworkEvent with itself as the template argument, which gives it an id without a central
 * list to maintain. Subscribers name an event by the static EventId, while the virtual Id gives
 * the same number to code that holds just an EventArgs. Data goes in through Create and is read
 * through the accessors during delivery; afterwards the object returns to the pool, so handlers
 * copy what they want to keep.
 */
#pragma once
#include <any>
#include <string>

#include "platform/core/Object.h"
#include "platform/framework/EventArgs.h"
#include "platform/framework/FrameworkEventIds.h"
#include "platform/framework/ReferencePool.h"

namespace hitch::platform {

class Entity;

/// Base of the framework's notices: pooled args with an id drawn on first use.
template <class T>
class FrameworkEvent : public EventArgs {
public:
    // The static is separate for each T, so a class draws one id and keeps it for the whole run.
    // Values follow the order of first calls: the first class asked gets -1 if no id was drawn
    // before, the next one -2. They can differ between runs, so they must not be saved or
    // hard-coded.
    static int EventId() {
        static const int id = FrameworkEventIds::Next();
        return id;
    }
    int Id() const override { return EventId(); }
};

/// An entity is shown. Sent with FireNow, so handlers run in the frame the instance is ready.
class ShowEntitySuccessEventArgs final : public FrameworkEvent<ShowEntitySuccessEventArgs> {
public:
    static ShowEntitySuccessEventArgs* Create(Entity* entity, float duration, std::any userData);
    Entity* GetEntity() const { return entity_.Get(); }
    float Duration() const { return duration_; }  ///< seconds
    // Refers into the pooled object, so copy the any to use the data after the handler returns.
    const std::any& UserData() const { return userData_; }
    void Clear() override;

private:
    // An earlier handler may destroy the entity; a Ref can tell, where a raw pointer would dangle.
    Ref<Entity> entity_;
    float duration_ = 0;
    std::any userData_;
};

/// An entity could not be shown (missing or broken template).
class ShowEntityFailureEventArgs final : public FrameworkEvent<ShowEntityFailureEventArgs> {
public:
    static ShowEntityFailureEventArgs* Create(int entityId, std::string assetPath, std::string groupName,
                                              std::string errorMessage, std::any userData);
    int EntityId() const { return entityId_; }
    const std::string& EntityAssetName() const { return assetPath_; }
    const std::string& EntityGroupName() const { return groupName_; }
    const std::string& ErrorMessage() const { return errorMessage_; }
    const std::any& UserData() const { return userData_; }
    void Clear() override;

private:
    int entityId_ = 0;
    std::string assetPath_, groupName_, errorMessage_;
    std::any userData_;
};

/// Scene notices of the scene service; each carries the scene asset path and the user data.
class LoadSceneSuccessEventArgs final : public FrameworkEvent<LoadSceneSuccessEventArgs> {
public:
    static LoadSceneSuccessEventArgs* Create(std::string sceneAssetName, float duration, std::any userData);
    const std::string& SceneAssetName() const { return sceneAssetName_; }
    float Duration() const { return duration_; }
    const std::any& UserData() const { return userData_; }
    void Clear() override;

private:
    std::string sceneAssetName_;
    float duration_ = 0;
    std::any userData_;
};

// The one scene notice that carries an error text.
class LoadSceneFailureEventArgs final : public FrameworkEvent<LoadSceneFailureEventArgs> {
public:
    static LoadSceneFailureEventArgs* Create(std::string sceneAssetName, std::string errorMessage,
                                             std::any userData);
    const std::string& SceneAssetName() const { return sceneAssetName_; }
    const std::string& ErrorMessage() const { return errorMessage_; }
    const std::any& UserData() const { return userData_; }
    void Clear() override;

private:
    std::string sceneAssetName_, errorMessage_;
    std::any userData_;
};

class LoadSceneUpdateEventArgs final : public FrameworkEvent<LoadSceneUpdateEventArgs> {
public:
    // The progress is stored as given, without clamping, so the caller must keep it within 0 to 1.
    static LoadSceneUpdateEventArgs* Create(std::string sceneAssetName, float progress, std::any userData);
    const std::string& SceneAssetName() const { return sceneAssetName_; }
    float Progress() const { return progress_; }  ///< 0 to 1
    const std::any& UserData() const { return userData_; }
    void Clear() override;

private:
    std::string sceneAssetName_;
    float progress_ = 0;
    std::any userData_;
};

// Has no duration, unlike the notice of a successful load.
class UnloadSceneSuccessEventArgs final : public FrameworkEvent<UnloadSceneSuccessEventArgs> {
public:
    static UnloadSceneSuccessEventArgs* Create(std::string sceneAssetName, std::any userData);
    const std::string& SceneAssetName() const { return sceneAssetName_; }
    const std::any& UserData() const { return userData_; }
    void Clear() override;

private:
    std::string sceneAssetName_;
    std::any userData_;
};

// There is no error text here, so a handler learns which scene failed to unload but not why.
class UnloadSceneFailureEventArgs final : public FrameworkEvent<UnloadSceneFailureEventArgs> {
public:
    static UnloadSceneFailureEventArgs* Create(std::string sceneAssetName, std::any userData);
    const std::string& SceneAssetName() const { return sceneAssetName_; }
    const std::any& UserData() const { return userData_; }
    void Clear() override;

private:
    std::string sceneAssetName_;
    std::any userData_;
};

}  // namespace hitch::platform
