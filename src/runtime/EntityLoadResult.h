#pragma once

namespace hitch {

/// What a caller of ShowEntity holds: the entity id and whether a notice for it has come.
class EntityLoadResult {
public:
    explicit EntityLoadResult(int entityId) : entityId_(entityId) {}
    bool LoadComplete() const { return loadComplete_; }
    int EntityId() const { return entityId_; }
    void OnLoadComplete() { loadComplete_ = true; }

private:
    bool loadComplete_ = false;
    int entityId_;
};

}  // namespace hitch
