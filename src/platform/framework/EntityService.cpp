/*
 * Runs the life of pooled entities: ShowEntity only queues a request, and a later Update takes it
 * from the queue and carries it out with an idle instance or a new one. Shown entities are found
 * through a map from id to a group and an index into that group's instance list, so whatever
 * removes instances must also renumber the map. Hiding marks the instance idle, and timed release
 * passes destroy idle ones. Listeners and the event service hear of the outcome.
 */
#include "platform/framework/EntityService.h"

#include <algorithm>
#include <stdexcept>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkEvents.h"
#include "platform/framework/FrameworkServices.h"

namespace hitch::platform {

int EntityGroup::EntityCount() const {
    return static_cast<int>(
        std::count_if(instances_.begin(), instances_.end(), [](auto& i) { return i.inUse; }));
}

EntityService::EntityService() : helper_(std::make_unique<EntityHelper>()) {}

EntityService::~EntityService() {
    Shutdown();
}

EntityService* EntityService::Current() {
    return FrameworkServices::Peek<EntityService>();
}

void EntityService::Update(float, float) {
    Update();
}

// Null brings back the default helper, so helper_ can be used without a check.
void EntityService::SetHelper(std::unique_ptr<EntityHelper> helper) {
    helper_ = helper ? std::move(helper) : std::make_unique<EntityHelper>();
}

bool EntityService::HasEntityGroup(const std::string& name) const {
    return GetEntityGroup(name) != nullptr;
}

EntityGroup* EntityService::GetEntityGroup(const std::string& name) const {
    for (auto& g : groups_)
        if (g->Name() == name) return g.get();
    return nullptr;
}

bool EntityService::AddEntityGroup(const std::string& name, float autoReleaseInterval, int capacity,
                                   float expireTime, int priority) {
    if (HasEntityGroup(name)) return false;
    // The common root is made with the first group; each group's helper object hangs below it.
    if (!root_) root_ = Ref<GameObject>(GameObject::Create("Entity Root"));
    GameObject* helper = GameObject::Create("Entity Group - " + name, root_->GetTransform());
    groups_.push_back(
        std::make_unique<EntityGroup>(name, autoReleaseInterval, capacity, expireTime, priority, helper));
    return true;
}

// Checks the id and group at once, so a bad call throws at the caller instead of ending in a
// failure notice. The asset path is not checked until the request is carried out.
void EntityService::ShowEntity(int entityId, const std::string& assetPath, const std::string& groupName,
                               int /*priority*/, std::any userData) {
    if (HasEntity(entityId) || IsLoadingEntity(entityId))
        throw std::invalid_argument("Entity id " + std::to_string(entityId) + " is already shown or loading");
    if (!HasEntityGroup(groupName))
        throw std::invalid_argument("Entity group '" + groupName + "' does not exist");
    // The tick marks when the request was made. One queued at tick 5 runs in the update that
    // raises the counter to 6; one queued by a handler during that update carries 6 and waits for
    // the next.
    pending_.push_back(Request{entityId, assetPath, groupName, std::move(userData), tick_,
                               Time::RealtimeSinceStartupAsDouble()});
}

void EntityService::HideEntity(int entityId, std::any userData) {
    // Waiting requests come first: an id found here has no instance yet, so dropping the request
    // is enough.
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->entityId == entityId) {
            pending_.erase(it);  // a cancelled load sends no notice
            return;
        }
    auto it = shown_.find(entityId);
    if (it == shown_.end()) return;
    EntityGroup* group = it->second.group;
    EntityGroup::Instance& instance = group->instances_[it->second.instance];
    // Removed before OnHide runs, so the id already reads as not shown there and a nested hide of
    // it does nothing.
    shown_.erase(it);
    std::string assetPath = instance.assetPath;
    if (instance.entity) {
        try {
            instance.entity->OnHide(shutDown_, userData);
        } catch (const std::exception& e) {
            Debug::LogException(e, "Entity.OnHide");
        }
    }
    // Deactivated after OnHide, which therefore still sees the object in its shown state.
    if (GameObject* go = instance.gameObject.Get()) go->SetActive(false);
    instance.inUse = false;
    // The expiry time counts from here, and the release pass uses it to find the oldest idle
    // instance.
    instance.lastUseTime = Time::RealtimeSinceStartupAsDouble();
    listeners_.Notify([&](EntityServiceListener& l) {
        if (l.hideComplete) l.hideComplete(entityId, assetPath, group->Name(), userData);
    });
}

