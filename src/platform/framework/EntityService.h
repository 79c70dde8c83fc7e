#pragma once
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/Entity.h"
#include "platform/framework/EntityGroup.h"
#include "platform/framework/EntityHelper.h"
#include "platform/framework/FrameworkService.h"
#include "platform/framework/ListenerList.h"

namespace hitch::platform {

/// What the entity service tells its listeners.
struct EntityServiceListener {
    /// The entity is shown (its instance active, OnShow run). (entity, load seconds, user data)
    std::function<void(Entity*, float, const std::any&)> showSuccess;
    /// The entity could not be shown. (entity id, asset path, group name, error message, user data)
    std::function<void(int, const std::string&, const std::string&, const std::string&, const std::any&)>
        showFailure;
    /// (entity id, asset path, group name, user data)
    std::function<void(int, const std::string&, const std::string&, const std::any&)> hideComplete;
};

/// Shows entities from template assets, pooled per group. A show is carried out by a later
/// update of the service (the frame loop's framework update), from the pool when an unused
/// instance of the same asset exists, otherwise by loading the template; it ends in one
/// success or one failure notice. Hiding a loading entity cancels it: no notice follows.
class EntityService final : public FrameworkService {
public:
    EntityService();
    ~EntityService() override;
    EntityService(const EntityService&) = delete;
    EntityService& operator=(const EntityService&) = delete;

    /// The framework's service, or null when none was made.
    static EntityService* Current();
    int UpdateOrder() const override { return 20; }
    void Update(float elapseSeconds, float realElapseSeconds) override;

    void SetHelper(std::unique_ptr<EntityHelper> helper);

    bool HasEntityGroup(const std::string& name) const;
    /// False when a group of that name exists already.
    bool AddEntityGroup(const std::string& name, float instanceAutoReleaseInterval, int instanceCapacity,
                        float instanceExpireTime, int instancePriority);
    EntityGroup* GetEntityGroup(const std::string& name) const;

    /// Throws std::invalid_argument for an id that is shown or loading, or an unknown group.
    void ShowEntity(int entityId, const std::string& entityAssetPath, const std::string& entityGroupName,
                    int priority = 0, std::any userData = {});
    /// Hides a shown entity (OnHide, instance back to its pool) or cancels a loading one.
    /// Unknown ids are ignored.
    void HideEntity(int entityId, std::any userData = {});
    void HideEntity(Entity* entity, std::any userData = {});
    bool IsLoadingEntity(int entityId) const;
    /// Cancels a loading entity and hands back its user data (empty when it was not loading).
    std::any CancelLoading(int entityId);
    bool HasEntity(int entityId) const;
    Entity* GetEntity(int entityId) const;
    int EntityCount() const { return static_cast<int>(shown_.size()); }

    int AddListener(EntityServiceListener listener);
    void RemoveListener(int id);

    /// Carries out the shows requested before this update, then the groups' release passes.
    void Update();
    /// Hides every entity (as shutdown) and releases every instance.
    void Shutdown() override;

private:
    struct Request {
        int entityId;
        std::string assetPath;
        std::string groupName;
        std::any userData;
        int tick;
        double startTime;
    };
    struct Shown {
        EntityGroup* group;
        size_t instance;
    };

    void CarryOut(Request& request);
    void ReleaseUnused(EntityGroup& group, bool all);

    std::unique_ptr<EntityHelper> helper_;
    Ref<GameObject> root_;
    std::vector<std::unique_ptr<EntityGroup>> groups_;
    std::deque<Request> pending_;
    std::map<int, Shown> shown_;
    ListenerList<EntityServiceListener> listeners_{"EntityService listener"};
    int tick_ = 0;
    bool shutDown_ = false;
};

}  // namespace hitch::platform
