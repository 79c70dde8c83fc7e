#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "platform/assets/AssetDatabase.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "platform/framework/ResourceService.h"
#include "runtime/AssetPathUtility.h"

namespace hitch {

/// A load that failed; the message names the asset path and the cause.
class ResourceLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The one place through which game code loads assets. The callback style returns a resource
/// id (from 0, never reused; -1 when nothing was started) so that a caller can say it no
/// longer wants the result; the awaitable style serves the start-up and the form helpers.
/// A failed load completes an awaiting task with a ResourceLoadException naming the asset
/// path (it never waits for ever); the callback style logs it and never calls the action.
class ResourceUtility {
public:
    template <class T>
    static int LoadAssetWithAbsolutePath(const std::string& absoluteAssetPath,
                                         std::function<void(std::shared_ptr<T>)> onLoadComplete) {
        if (!onLoadComplete) return -1;
        platform::AssetDatabase::EnsureRegistered<T>();
        return Load(absoluteAssetPath, typeid(T), Adapt<T>(std::move(onLoadComplete), false), nullptr);
    }
    template <class T>
    static int LoadAssetWithRelativePath(const std::string& relativeAssetPath,
                                         std::function<void(std::shared_ptr<T>)> onLoadComplete) {
        return LoadAssetWithAbsolutePath<T>(AssetPathUtility::GetCommonAssetPath(relativeAssetPath),
                                            std::move(onLoadComplete));
    }
    /// As above, with `onLoadFailure` called with the error (naming the asset) instead of the
    /// failure being logged.
    template <class T>
    static int LoadAssetWithRelativePath(const std::string& relativeAssetPath,
                                         std::function<void(std::shared_ptr<T>)> onLoadComplete,
                                         std::function<void(const std::string&)> onLoadFailure) {
        if (!onLoadComplete) return -1;
        platform::AssetDatabase::EnsureRegistered<T>();
        return Load(AssetPathUtility::GetCommonAssetPath(relativeAssetPath), typeid(T),
                    Adapt<T>(std::move(onLoadComplete), false), std::move(onLoadFailure));
    }

    /// Yields the asset (null when the delivered object is not a T); a failed load faults.
    template <class T>
    static platform::Task<std::shared_ptr<T>> LoadAssetAsync(std::string assetPath,
                                                             bool isRelativePath = true) {
        platform::AssetDatabase::EnsureRegistered<T>();
        platform::CompletionSource<std::shared_ptr<T>> source;
        std::string path = isRelativePath ? AssetPathUtility::GetCommonAssetPath(assetPath) : assetPath;
        Load(path, typeid(T),
             Adapt<T>([source](std::shared_ptr<T> a) mutable { source.TrySetResult(std::move(a)); }, false),
             [source](const std::string& error) mutable {
                 source.TrySetException(std::make_exception_ptr(ResourceLoadException(error)));
             });
        co_return co_await source;
    }
    /// As above (always relative); when cancellation was requested by the time the asset
    /// arrives, the asset is released and the task yields null.
    template <class T>
    static platform::Task<std::shared_ptr<T>> LoadAssetAsync(std::string assetPath,
                                                             platform::CancellationToken cs) {
        std::shared_ptr<T> asset = co_await LoadAssetAsync<T>(assetPath, true);
        if (cs.IsCancellationRequested()) {
            UnLoadAsset(asset.get());
            co_return nullptr;
        }
        co_return asset;
    }

    /// Loads "UI/Sprites/<name>.png"; the action receives the asset only when its class is
    /// exactly SpriteT.
    template <class SpriteT>
    static int LoadSprite(const std::string& spritePath,
                          std::function<void(std::shared_ptr<SpriteT>)> onLoadComplete) {
        return Load(AssetPathUtility::GetSpritePath(spritePath), typeid(SpriteT),
                    Adapt<SpriteT>(std::move(onLoadComplete), true), nullptr);
    }

    /// Gives back one load of the asset. Null, destroyed assets or no service: nothing.
    static void UnLoadAsset(platform::Object* asset);
    /// The load goes on, but its asset is released on arrival instead of being delivered.
    static void TryStopLoadingResource(int resourceId);
    static bool IsLoading(int resourceId);

private:
    using Deliver = std::function<void(const std::shared_ptr<platform::Object>&)>;
    using Fail = std::function<void(const std::string& error)>;

    template <class T>
    static Deliver Adapt(std::function<void(std::shared_ptr<T>)> action, bool exactClass) {
        return [action = std::move(action), exactClass](const std::shared_ptr<platform::Object>& object) {
            std::shared_ptr<T> asset = std::dynamic_pointer_cast<T>(object);
            if (exactClass && asset) {
                const platform::Object& loaded = *object;  // typeid of a plain reference: no call inside
                if (typeid(loaded) != typeid(T)) asset.reset();
            }
            if (action) action(std::move(asset));
        };
    }
    static int Load(const std::string& path, std::type_index type, Deliver deliver, Fail fail);
};

}  // namespace hitch
