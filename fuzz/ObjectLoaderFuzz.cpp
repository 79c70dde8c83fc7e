// The object loader over the game's own component types: object templates (".prefab"),
// scenes (".scene") and settings records (".asset"). The input's shape picks the reader:
// a "$type" member is a settings file, "objects" a scene, anything else a template.
// References to other assets resolve against the shipped assets, so a mutated template
// still reaches meshes, materials and settings.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "game/GameMain.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectRuntime.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/uikit/UIRenderer.h"

namespace fs = std::filesystem;
using namespace hitch::platform;

namespace {

constexpr const char* kSettingsPath = "Assets/Game/Fuzz/Input.asset";
constexpr const char* kScenePath = "Assets/Game/Fuzz/Input.scene";
constexpr const char* kTemplatePath = "Assets/Game/Fuzz/Input.prefab";

std::string g_root;

// An assets folder of this process: the shipped folders linked in, and one real folder
// for the input, so nothing is ever written into the source tree.
void MakeAssetsRoot() {
    g_root = (fs::temp_directory_path() / ("hitch-fuzz-assets-" + std::to_string(getpid()))).string();
    fs::remove_all(g_root);
    fs::create_directories(fs::path(g_root) / "Game" / "Fuzz");
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(HITCH_SOURCE_ASSETS_DIR) / "Game"))
        fs::create_directory_symlink(e.path(), fs::path(g_root) / "Game" / e.path().filename());
    AssetDatabase::SetRoot(g_root);
}

void RemoveAssetsRoot() {
    std::error_code ec;
    fs::remove_all(g_root, ec);  // the links only, never what they point at
}

void DestroyNow(Object* object) {
    Object::Destroy(object);
    ObjectRuntime::Get().ProcessDestroyed();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AppConfig config;
    config.headless = true;
    config.quiet = true;
    config.dataDir = (fs::temp_directory_path() / ("hitch-fuzz-data-" + std::to_string(getpid()))).string();
    // The game's services live for the whole run and are never torn down: the engine's own
    // statics go first at exit, and a shutdown after them would read freed scenes.
    static Application* app = new Application(config);
    app->Initialise();
    hitch::RegisterGameComponents();
    static RenderSystem* render = new RenderSystem(*app, RenderBackend::Null);
    static UIRenderer* uiRenderer = new UIRenderer(*render);
    (void)uiRenderer;
    MakeAssetsRoot();
    std::atexit([] {
        RemoveAssetsRoot();
        std::error_code ec;
        fs::remove_all(Application::PersistentDataPath(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    const bool settings = doc.is_object() && doc.contains("$type");
    const bool scene = doc.is_object() && doc.contains("objects");
    try {
        if (settings) {
            std::ofstream(fs::path(g_root) / "Game/Fuzz/Input.asset", std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
            AssetDatabase::ClearCache();
            AssetDatabase::Load(kSettingsPath, typeid(Asset));
        } else if (scene) {
            Scene* loaded = ObjectLoader::LoadSceneDocument(doc, kScenePath);
            SceneManager::UnloadScene(loaded);
            ObjectRuntime::Get().ProcessDestroyed();
        } else {
            DestroyNow(ObjectLoader::Instantiate(doc, kTemplatePath));
        }
    } catch (const std::exception&) {
        // A bad file is an error naming it; nothing may be left behind (checked below).
    }
    ObjectRuntime::Get().ProcessDestroyed();
    if (SceneManager::SceneCount() != 1) std::abort();
    std::vector<GameObject*> roots;
    SceneManager::GetActiveScene()->GetRootGameObjects(roots);
    for (GameObject* root : roots) DestroyNow(root);  // what Awake made on its own
    return 0;
}
