#pragma once
#include <functional>
#include <string>

#include "platform/async/Task.h"
#include "runtime/SystemBase.h"

namespace hitch {

/// Knows which landform and level scene are open and brings the current level's pair into
/// place: a scene already open is reset in place (its elements told), one that must change is
/// unloaded (after its elements are told) and the new one loaded.
class SceneLoadSystem final : public SystemBase<SceneLoadSystem> {
public:
    /// Reports 0.5 after the landform scene and 1 after the level scene.
    platform::Task<void> LoadCurrentLevelSceneAsync(std::function<void(float)> updateProgress = nullptr);

    const std::string& CurrentLandformScene() const { return currentLandformScene_; }
    const std::string& CurrentLevelScene() const { return currentLevelScene_; }

    /// The part after the last "/" ("LevelScene/12" → "12"); fails for an empty name or one
    /// ending in "/".
    static std::string UnfoldSceneName(const std::string& sceneName);

private:
    friend class SystemBase<SceneLoadSystem>;
    SceneLoadSystem() = default;
    platform::Task<void> LoadOrResetSceneAsync(std::string sceneName, std::string currentSceneName,
                                               std::function<void(const std::string&)> onLoadNewScene);

    std::string currentLandformScene_;
    std::string currentLevelScene_;
};

}  // namespace hitch
