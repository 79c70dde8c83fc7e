/*
 * Gives truck contacts an event number of their own; Create takes an object from the reference
 * pool and fills it before handing it out, with a null `other` by default.
 */
#pragma once
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnCarCollisionEventArgs.h"

namespace hitch {

/// The truck touched another collider.
class OnTruckCollisionEventArgs final : public OnCarCollisionEventArgs {
public:
    static int UniqueId() {
        // The function-local static draws the number once, on first use.
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }
    static OnTruckCollisionEventArgs* Create(int layerIndex, float relativeSpeed,
                                             platform::GameObject* other = nullptr) {
        auto* e = platform::ReferencePool::Acquire<OnTruckCollisionEventArgs>();
        e->Set(layerIndex, relativeSpeed, other);
        return e;
    }
};

}  // namespace hitch
