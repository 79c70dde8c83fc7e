/*
 * Keeps the list of open scenes and passes ownership of game objects between scenes. The list is
 * made on first use together with the start scene, so the getters call OpenScenes() before they
 * read `activeScene` or `startScene`. An unloaded scene leaves the list at once but waits in
 * `closedScenes`, because its objects still point to it. ReleaseSubtree later moves those objects
 * to the graveyard, and ReleaseClosedScenes then frees the emptied scene.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRuntime.h"
#include "platform/core/SceneRegistry.h"

namespace hitch::platform {

namespace {

// Not set back by ResetToStartScene, so a later scene does not get the handle of an earlier one.
int nextSceneHandle = 1;
// Borrowed pointers, null until OpenScenes() first runs. They survive growth of the list, since
// the scenes themselves sit on the heap.
Scene* activeScene = nullptr;
Scene* startScene = nullptr;
std::vector<std::unique_ptr<Scene>> closedScenes;  // unloaded, objects still being released

std::vector<std::unique_ptr<Scene>>& OpenScenes() {
    static std::vector<std::unique_ptr<Scene>> scenes;
    if (scenes.empty()) {
        scenes.push_back(std::make_unique<Scene>("StartScene"));
        startScene = activeScene = scenes.back().get();
    }
    return scenes;
}

}  // namespace

Scene::Scene(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)), handle_(nextSceneHandle++) {}

Scene::~Scene() = default;

// Appends to `out` without clearing it. Destroyed objects stay in `objects_` until they are
// released, hence the check.
void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (auto& go : objects_)
        if (!go->IsDestroyed() && go->GetTransform()->Parent() == nullptr) out.push_back(go.get());
}

int Scene::RootCount() const {
    int n = 0;
    for (auto& go : objects_)
        if (!go->IsDestroyed() && go->GetTransform()->Parent() == nullptr) ++n;
    return n;
}

int Scene::ObjectCount() const {
    return static_cast<int>(
        std::count_if(objects_.begin(), objects_.end(), [](auto& go) { return !go->IsDestroyed(); }));
}

std::vector<std::unique_ptr<Scene>>& SceneRegistry::Scenes() {
    return OpenScenes();
}

Scene* SceneRegistry::StartScene() {
    OpenScenes();
    return startScene;
}

// Takes objects out of their scenes without freeing them; they live on until the caller empties
// the graveyard. An object listed twice is skipped the second time, as its `scene_` is null by
// then.
void SceneRegistry::ReleaseSubtree(const std::vector<GameObject*>& subtree,
                                   std::vector<std::unique_ptr<Object>>& graveyard) {
    for (GameObject* go : subtree) {
        Scene* scene = go->scene_;
        if (!scene) continue;
        auto& list = scene->objects_;
        auto it = std::find_if(list.begin(), list.end(), [go](auto& p) { return p.get() == go; });
        if (it != list.end()) {
            // The pointer is moved out before the erase, which would otherwise delete the object.
            graveyard.push_back(std::move(*it));
            list.erase(it);
        }
        go->scene_ = nullptr;
    }
}

// Works after ReleaseSubtree has emptied `objects_`; a scene that still holds objects waits for a
// later call.
void SceneRegistry::ReleaseClosedScenes() {
    std::erase_if(closedScenes, [](auto& s) { return s->objects_.empty(); });
}

void SceneRegistry::ResetToStartScene() {
    auto& scenes = OpenScenes();
    // Scenes are set to null first and the gaps erased afterwards, so the list does not change
    // while it is walked.
    for (auto& s : scenes)
        if (s.get() != startScene && s->objects_.empty()) s.reset();
    std::erase_if(scenes, [](auto& s) { return s == nullptr; });
    closedScenes.clear();
    // The scene that was active may have just been freed, so the pointer is set anew.
    activeScene = startScene;
}

// The new scene does not become active. Names and paths are not checked for duplicates; the
// lookups return the scene opened first.
Scene* SceneManager::CreateScene(std::string name, std::string path) {
    auto& scenes = OpenScenes();
    scenes.push_back(std::make_unique<Scene>(std::move(name), std::move(path)));
    return scenes.back().get();
}

void SceneManager::UnloadScene(Scene* scene) {
    auto& scenes = OpenScenes();
    if (!scene || scene == startScene) {
        if (scene) Debug::LogError("The start scene cannot be unloaded");
        return;
    }
    auto it = std::find_if(scenes.begin(), scenes.end(), [scene](auto& s) { return s.get() == scene; });
    // A second unload of the same scene ends here, as the first took it off the list.
    if (it == scenes.end()) return;
    // The roots are gathered in a list of their own, so destroying them does not depend on
    // `objects_` staying unchanged.
    std::vector<GameObject*> roots;
    scene->GetRootGameObjects(roots);
    for (GameObject* go : roots) Object::Destroy(go);
    scene->loaded_ = false;
    if (activeScene == scene) activeScene = startScene;
    // Ownership moves to `closedScenes` before the emptied slot is erased. Scenes behind it move
    // down one index for GetSceneAt.
    closedScenes.push_back(std::move(*it));
    scenes.erase(it);
}

Scene* SceneManager::GetActiveScene() {
    OpenScenes();
    return activeScene;
}

// Null and unloaded scenes are ignored without a message, and the active scene stays as it was.
void SceneManager::SetActiveScene(Scene* scene) {
    if (scene && scene->IsLoaded()) activeScene = scene;
}

int SceneManager::SceneCount() {
    return static_cast<int>(OpenScenes().size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& scenes = OpenScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : OpenScenes())
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) {
    for (auto& s : OpenScenes())
        if (s->Path() == path) return s.get();
    return nullptr;
}

// Moves the object first and then its children, depth first, so a parent comes before its children
// in the new list. `go` must not be in `to` already: adding to the list being searched could
// invalidate `it`.
void SceneRegistry::MoveObjects(GameObject* go, Scene* to) {
    GameObject::LookupsChanged();  // the scenes' order decides which of two namesakes is found
    Scene* from = go->scene_;
    if (from) {
        auto& list = from->objects_;
        auto it = std::find_if(list.begin(), list.end(), [go](auto& p) { return p.get() == go; });
        if (it != list.end()) {
            to->objects_.push_back(std::move(*it));
            list.erase(it);
        }
    }
    go->scene_ = to;
    for (Transform* child : go->GetTransform()->Children()) MoveObjects(child->GetGameObject(), to);
}

// Null arguments, a destroyed root and a move to its own scene do nothing. A child is refused with
// an error, because it would end up in another scene than its parent.
void SceneManager::MoveGameObjectToScene(GameObject* root, Scene* scene) {
    if (!root || !scene || root->GetScene() == scene || root->IsDestroyed()) return;
    if (root->GetTransform()->Parent()) {
        Debug::LogError("Only root objects can move to another scene ('" + root->Name() + "')");
        return;
    }
    SceneRegistry::MoveObjects(root, scene);
}

}  // namespace hitch::platform
