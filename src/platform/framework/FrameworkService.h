#pragma once

namespace hitch::platform {

/// Base of the application framework's services (events, forms, entities, resources,
/// scenes, procedures). FrameworkServices owns them and updates them once per frame in
/// ascending UpdateOrder.
class FrameworkService {
public:
    virtual ~FrameworkService() = default;
    /// Lower runs earlier in the frame's service update and shuts down later.
    virtual int UpdateOrder() const { return 0; }
    /// Runs from the loop's FrameworkUpdate stage (docs/per-frame-code.md).
    virtual void Update(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    /// Called before the service is deleted, in reverse update order.
    virtual void Shutdown() {}
};

}  // namespace hitch::platform
