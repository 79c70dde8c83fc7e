#pragma once
#include <string>

namespace hitch {

/// Marker of the scene-element notifications; each notification derives from it.
class ISceneElementEventInterface {
public:
    virtual ~ISceneElementEventInterface() = default;
};

/// After a new level scene has loaded.
class ISceneElementAfterSceneLoad : public virtual ISceneElementEventInterface {
public:
    virtual void OnAfterSceneLoad(const std::string& sceneName) = 0;
};

/// Before the current level scene unloads.
class ISceneElementBeforeSceneUnload : public virtual ISceneElementEventInterface {
public:
    virtual void OnBeforeSceneUnload(const std::string& sceneName) = 0;
};

/// The current scene was requested again (a retry) and is reset instead of reloaded.
class ISceneElementOnSceneReset : public virtual ISceneElementEventInterface {
public:
    virtual void OnSceneReset(const std::string& sceneName) = 0;
};

}  // namespace hitch