void EntityService::HideEntity(Entity* entity, std::any userData) {
    if (entity) HideEntity(entity->Id(), std::move(userData));
}

std::any EntityService::CancelLoading(int entityId) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->entityId == entityId) {
            std::any userData = std::move(it->userData);
            pending_.erase(it);
            return userData;
        }
    return {};
}

bool EntityService::IsLoadingEntity(int entityId) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [entityId](auto& r) { return r.entityId == entityId; });
}

bool EntityService::HasEntity(int entityId) const {
    return shown_.count(entityId) != 0;
}

// Null for an unknown id, and also when the shown entity's component has been destroyed meanwhile.
Entity* EntityService::GetEntity(int entityId) const {
    auto it = shown_.find(entityId);
    return it == shown_.end() ? nullptr : it->second.group->instances_[it->second.instance].entity.Get();
}

int EntityService::AddListener(EntityServiceListener listener) {
    return listeners_.Add(std::move(listener));
}

void EntityService::RemoveListener(int id) {
    listeners_.Remove(id);
}

// Carries out one request: finds or makes an instance, records it as shown, runs the entity's
// hooks, then tells listeners and the event service. Failures to load or build go through `fail`,
// which reports to both as well.
void EntityService::CarryOut(Request& r) {
    EntityGroup* group = GetEntityGroup(r.groupName);
    auto fail = [&](const std::string& error) {
        listeners_.Notify([&](EntityServiceListener& l) {
            if (l.showFailure) l.showFailure(r.entityId, r.assetPath, r.groupName, error, r.userData);
        });
        if (EventService* events = FrameworkServices::Peek<EventService>())
            events->Fire(this, ShowEntityFailureEventArgs::Create(r.entityId, r.assetPath, r.groupName, error,
                                                                  r.userData));
    };
    auto& instances = group->instances_;
    size_t index = instances.size();
    // Takes the first idle instance of the same asset whose object and entity still exist. If
    // there is none, index stays at the list's size, which marks the request as needing a new
    // instance.
    for (size_t i = 0; i < instances.size(); ++i)
        if (!instances[i].inUse && instances[i].assetPath == r.assetPath && instances[i].gameObject &&
            instances[i].entity) {
            index = i;
            break;
        }
    bool isNew = index == instances.size();
    if (isNew) {
        GameObject* go = nullptr;
        Entity* entity = nullptr;
        try {
            auto prefab = AssetDatabase::LoadShared<PrefabAsset>(r.assetPath);
            if (!prefab) throw std::runtime_error(r.assetPath + ": not an object template");
            go = helper_->InstantiateEntity(*prefab, *group);
            entity = go ? helper_->CreateEntity(go, *group, r.userData) : nullptr;
        } catch (const std::exception& e) {
            // If CreateEntity throws, the object already exists but is in no pool, so it has to be
            // released here.
            if (go) helper_->ReleaseEntity(go);
            fail(e.what());
            return;
        }
        if (!entity) {
            if (go) helper_->ReleaseEntity(go);
            fail(r.assetPath + ": the instance cannot be made an entity");
            return;
        }
        instances.push_back(
            EntityGroup::Instance{Ref<GameObject>(go), r.assetPath, Ref<Entity>(entity), false, 0});
    }
    EntityGroup::Instance& instance = instances[index];
    instance.inUse = true;
    // Recorded before the hooks run, so OnInit and OnShow can already look the entity up by its
    // id.
    shown_[r.entityId] = Shown{group, index};
    Entity* entity = instance.entity.Get();
    if (!entity || !instance.gameObject) {
        shown_.erase(r.entityId);
        instance.inUse = false;
        fail(r.assetPath + ": the pooled instance was destroyed");
        return;
    }
    try {
        // OnInit runs before activation, so a reused instance has its new id and user data before
        // it becomes active again.
        entity->OnInit(r.entityId, r.assetPath, group, isNew, r.userData);
        instance.gameObject->SetActive(true);
        entity->OnShow(r.userData);
    } catch (const std::exception& e) {
        Debug::LogException(e, "Entity show of " + r.assetPath);
    }
    // Measured from the ShowEntity call, so the wait in the queue counts as well as the loading.
    float duration = static_cast<float>(Time::RealtimeSinceStartupAsDouble() - r.startTime);
    listeners_.Notify([&](EntityServiceListener& l) {
        if (l.showSuccess) l.showSuccess(entity, duration, r.userData);
    });
    // At once, so the shower hears of it in the frame the instance became ready.
    if (EventService* events = FrameworkServices::Peek<EventService>()) {
        try {
            events->FireNow(this, ShowEntitySuccessEventArgs::Create(entity, duration, r.userData));
        } catch (const std::exception& e) {
            Debug::LogException(e, "ShowEntitySuccess handler for " + r.assetPath);
        }
    }
}

