#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/framework/EventArgs.h"
#include "platform/framework/EventSubscription.h"
#include "platform/framework/ReferencePool.h"
#include "runtime/EntityLoadResult.h"
#include "runtime/RequestRecords.h"
#include "runtime/SystemBase.h"

namespace hitch {

class GameEntityLogic;

/// Shows and hides the game's entities through the framework's entity service and tells the
/// caller when its entity is there. Entity ids start at 1 and are never reused in a run. A show
/// still loading when the system is detached (a quit) gives its record back unanswered.
class EntitySystem final : public SystemBase<EntitySystem> {
public:
    /// The request record of a show, kept by the system while the show loads.
    class ShowEntityCallbacks final : public platform::IReference {
    public:
        int entityId = -1;
        std::function<void(GameEntityLogic*)> onShowComplete;
        std::function<void(const std::string& errorMessage)> onShowFailure;
        std::function<void()> onShowCancelled;  ///< the load was stopped by a hide
        std::shared_ptr<EntityLoadResult> result;
        void Clear() override;
    };

    /// Shows the entity asset (relative, "Car/Truck_01") in the group. `onShowFailure` is called
    /// with the error (naming the asset) when it cannot be shown, `onShowCancelled` when a hide
    /// stops the load first.
    std::shared_ptr<EntityLoadResult> ShowEntity(
        const std::string& entityAssetPath, const std::string& groupName,
        std::function<void(GameEntityLogic*)> onShowComplete,
        std::function<void(const std::string&)> onShowFailure = nullptr,
        std::function<void()> onShowCancelled = nullptr);
    bool IsEntityLoading(int entityId) const;
    void HideEntity(GameEntityLogic* entityLogic);
    /// Ids of 0 or less are ignored. Hiding an id still loading cancels the load: its result
    /// completes and its cancel callback runs.
    void HideEntity(int entityId);
    /// The last id handed out.
    int LastEntityId() const { return entityId_; }

protected:
    void OnSystemAttached() override;
    void OnSystemDetached() override;

private:
    friend class SystemBase<EntitySystem>;
    EntitySystem() = default;
    void OnShowEntitySuccess(void* sender, platform::EventArgs& e);
    void OnShowEntityFailure(void* sender, platform::EventArgs& e);

    int entityId_ = 0;
    platform::EventSubscription showSuccess_;
    platform::EventSubscription showFailure_;
    RequestRecords records_;  ///< the shows still loading
};

}  // namespace hitch
