/*
 * Queues scene loads and unloads and serves them in order from the frame update. Reading a scene's
 * JSON starts with the request, on another thread where there are threads, while the scene itself
 * is built in the update. Parsed documents of unchanged files are kept within a size budget and
 * reused by later loads. Outcomes go to the listeners first and then to the event service.
 */
#include "platform/framework/SceneService.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/async/Threads.h"
#include "platform/core/Debug.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkEvents.h"
#include "platform/framework/FrameworkServices.h"

namespace hitch::platform {

SceneService::SceneService() = default;

SceneService::~SceneService() {}

SceneService* SceneService::Current() {
    return FrameworkServices::Peek<SceneService>();
}

void SceneService::Update(float, float) {
    Update();
}

// Describes a file by size and write time, to tell whether a kept document still matches it.
// Without a stamp, a load neither uses a kept document nor leaves one behind.
std::optional<SceneService::FileStamp> SceneService::StampOf(const std::string& sceneAssetPath) {
    std::error_code error;
    std::filesystem::path file;
    try {
        file = AssetDatabase::FilePath(sceneAssetPath);
    } catch (const std::exception&) {
        return std::nullopt;  // the read fails and says why
    }
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    stamp.written = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return stamp;
}

// Stores or refreshes a document and then drops the least recently loaded ones until the total
// fits the budget. The total counts the size of the files' text, not the memory of the parsed
// JSON.
void SceneService::Keep(const std::string& key, const FileStamp& stamp,
                        const std::shared_future<nlohmann::json>& document) {
    auto [it, added] = kept_.try_emplace(key);
    // Takes out the size of the document being replaced. If a 300-byte file has grown to 500, the
    // total rises by 200.
    if (!added) keptBytes_ -= it->second.stamp.size;
    it->second = KeptDocument{stamp, document, ++loads_};
    keptBytes_ += stamp.size;
    // The last document stays even when it alone exceeds the budget. The one just stored has the
    // highest load number, so it is not the one dropped here.
    while (keptBytes_ > kKeptTextBytes && kept_.size() > 1) {
        auto oldest = kept_.begin();
        for (auto k = kept_.begin(); k != kept_.end(); ++k)
            if (k->second.lastLoad < oldest->second.lastLoad) oldest = k;
        keptBytes_ -= oldest->second.stamp.size;
        // Requests that hold a copy of the shared future can still use the document after this.
        kept_.erase(oldest);
    }
}

void SceneService::LoadScene(const std::string& sceneAssetPath, int /*priority*/, std::any userData) {
    Request r{true, sceneAssetPath, std::move(userData), tick_, Time::RealtimeSinceStartupAsDouble(), {}, {}};
    // Taken before the read starts. If the file changes in between, the kept stamp is the older
    // one, so the next load sees a difference and reads again.
    r.stamp = StampOf(sceneAssetPath);
    // The root is part of the key, so the same scene path under another asset root has its own
    // document.
    if (auto kept = kept_.find(AssetDatabase::Root() + '\n' + sceneAssetPath);
        r.stamp && kept != kept_.end() && kept->second.stamp == *r.stamp) {
        // A document is kept only after a scene was built from it, so this future is already
        // complete and the update does not wait for it.
        r.document = kept->second.document;
        kept->second.lastLoad = ++loads_;
        pending_.push_back(std::move(r));
        return;
    }
    // Captures a copy of the path, since the read can run after the caller's string is gone.
    auto read = [path = sceneAssetPath] { return AssetDatabase::ReadJson(path); };
    // Read off the main thread; a build without threads (the browser's) reads the file when the
    // request is served, at the next update, from memory (its assets are preloaded).
    r.document = std::async(ThreadsAvailable() ? std::launch::async : std::launch::deferred, read).share();
    pending_.push_back(std::move(r));
}

void SceneService::UnloadScene(const std::string& sceneAssetPath, std::any userData) {
    // Goes behind earlier requests. With a load and an unload of one scene asked for in the same
    // frame, the next update loads it first, and the unload then finds it.
    pending_.push_back(Request{
        false, sceneAssetPath, std::move(userData), tick_, Time::RealtimeSinceStartupAsDouble(), {}, {}});
}

bool SceneService::SceneIsLoaded(const std::string& path) const {
    return loaded_.count(path) != 0;
}

// A request leaves the queue before it is served, so during its own notices this no longer counts
// it.
bool SceneService::SceneIsLoading(const std::string& path) const {
    for (const Request& r : pending_)
        if (r.load && r.path == path) return true;
    return false;
}

bool SceneService::SceneIsUnloading(const std::string& path) const {
    for (const Request& r : pending_)
        if (!r.load && r.path == path) return true;
    return false;
}

Scene* SceneService::GetScene(const std::string& path) const {
    auto it = loaded_.find(path);
    return it == loaded_.end() ? nullptr : it->second;
}

int SceneService::AddListener(SceneServiceListener listener) {
    return listeners_.Add(std::move(listener));
}

void SceneService::RemoveListener(int id) {
    listeners_.Remove(id);
}

namespace {
// Scene notices also go out through the event service, delivered next frame.
void FireEvent(EventArgs* e) {
    // Without an event service nobody would take over the event object, so it goes straight back
    // to its pool.
    if (EventService* events = FrameworkServices::Peek<EventService>())
        events->Fire(nullptr, e);
    else
        ReferencePool::Release(e);
}
}  // namespace

void SceneService::Update() {
    // Requests stamped with an earlier tick were made before this update began; those made
    // by the callbacks below wait for the next frame.
    const int frame = ++tick_;
    size_t count = 0;
    while (count < pending_.size() && pending_[count].frame < frame) ++count;
    for (size_t i = 0; i < count; ++i) {
        Request r = std::move(pending_.front());
        pending_.pop_front();
        if (r.load) {
            std::string error;
            Scene* scene = nullptr;
            // A scene that is already loaded makes the request fail instead of opening it twice.
            // Of two loads of one path asked for in the same frame, the first succeeds and the
            // second reports this error.
            if (loaded_.count(r.path)) {
                error = r.path + ": the scene is already loaded";
            } else {
                try {
                    // Waits here if the read has not finished, and does the read itself when it
                    // was deferred. An exception from the read is thrown again by get, so a failed
                    // read ends as a load failure like a failed build.
                    scene = ObjectLoader::LoadSceneDocument(r.document.get(), r.path);
                } catch (const std::exception& e) {
                    error = e.what();
                }
            }
            if (!scene) {
                listeners_.Notify([&](SceneServiceListener& l) {
                    if (l.loadFailure) l.loadFailure(r.path, error, r.userData);
                });
                FireEvent(LoadSceneFailureEventArgs::Create(r.path, error, r.userData));
                continue;
            }
            // Recorded before the notices, so a listener can already get the scene by its path.
            loaded_[r.path] = scene;
            // For a reused document this replaces the entry with itself, which leaves the total
            // unchanged and marks it as just loaded.
            if (r.stamp) Keep(AssetDatabase::Root() + '\n' + r.path, *r.stamp, r.document);
            // Runs from the LoadScene call to the finished scene, including the wait for this
            // update but not the time the listeners take.
            float duration = static_cast<float>(Time::RealtimeSinceStartupAsDouble() - r.startTime);
            // Progress is reported once, as complete, right before the success notice.
            listeners_.Notify([&](SceneServiceListener& l) {
                if (l.loadUpdate) l.loadUpdate(r.path, 1.0f, r.userData);
            });
            FireEvent(LoadSceneUpdateEventArgs::Create(r.path, 1.0f, r.userData));
            listeners_.Notify([&](SceneServiceListener& l) {
                if (l.loadSuccess) l.loadSuccess(r.path, duration, r.userData);
            });
            FireEvent(LoadSceneSuccessEventArgs::Create(r.path, duration, r.userData));
        } else {
            auto it = loaded_.find(r.path);
            if (it == loaded_.end()) {
                Debug::LogWarning("SceneService: " + r.path + " is not loaded and cannot be unloaded");
                listeners_.Notify([&](SceneServiceListener& l) {
                    if (l.unloadFailure) l.unloadFailure(r.path, r.userData);
                });
                FireEvent(UnloadSceneFailureEventArgs::Create(r.path, r.userData));
                continue;
            }
            // This pointer may refer to a scene that is already gone, so it is only compared with
            // the open scenes until one matches.
            Scene* scene = it->second;
            // Forgotten before the notices, so listeners find the path no longer loaded and may
            // ask for it again.
            loaded_.erase(it);
            // The scene may have been closed behind the service's back; only open ones are unloaded.
            for (int s = 0; s < SceneManager::SceneCount(); ++s)
                if (SceneManager::GetSceneAt(s) == scene) {
                    SceneManager::UnloadScene(scene);
                    break;
                }
            // Also reported when the scene had already been closed elsewhere, since the outcome is
            // the same.
            listeners_.Notify([&](SceneServiceListener& l) {
                if (l.unloadSuccess) l.unloadSuccess(r.path, r.userData);
            });
            FireEvent(UnloadSceneSuccessEventArgs::Create(r.path, r.userData));
        }
    }
}

}  // namespace hitch::platform
