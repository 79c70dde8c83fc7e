/*
 * Forwards scene loads and unloads to the current SceneSystem, which is looked up anew on each
 * call. The plain forms just pass the call on, while LoadSceneAsync turns the system's callbacks
 * into a CompletionSource it can await and UnloadSceneAsync awaits the system's own task.
 */
#include "scene/SceneUtility.h"

#include "platform/async/CompletionSource.h"
#include "scene/SceneSystem.h"
#include "util/GameLogicException.h"

namespace hitch {

void SceneUtility::LoadScene(const std::string& sceneName, std::function<void()> onComplete,
                             std::function<void(float)> onLoadUpdate) {
    if (SceneSystem* system = SceneSystem::Current())
        system->LoadScene(sceneName, std::move(onComplete), std::move(onLoadUpdate));
}

platform::Task<void> SceneUtility::LoadSceneAsync(std::string sceneName,
                                                  std::function<void(float)> progress) {
    SceneSystem* system = SceneSystem::Current();
    if (!system) co_return;
    platform::CompletionSource<void> source;
    std::function<void(float)> update;
    // Wrapped only when a callback was given: a wrapper around an empty function would itself look
    // callable and throw std::bad_function_call when progress arrives.
    if (progress) update = [progress](float p) { progress(p); };
    // Each lambda holds its own copy of `source`, so the await below relies on copies sharing one
    // result.
    system->LoadScene(
        sceneName, [source]() mutable { source.TrySetResult(); }, update,
        [source](const std::string& error) mutable {
            source.TrySetException(std::make_exception_ptr(GameLogicException(error)));
        });
    co_await source;
}

void SceneUtility::UnloadScene(const std::string& sceneName) {
    if (SceneSystem* system = SceneSystem::Current()) system->UnloadScene(sceneName);
}

platform::Task<void> SceneUtility::UnloadSceneAsync(std::string sceneName) {
    SceneSystem* system = SceneSystem::Current();
    if (!system) co_return;
    co_await system->UnloadSceneAsync(sceneName);
}

}  // namespace hitch
