#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/EntityLoadResult.h"

namespace hitch {

class GameEntityLogic;

/// The game's entry to entities. Each operation forwards to the current EntitySystem and
/// does nothing (returning null) when there is none.
class EntityUtility {
public:
    static std::shared_ptr<EntityLoadResult> ShowEntity(const std::string& entityAssetPath,
                                                        const std::string& groupName,
                                                        std::function<void(GameEntityLogic*)> onShowComplete);
    static void HideEntity(int entityId);
    static void HideEntity(GameEntityLogic* entity);
    /// Cancels a show that has not completed yet.
    static void TryStopLoading(const std::shared_ptr<EntityLoadResult>& loadResult);
};

}  // namespace hitch
