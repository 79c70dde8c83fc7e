/*
 * Hands asset loads to the resource service and tracks each by an id in one shared set. An id
 * stays in the set until its load is answered or stopped, and the callbacks erase it to learn
 * whether the result is still wanted. Stopping a load is nothing more than removing its id.
 */
#include "runtime/ResourceUtility.h"

#include <unordered_set>

#include "platform/core/Debug.h"
#include "platform/framework/FrameworkServices.h"

namespace hitch {

using namespace platform;

namespace {

struct State {
    std::unordered_set<int> loadingResourceIdSet;
    int nextResourceId = 0;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

int ResourceUtility::Load(const std::string& path, std::type_index type, Deliver deliver, Fail fail) {
    State& s = S();
    const int id = s.nextResourceId++;
    // Inserted before the service is called, so that a callback that runs at once already finds
    // its id.
    s.loadingResourceIdSet.insert(id);
    ResourceService* service = FrameworkServices::Get<ResourceService>();
    LoadAssetCallbacks callbacks;
    callbacks.success = [id, deliver = std::move(deliver)](const std::string&,
                                                           const std::shared_ptr<Object>& asset, float,
                                                           const std::any&) {
        if (!S().loadingResourceIdSet.erase(id)) {
            UnLoadAsset(asset.get());  // stopped: nobody wants it any more
            return;
        }
        deliver(asset);
    };
    callbacks.failure = [id, path, fail = std::move(fail)](const std::string&, LoadResourceStatus,
                                                           const std::string& error, const std::any&) {
        // The error of a stopped load goes to the log even when a fail callback was given.
        bool wanted = S().loadingResourceIdSet.erase(id) != 0;
        // For path a.png the error "not found" becomes "a.png: not found", while one that already
        // contains the path is kept as it is.
        std::string message = error.find(path) == std::string::npos ? path + ": " + error : error;
        if (fail && wanted)
            fail(message);
        else
            Debug::LogWarning("Resource load failed: " + message);
    };
    service->LoadAsset(path, type, std::move(callbacks));
    return id;
}

void ResourceUtility::UnLoadAsset(Object* asset) {
    if (!asset || asset->IsDestroyed()) return;
    if (ResourceService* service = FrameworkServices::Peek<ResourceService>()) service->UnloadAsset(asset);
}

void ResourceUtility::TryStopLoadingResource(int resourceId) {
    S().loadingResourceIdSet.erase(resourceId);
}

bool ResourceUtility::IsLoading(int resourceId) {
    return S().loadingResourceIdSet.count(resourceId) != 0;
}

}  // namespace hitch
