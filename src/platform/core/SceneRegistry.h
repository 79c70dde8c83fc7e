#pragma once
#include <memory>
#include <vector>

namespace hitch::platform {

class GameObject;
class Object;
class Scene;

/// Internal list of open scenes behind SceneManager.
class SceneRegistry {
public:
    static std::vector<std::unique_ptr<Scene>>& Scenes();
    static Scene* StartScene();
    /// Moves the released objects out of their scenes into `graveyard`.
    static void ReleaseSubtree(const std::vector<GameObject*>& subtree,
                               std::vector<std::unique_ptr<Object>>& graveyard);
    /// Moves an object and its subtree into another scene.
    static void MoveObjects(GameObject* root, Scene* to);
    /// Frees unloaded scenes whose objects are all gone.
    static void ReleaseClosedScenes();
    /// Leaves one empty start scene, active.
    static void ResetToStartScene();
};

}  // namespace hitch::platform
