#pragma once
#include <functional>
#include <string>

#include "platform/async/Task.h"

namespace hitch {

/// Awaitable and callback helpers over the SceneSystem. Without a system nothing is loaded
/// and the awaitable forms complete at once. A failed load faults the awaiting task with
/// the error naming the scene asset.
class SceneUtility {
public:
    static void LoadScene(const std::string& sceneName, std::function<void()> onComplete,
                          std::function<void(float)> onLoadUpdate = nullptr);
    static platform::Task<void> LoadSceneAsync(std::string sceneName,
                                               std::function<void(float)> progress = nullptr);
    static void UnloadScene(const std::string& sceneName);
    static platform::Task<void> UnloadSceneAsync(std::string sceneName);
};

}  // namespace hitch
