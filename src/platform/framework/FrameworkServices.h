#pragma once
#include <memory>
#include <typeindex>

#include "platform/framework/FrameworkService.h"

namespace hitch::platform {

/// The application framework: owns its services, made on first request, and runs their
/// per-frame update in the loop's FrameworkUpdate stage. "Active" from Activate (or the
/// first service) until Shutdown; the framework log is used while it is active.
class FrameworkServices {
public:
    /// The service of type T, made on first use.
    template <class T>
    static T* Get() {
        static_assert(std::is_base_of_v<FrameworkService, T>);
        if (FrameworkService* s = Find(typeid(T))) return static_cast<T*>(s);
        return static_cast<T*>(Add(typeid(T), std::make_unique<T>()));
    }
    /// The service if it was made, else null.
    template <class T>
    static T* Peek() {
        return static_cast<T*>(Find(typeid(T)));
    }
    static void Activate();
    static bool IsActive();
    /// Shuts every service down (reverse update order), deletes them and removes the hook.
    static void Shutdown();
    /// Runs the services' update (the loop hook calls this).
    static void Update(float elapseSeconds, float realElapseSeconds);

private:
    static FrameworkService* Find(std::type_index type);
    static FrameworkService* Add(std::type_index type, std::unique_ptr<FrameworkService> service);
};

}  // namespace hitch::platform
