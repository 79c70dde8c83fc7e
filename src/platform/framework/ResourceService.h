#pragma once
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/framework/FrameworkService.h"

namespace hitch::platform {

enum class LoadResourceStatus { Success, NotExist, NotReady, DependencyError, TypeError, AssetError };

/// Callbacks of one asset load; exactly one of them is called, later, on the main thread.
struct LoadAssetCallbacks {
    /// (asset path, asset, load duration in seconds, user data)
    std::function<void(const std::string&, const std::shared_ptr<Object>&, float, const std::any&)> success;
    /// (asset path, status, error message naming the file and the cause, user data)
    std::function<void(const std::string&, LoadResourceStatus, const std::string&, const std::any&)> failure;
};

/// Loads assets by asset path and type. A load always arrives on a later frame, from the
/// service's update (the framework update of the frame loop), success or failure: a caller
/// never waits for ever. Loaded assets are shared and counted: every successful load is
/// matched by one UnloadAsset, and the last one releases the asset.
class ResourceService final : public FrameworkService {
public:
    ResourceService();
    ~ResourceService() override;
    ResourceService(const ResourceService&) = delete;
    ResourceService& operator=(const ResourceService&) = delete;

    /// The service of the running framework, or null.
    /// The framework's service, or null when none was made.
    static ResourceService* Current();
    int UpdateOrder() const override { return 10; }
    void Update(float elapseSeconds, float realElapseSeconds) override;

    /// In the editor resource mode assets are read straight from the project and there is
    /// nothing to initialise.
    bool EditorResourceMode() const { return editorResourceMode_; }
    void SetEditorResourceMode(bool editor) { editorResourceMode_ = editor; }
    /// Prepares the resources (the asset index); `onComplete` runs at a later update.
    void InitResources(std::function<void()> onComplete);
    bool Initialised() const { return initialised_; }

    void LoadAsset(const std::string& assetPath, std::type_index type, LoadAssetCallbacks callbacks,
                   int priority = 0, std::any userData = {});
    /// Gives back one load of the asset. Null, destroyed or unknown assets are ignored.
    void UnloadAsset(Object* asset);
    /// Loads waiting for delivery.
    int LoadingAssetCount() const { return static_cast<int>(pending_.size()); }
    /// Number of outstanding loads of a cached asset (0 when not loaded).
    int ReferenceCount(const Object* asset) const;

    /// Delivers the loads requested before this frame. Called once per frame.
    void Update();

private:
    struct Request {
        std::string assetPath;
        std::type_index type;
        LoadAssetCallbacks callbacks;
        int priority;
        std::any userData;
        int frame;
        double startTime;
    };
    struct Entry {
        std::shared_ptr<Object> asset;
        int references = 0;
    };

    bool editorResourceMode_ = false;
    bool initialised_ = false;
    std::deque<std::function<void()>> initCallbacks_;
    int initFrame_ = -1;
    std::deque<Request> pending_;
    std::map<std::pair<std::string, std::type_index>, Entry> cache_;
    std::unordered_map<const Object*, std::pair<std::string, std::type_index>> keys_;
    int tick_ = 0;  ///< count of updates so far
};

}  // namespace hitch::platform
