#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hitch::platform {

class GameObject;

/// An open scene: owns its game objects. Several scenes are open at once; the start scene
/// stays the active one, where objects created at run time go.
class Scene {
public:
    explicit Scene(std::string name, std::string path = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Short name (file name without folder and extension), e.g. "Level_1".
    const std::string& Name() const { return name_; }
    /// Asset path the scene was loaded from, empty for scenes made in code.
    const std::string& Path() const { return path_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    /// Root objects not yet destroyed, in creation order.
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    int RootCount() const;
    /// All objects (roots and children) not yet destroyed.
    int ObjectCount() const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class ObjectRuntime;
    friend class SceneRegistry;
    friend class Transform;

    std::string name_;
    std::string path_;
    int handle_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> objects_;  // every object of the scene, any depth
};

/// The open scenes. Created empty at start-up with the start scene active.
class SceneManager {
public:
    static Scene* CreateScene(std::string name, std::string path = {});
    /// Destroys every object of the scene (deferred to the end of the frame) and closes it.
    /// The start scene cannot be unloaded.
    static void UnloadScene(Scene* scene);
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByPath(std::string_view path);
    static void MoveGameObjectToScene(GameObject* root, Scene* scene);
};

}  // namespace hitch::platform
