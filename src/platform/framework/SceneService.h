#pragma once
#include <any>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/FrameworkService.h"
#include "platform/framework/ListenerList.h"

namespace hitch::platform {

class Scene;

/// What the scene service tells its listeners; every notice carries the request's user data.
struct SceneServiceListener {
    std::function<void(const std::string& assetPath, float duration, const std::any& userData)> loadSuccess;
    std::function<void(const std::string& assetPath, const std::string& errorMessage,
                       const std::any& userData)>
        loadFailure;
    std::function<void(const std::string& assetPath, float progress, const std::any& userData)> loadUpdate;
    std::function<void(const std::string& assetPath, const std::any& userData)> unloadSuccess;
    std::function<void(const std::string& assetPath, const std::any& userData)> unloadFailure;
};

/// Adds scenes to those already open (additive loading) and unloads them, by scene asset
/// path ("Assets/Game/Scene/LevelScene/1.scene"). Requests are carried out on a later frame
/// by the service's update; every load ends in exactly one success or failure notice (a
/// missing or broken scene file fails with the file and the cause), after zero or more
/// progress notices, and every unload in one unload notice. The file is read and parsed on a
/// worker thread from the moment of the request; the objects are made on the main thread at the
/// next update, which waits for the worker if it is not done, so a run stays deterministic.
/// The documents of scenes loaded lately are kept (up to kKeptTextBytes of their files, the
/// least lately loaded dropped first), so that a scene that comes back (a landform shared by
/// many levels, a level played again) is not read and parsed again; a kept document serves only
/// while its file keeps the size and time of writing it was read with.
class SceneService final : public FrameworkService {
public:
    SceneService();
    ~SceneService() override;
    SceneService(const SceneService&) = delete;
    SceneService& operator=(const SceneService&) = delete;

    /// The framework's service, or null when none was made.
    static SceneService* Current();
    int UpdateOrder() const override { return 30; }
    void Update(float elapseSeconds, float realElapseSeconds) override;

    void LoadScene(const std::string& sceneAssetPath, int priority = 0, std::any userData = {});
    void UnloadScene(const std::string& sceneAssetPath, std::any userData = {});
    bool SceneIsLoaded(const std::string& sceneAssetPath) const;
    bool SceneIsLoading(const std::string& sceneAssetPath) const;
    bool SceneIsUnloading(const std::string& sceneAssetPath) const;
    /// The open scene loaded from that path, or null.
    Scene* GetScene(const std::string& sceneAssetPath) const;

    int AddListener(SceneServiceListener listener);
    void RemoveListener(int id);

    /// Carries out the requests made before this frame. Called once per frame.
    void Update();

    /// Bytes of scene files whose documents are kept at most.
    static constexpr uintmax_t kKeptTextBytes = 1024 * 1024;

private:
    /// A file as it was when read: a kept document serves while the file still matches.
    struct FileStamp {
        uintmax_t size = 0;
        std::filesystem::file_time_type written;
        bool operator==(const FileStamp&) const = default;
    };
    struct KeptDocument {
        FileStamp stamp;
        std::shared_future<nlohmann::json> document;
        uint64_t lastLoad = 0;  ///< order of the loads that used it
    };
    static std::optional<FileStamp> StampOf(const std::string& sceneAssetPath);
    /// `key` names the assets folder and the path, so that another folder is another file.
    void Keep(const std::string& key, const FileStamp& stamp,
              const std::shared_future<nlohmann::json>& document);

    struct Request {
        bool load;
        std::string path;
        std::any userData;
        int frame;
        double startTime;
        /// The scene file, read and parsed on a worker thread while the frame goes on.
        std::shared_future<nlohmann::json> document;
        std::optional<FileStamp> stamp;  ///< of the file read, when it could be taken
    };

    std::deque<Request> pending_;
    std::map<std::string, Scene*> loaded_;
    std::map<std::string, KeptDocument> kept_;
    uintmax_t keptBytes_ = 0;
    uint64_t loads_ = 0;
    ListenerList<SceneServiceListener> listeners_{"SceneService listener"};
    int tick_ = 0;  ///< count of updates so far
};

}  // namespace hitch::platform