// Releases idle instances that are expired, destroyed or beyond capacity, or every idle one when
// `all` is set. Shown instances are never released here, yet they count towards capacity: with 10
// instances, 4 of them idle, and a capacity of 8, `over` starts at 2, so the two longest idle go
// and the other two stay unless expired or destroyed.
void EntityService::ReleaseUnused(EntityGroup& group, bool all) {
    const double now = Time::RealtimeSinceStartupAsDouble();
    std::vector<size_t> unused;
    for (size_t i = 0; i < group.instances_.size(); ++i)
        if (!group.instances_[i].inUse) unused.push_back(i);
    // Oldest first, because the loop below spends the `over` count in this order.
    std::sort(unused.begin(), unused.end(), [&](size_t a, size_t b) {
        return group.instances_[a].lastUseTime < group.instances_[b].lastUseTime;
    });
    int over = static_cast<int>(group.instances_.size()) - group.capacity_;
    std::vector<size_t> release;
    for (size_t i : unused) {
        bool expired = now - group.instances_[i].lastUseTime >= group.expireTime_;
        // Instances destroyed behind the pool's back are dropped at any pass.
        bool dead = !group.instances_[i].gameObject || !group.instances_[i].entity;
        if (all || over > 0 || expired || dead) {
            release.push_back(i);
            --over;
        }
    }
    // Highest index first, so that erasing one entry does not shift those still to be erased.
    std::sort(release.rbegin(), release.rend());
    for (size_t i : release) {
        // Copied out, since the entry is erased before its hook and release run.
        EntityGroup::Instance instance = group.instances_[i];
        group.instances_.erase(group.instances_.begin() + static_cast<long>(i));
        if (instance.entity && instance.gameObject) {
            try {
                instance.entity->OnRecycle();
            } catch (const std::exception& e) {
                Debug::LogException(e, "Entity.OnRecycle");
            }
        }
        if (GameObject* go = instance.gameObject.Get()) helper_->ReleaseEntity(go);
    }
    // Shown entities point into the list by index: renumber them.
    for (auto& [id, shown] : shown_) {
        if (shown.group != &group) continue;
        // After releasing 2 and 5, a shown index of 6 becomes 4, and 3 becomes 2.
        size_t removedBefore = 0;
        for (size_t i : release)
            if (i < shown.instance) ++removedBefore;
        shown.instance -= removedBefore;
    }
}

void EntityService::Update() {
    const int tick = ++tick_;
    // Requests are appended with a tick that only grows, so once the front one is too new the rest
    // are too.
    while (!pending_.empty() && pending_.front().tick < tick) {
        // Moved out and popped first, so hooks and listeners may queue or cancel other requests
        // while this one runs.
        Request r = std::move(pending_.front());
        pending_.pop_front();
        CarryOut(r);
    }
    const float dt = Time::UnscaledDeltaTime();
    for (auto& group : groups_) {
        group->releaseTimer_ += dt;
        if (group->releaseTimer_ < group->autoReleaseInterval_) continue;
        // Restarts from zero, so time beyond the interval is dropped and a long frame causes one
        // pass, not several.
        group->releaseTimer_ = 0;
        ReleaseUnused(*group, false);
    }
}

// The order matters: the flag goes first so that OnHide is told of the shutdown, waiting requests
// are dropped without notice, and hiding precedes release because only idle instances are
// released.
void EntityService::Shutdown() {
    shutDown_ = true;
    pending_.clear();
    // HideEntity erases from shown_, so the ids are gathered before the first hide.
    std::vector<int> ids;
    for (auto& [id, shown] : shown_) ids.push_back(id);
    for (int id : ids) HideEntity(id);
    for (auto& group : groups_) ReleaseUnused(*group, true);
}

}  // namespace hitch::platform
