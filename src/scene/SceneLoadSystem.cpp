/*
 * Brings the current level's landform and level scenes into place, one after the other. For each,
 * the wanted name is compared with the open one: a match resets the scene's elements, a difference
 * unloads the old scene and loads the new. Elements are notified through SceneElementSystem with
 * the short scene name.
 */
#include "scene/SceneLoadSystem.h"

#include "data/GameDataSystem.h"
#include "data/LevelTable.h"
#include "scene/SceneElementInterfaces.h"
#include "scene/SceneElementSystem.h"
#include "scene/SceneUtility.h"
#include "util/GameLogicException.h"

namespace hitch {

std::string SceneLoadSystem::UnfoldSceneName(const std::string& sceneName) {
    if (sceneName.empty() || sceneName.back() == '/') throw GameLogicException("场景名不能为空");
    size_t slash = sceneName.rfind('/');
    return slash == std::string::npos ? sceneName : sceneName.substr(slash + 1);
}

platform::Task<void> SceneLoadSystem::LoadCurrentLevelSceneAsync(std::function<void(float)> updateProgress) {
    GameDataSystem* data = GameDataSystem::Current();
    if (!data) throw GameLogicException("SceneLoadSystem 需要 GameDataSystem");
    const int32_t level = data->Level();
    const std::string landform = LevelTable::GetValueOrThrErr(level).LandformName;
    // Both names are handled separately: moving to a level with the same landform resets the
    // landform and replaces only the level scene.
    co_await LoadOrResetSceneAsync(landform, currentLandformScene_,
                                   [this](const std::string& name) { currentLandformScene_ = name; });
    if (updateProgress) updateProgress(0.5f);
    co_await LoadOrResetSceneAsync("LevelScene/" + std::to_string(level), currentLevelScene_,
                                   [this](const std::string& name) { currentLevelScene_ = name; });
    if (updateProgress) updateProgress(1.0f);
}

// The strings are taken by value because the coroutine still needs them after it suspends, when
// the caller's references might be gone.
platform::Task<void> SceneLoadSystem::LoadOrResetSceneAsync(
    std::string sceneName, std::string currentSceneName,
    std::function<void(const std::string&)> onLoadNewScene) {
    if (sceneName.empty()) throw GameLogicException("要加载的场景名不能为空");
    // The scene stays open under the same name, so onLoadNewScene is not called.
    if (sceneName == currentSceneName) {
        const std::string shortName = UnfoldSceneName(currentSceneName);
        SceneElementSystem::FilterElementByInterface<ISceneElementOnSceneReset>(
            [&shortName](ISceneElementOnSceneReset* e) { e->OnSceneReset(shortName); });
        co_return;
    }
    // Empty on the first load, when there is nothing to unload. Otherwise the elements are told
    // before the unload, while they still exist.
    if (!currentSceneName.empty()) {
        const std::string shortName = UnfoldSceneName(currentSceneName);
        SceneElementSystem::FilterElementByInterface<ISceneElementBeforeSceneUnload>(
            [&shortName](ISceneElementBeforeSceneUnload* e) { e->OnBeforeSceneUnload(shortName); });
        co_await SceneUtility::UnloadSceneAsync(currentSceneName);
    }
    co_await SceneUtility::LoadSceneAsync(sceneName);
    const std::string shortName = UnfoldSceneName(sceneName);
    SceneElementSystem::FilterElementByInterface<ISceneElementAfterSceneLoad>(
        [&shortName](ISceneElementAfterSceneLoad* e) { e->OnAfterSceneLoad(shortName); });
    // Recorded last, after the new scene's elements have been notified.
    onLoadNewScene(sceneName);
}

}  // namespace hitch
