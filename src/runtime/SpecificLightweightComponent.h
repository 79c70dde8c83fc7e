#pragma once
#include <string>

#include "platform/core/TypeName.h"
#include "runtime/LightweightMonoBehaviour.h"
#include "util/GameLogicException.h"

namespace hitch {

/// A component that only works on one kind of behaviour (T derives from
/// LightweightMonoBehaviour) and keeps its owner typed. Attaching it to another kind fails
/// with a message naming the component, the owner and T.
template <class T>
class SpecificLightweightComponent : public LightweightComponent {
public:
    LightweightMonoBehaviour* Owner() const override { return ownerTyped; }
    void SetOwner(LightweightMonoBehaviour* owner) override {
        if (!owner) {
            ownerTyped = nullptr;
            return;
        }
        T* typed = dynamic_cast<T*>(owner);
        if (!typed)
            throw GameLogicException("组件 " + platform::DemangledName(typeid(*this)) +
                                     " 附加到的LightweightMonoBehaviour" + owner->BehaviourName() + ",类型" +
                                     platform::DemangledName(typeid(*owner)) + ",无法转换到类型 " +
                                     platform::TypeName<T>() + " 上");
        ownerTyped = typed;
    }
    T* OwnerTyped() const { return ownerTyped; }

    void Clear() override {
        LightweightComponent::Clear();
        ownerTyped = nullptr;
    }

protected:
    T* ownerTyped = nullptr;
};

/// Like SpecificLightweightComponent, for owners that implement the interface T.
template <class T>
class SpecificInterfaceComponent : public LightweightComponent {
public:
    LightweightMonoBehaviour* Owner() const override { return owner_; }
    void SetOwner(LightweightMonoBehaviour* owner) override {
        if (!owner) {
            ownerTyped = nullptr;
            owner_ = nullptr;
            return;
        }
        T* typed = dynamic_cast<T*>(owner);
        if (!typed)
            throw GameLogicException("组件 " + platform::DemangledName(typeid(*this)) +
                                     " 附加到的LightweightMonoBehaviour" + owner->BehaviourName() + ",类型" +
                                     platform::DemangledName(typeid(*owner)) + ",无法转换到接口 " +
                                     platform::TypeName<T>() + " 上");
        ownerTyped = typed;
        owner_ = owner;
    }
    T* OwnerTyped() const { return ownerTyped; }

    void Clear() override {
        LightweightComponent::Clear();
        ownerTyped = nullptr;
        owner_ = nullptr;
    }

protected:
    T* ownerTyped = nullptr;

private:
    LightweightMonoBehaviour* owner_ = nullptr;  // the interface pointer does not give the behaviour back
};

}  // namespace hitch
