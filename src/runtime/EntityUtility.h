#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "runtime/EntityLoadResult.h"
#include "util/GameLogicException.h"

namespace hitch {

class GameEntityLogic;

/// The game's entry to entities. Each operation forwards to the current EntitySystem and
/// does nothing (returning null) when there is none.
class EntityUtility {
public:
    static std::shared_ptr<EntityLoadResult> ShowEntity(const std::string& entityAssetPath,
                                                        const std::string& groupName,
                                                        std::function<void(GameEntityLogic*)> onShowComplete);
    /// Completes with the shown logic (then calls `onComplete`), or faults with an error naming
    /// the asset when it cannot be shown, or with platform::OperationCanceledException when a hide
    /// stops the load. Null at once without an entity system.
    static platform::Task<GameEntityLogic*> ShowEntityAsync(std::string entityAssetPath,
                                                            std::string groupName,
                                                            std::function<void()> onComplete = nullptr);
    /// As above, cast to T; a logic of another type is an error.
    template <class T>
    static platform::Task<T*> ShowEntityAsync(std::string entityAssetPath, std::string groupName,
                                              std::function<void()> onComplete = nullptr) {
        GameEntityLogic* logic = co_await ShowEntityAsync(entityAssetPath, groupName, std::move(onComplete));
        T* typed = dynamic_cast<T*>(logic);
        if (logic && !typed)
            throw GameLogicException("The entity " + entityAssetPath + " is not the logic asked for");
        co_return typed;
    }
    static void HideEntity(int entityId);
    static void HideEntity(GameEntityLogic* entity);
    /// Cancels a show that has not completed yet.
    static void TryStopLoading(const std::shared_ptr<EntityLoadResult>& loadResult);
};

}  // namespace hitch
