#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/async/Task.h"
#include "platform/framework/EventArgs.h"
#include "platform/framework/EventSubscription.h"
#include "platform/framework/ReferencePool.h"
#include "runtime/RequestRecords.h"
#include "runtime/SystemBase.h"

namespace hitch {

/// Loads and unloads scenes by name ("LevelScene/3") through the framework's scene service,
/// with per-request callbacks. A failed load calls the request's failure action with the
/// error (naming the scene asset); every request record goes back to the pool after use, or
/// when the system is detached with requests still unanswered (a quit during a level load),
/// after which their notices are ignored.
class SceneSystem final : public SystemBase<SceneSystem> {
public:
    class LoadSceneCallbacks final : public platform::IReference {
    public:
        std::function<void()> onLoadComplete;
        std::function<void(const std::string& errorMessage)> onLoadFailure;
        std::function<void(float progress)> onLoadUpdate;
        void Clear() override;
    };
    class UnloadSceneCallbacks final : public platform::IReference {
    public:
        std::function<void()> onUnloadSuccess;
        std::function<void()> onUnloadFailed;
        void Clear() override;
    };

    void LoadScene(const std::string& sceneName, std::function<void()> onLoadComplete,
                   std::function<void(float)> onLoadUpdate = nullptr,
                   std::function<void(const std::string&)> onLoadFailure = nullptr);
    /// Without `onComplete` no record is attached and the notice is ignored.
    void UnloadScene(const std::string& sceneName, std::function<void()> onComplete = nullptr,
                     std::function<void()> onFailed = nullptr);
    /// Completes when the scene is unloaded; faults when it could not be.
    platform::Task<void> UnloadSceneAsync(std::string sceneName);

protected:
    void OnSystemAttached() override;
    void OnSystemDetached() override;

private:
    friend class SystemBase<SceneSystem>;
    SceneSystem() = default;
    void OnLoadSceneComplete(void* sender, platform::EventArgs& e);
    void OnLoadSceneFailure(void* sender, platform::EventArgs& e);
    void OnLoadSceneUpdate(void* sender, platform::EventArgs& e);
    void OnUnloadSceneSuccess(void* sender, platform::EventArgs& e);
    void OnUnloadSceneFailure(void* sender, platform::EventArgs& e);

    std::array<platform::EventSubscription, 5> subscriptions_;  ///< scene loads and unloads
    RequestRecords records_;  ///< the callbacks of loads and unloads not yet answered
};

}  // namespace hitch
