#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace hitch::platform {

/// Builds game objects from object templates (`.prefab`) and scenes (`.scene`); the format is
/// described in assets/FORMAT.md. Objects are made in two phases: every object and component
/// is created first (with the roots inactive), then every component reads its fields, so that
/// fields may refer to any object of the file by local id. Only then are the roots activated,
/// so Awake and OnEnable see their fields. A bad file throws an AssetError naming the file,
/// the object path and the field, and leaves no half-built objects behind.
class ObjectLoader {
public:
    using TransformFactory = std::function<std::unique_ptr<Transform>()>;

    /// Lets a module give objects another transform class ("RectTransform" for UI objects).
    static void RegisterTransformType(const std::string& typeName, TransformFactory factory);

    /// Instantiates a template document under `parent` (or at the root of `scene`, the active
    /// scene when null). `file` names the document in errors. Returns the root object.
    static GameObject* Instantiate(const nlohmann::json& prefab, const std::string& file,
                                   Transform* parent = nullptr, Scene* scene = nullptr);
    /// The same with the root made inactive whatever the document says, as if its "active"
    /// member were false (a form is made asleep and wakes when it opens).
    static GameObject* InstantiateInactive(const nlohmann::json& prefab, const std::string& file,
                                           Transform* parent = nullptr);
    /// Reads and instantiates the template at an asset path ("Assets/Game/Entity/Car/Truck_01.prefab").
    static GameObject* InstantiatePrefab(const std::string& assetPath, Transform* parent = nullptr,
                                         Scene* scene = nullptr);

    /// Creates the objects of a scene document in `scene`.
    static void LoadScene(const nlohmann::json& sceneDocument, const std::string& file, Scene& scene);
    /// Opens a new scene named after the file and fills it from the scene asset. On error the
    /// new scene is closed again and the AssetError propagates.
    static Scene* LoadSceneAsset(const std::string& assetPath);
    /// The same from a document already read (the scene service reads files off the main thread).
    static Scene* LoadSceneDocument(const nlohmann::json& sceneDocument, const std::string& assetPath);
};

}  // namespace hitch::platform
