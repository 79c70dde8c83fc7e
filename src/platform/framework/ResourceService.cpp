/*
 * Queues asset loads and delivers them from the frame update, in the order they were asked for.
 * Loaded assets are cached by path and type, and a second map leads from the asset pointer back to
 * that key, so unloading and counting need only the pointer. Both maps must change together.
 * Failures while loading become failure callbacks, or a log line when the request has none.
 */
#include "platform/framework/ResourceService.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/framework/FrameworkServices.h"

namespace hitch::platform {

// With --editor the assets are read straight from the source tree: nothing to initialise.
ResourceService::ResourceService() : editorResourceMode_(Application::IsEditor()) {}

ResourceService::~ResourceService() {}

ResourceService* ResourceService::Current() {
    return FrameworkServices::Peek<ResourceService>();
}

void ResourceService::Update(float, float) {
    Update();
}

void ResourceService::InitResources(std::function<void()> onComplete) {
    // Stamped with the count of updates so far. Asked for at tick 5, the callback runs in the
    // update that raises the count to 6; asked for during that update, it runs in update 7.
    initFrame_ = tick_;
    initCallbacks_.push_back(std::move(onComplete));
}

void ResourceService::LoadAsset(const std::string& assetPath, std::type_index type,
                                LoadAssetCallbacks callbacks, int priority, std::any userData) {
    pending_.push_back(Request{assetPath, type, std::move(callbacks), priority, std::move(userData), tick_,
                               Time::RealtimeSinceStartupAsDouble()});
}

void ResourceService::UnloadAsset(Object* asset) {
    if (!asset) return;
    auto key = keys_.find(asset);
    if (key == keys_.end()) return;
    auto it = cache_.find(key->second);
    // Keeps the asset while other loads are outstanding. After two loads the count goes from 2 to
    // 1 on the first unload, and the second one releases it.
    if (it == cache_.end() || --it->second.references > 0) return;
    // Moved out first, so the object outlives the erased cache entry and is still valid for
    // Destroy. Both maps have forgotten it by then.
    std::shared_ptr<Object> released = std::move(it->second.asset);
    cache_.erase(it);
    keys_.erase(key);
    // Marks it destroyed for Ref tests; holders of the shared pointer keep valid memory.
    Object::Destroy(released.get());
}

int ResourceService::ReferenceCount(const Object* asset) const {
    auto key = keys_.find(asset);
    if (key == keys_.end()) return 0;
    auto it = cache_.find(key->second);
    return it == cache_.end() ? 0 : it->second.references;
}

void ResourceService::Update() {
    // Requests stamped with an earlier tick were made before this update began; those made
    // by the callbacks below wait for the next frame.
    const int frame = ++tick_;
    if (!initCallbacks_.empty() && initFrame_ < frame) {
        // Set before the callbacks run, so they already see the service as initialised.
        initialised_ = true;
        // Moved to a local, so a callback that calls InitResources adds to the member and does not
        // disturb this loop.
        auto callbacks = std::move(initCallbacks_);
        initCallbacks_.clear();
        for (auto& cb : callbacks)
            if (cb) cb();
    }
    // Only requests made before this frame; a load asked for by a callback waits a frame.
    size_t count = 0;
    while (count < pending_.size() && pending_[count].frame < frame) ++count;
    for (size_t i = 0; i < count; ++i) {
        // Taken off the queue before its callbacks run. New requests go to the back, so the first
        // `count` entries remain the ones that were due.
        Request request = std::move(pending_.front());
        pending_.pop_front();
        auto key = std::make_pair(request.assetPath, request.type);
        std::shared_ptr<Object> asset;
        std::string error;
        LoadResourceStatus status = LoadResourceStatus::Success;
        auto it = cache_.find(key);
        // A cached asset that was destroyed elsewhere does not count as a hit and is loaded again.
        if (it != cache_.end() && it->second.asset && !it->second.asset->IsDestroyed()) {
            asset = it->second.asset;
        } else {
            try {
                if (!AssetDatabase::Exists(request.assetPath)) {
                    status = LoadResourceStatus::NotExist;
                    error = request.assetPath + ": the asset does not exist";
                } else {
                    asset = AssetDatabase::Load(request.assetPath, request.type);
                }
            } catch (const std::exception& e) {
                status = LoadResourceStatus::AssetError;
                error = e.what();
            }
            if (asset) {
                // A new entry starts with no references; the delivery below raises it to 1.
                cache_[key] = Entry{asset, 0};
                keys_.insert_or_assign(asset.get(), key);
            }
        }
        // Measured from the LoadAsset call, so it includes the wait for this update. Subtracting
        // as doubles keeps the precision that large clock values would lose as floats.
        float duration = static_cast<float>(Time::RealtimeSinceStartupAsDouble() - request.startTime);
        try {
            if (asset) {
                // Counted before the callback, so the callback may unload the asset at once. A
                // callback that throws still leaves its load counted.
                ++cache_[key].references;
                if (request.callbacks.success)
                    request.callbacks.success(request.assetPath, asset, duration, request.userData);
            } else if (request.callbacks.failure) {
                request.callbacks.failure(request.assetPath, status, error, request.userData);
            } else {
                Debug::LogError("Resource load failed: " + error);
            }
        } catch (const std::exception& e) {
            // A throwing callback is logged here, and the requests behind it are still served.
            Debug::LogException(e, "ResourceService load callback for " + request.assetPath);
        }
    }
}

}  // namespace hitch::platform
