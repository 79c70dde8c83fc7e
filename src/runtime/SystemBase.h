#pragma once
#include <memory>
#include <stdexcept>

#include "platform/core/TypeName.h"
#include "runtime/LightweightComponent.h"
#include "runtime/SystemManager.h"
#include "runtime/UniqueIdGenerator.h"
#include "util/GameLogicException.h"

namespace hitch {

/// Base of every game system: a singleton lightweight component of the SystemManager,
/// reached through `Current` while it is attached. T is the concrete system class.
///
/// A system is made with `T::Create(args...)`, which constructs it completely and then
/// attaches it (a base constructor cannot reach the derived class's hooks). A second
/// system of a class that is attached is refused with "重复添加系统" + the class's full
/// name before anything links it; the refused one is freed and the first stays current.
/// Concrete systems hook in through OnSystemAttached / OnSystemDetached; their
/// constructors should be reachable only from Create (make SystemBase<T> a friend).
template <class T>
class SystemBase : public LightweightComponent {
public:
    static T* Current() { return current; }
    static int ClassId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int ID() const override { return ClassId(); }

    template <class... Args>
    static T* Create(Args&&... args) {
        SystemManager* manager = SystemManager::Current();
        if (!manager)
            throw std::logic_error("No SystemManager exists to attach " + platform::TypeName<T>() + " to");
        auto system = LightweightComponent::AdoptMade(new T(std::forward<Args>(args)...));
        if (current) throw GameLogicException("重复添加系统" + platform::TypeName<T>());
        return manager->AddComponent<T>(std::move(system));
    }

    void OnComponentAttach() final {
        LightweightComponent::OnComponentAttach();
        if (current) throw GameLogicException("重复添加系统" + platform::TypeName<T>());
        current = static_cast<T*>(this);
        try {
            OnSystemAttached();
        } catch (...) {
            current = nullptr;  // the attach is undone and the system freed by the manager
            throw;
        }
    }
    void OnComponentDetach() final {
        LightweightComponent::OnComponentDetach();
        struct ClearCurrent {
            ~ClearCurrent() { current = nullptr; }
        } clear;  // even if the hook throws
        OnSystemDetached();
    }

protected:
    SystemBase() = default;
    /// Runs inside Create, after Current is set.
    virtual void OnSystemAttached() {}
    /// Runs inside the removal, while Current is still this system.
    virtual void OnSystemDetached() {}

private:
    static inline T* current = nullptr;
};

}  // namespace hitch
