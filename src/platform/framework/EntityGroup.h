#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace hitch::platform {

class Entity;

/// A named pool of entity instances with its release rules. Unused instances are released
/// every `instanceAutoReleaseInterval` seconds when there are more than `instanceCapacity`
/// of them (oldest first) or when they have been unused for `instanceExpireTime` seconds.
class EntityGroup {
public:
    EntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity,
                float instanceExpireTime, int instancePriority, GameObject* helper)
        : name_(std::move(name)),
          autoReleaseInterval_(instanceAutoReleaseInterval),
          capacity_(instanceCapacity),
          expireTime_(instanceExpireTime),
          priority_(instancePriority),
          helper_(helper) {}

    const std::string& Name() const { return name_; }
    float InstanceAutoReleaseInterval() const { return autoReleaseInterval_; }  ///< seconds
    int InstanceCapacity() const { return capacity_; }
    float InstanceExpireTime() const { return expireTime_; }  ///< seconds
    int InstancePriority() const { return priority_; }
    /// The object under which the group's instances live.
    GameObject* Helper() const { return helper_.Get(); }
    /// Shown entities of the group.
    int EntityCount() const;
    /// Pooled instances, shown or not.
    int InstanceCount() const { return static_cast<int>(instances_.size()); }

private:
    friend class EntityService;
    struct Instance {
        Ref<GameObject> gameObject;
        std::string assetPath;
        Ref<Entity> entity;
        bool inUse = false;
        double lastUseTime = 0;  ///< seconds
    };

    std::string name_;
    float autoReleaseInterval_;
    int capacity_;
    float expireTime_;
    int priority_;
    Ref<GameObject> helper_;
    std::vector<Instance> instances_;
    float releaseTimer_ = 0;  ///< seconds since the last release pass
};

}  // namespace hitch::platform
