#pragma once
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnCarCollisionEventArgs.h"

namespace hitch {

/// The truck touched another collider.
class OnTruckCollisionEventArgs final : public OnCarCollisionEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }
    static OnTruckCollisionEventArgs* Create(int layerIndex, float relativeSpeed) {
        auto* e = platform::ReferencePool::Acquire<OnTruckCollisionEventArgs>();
        e->gameLayerIndex_ = layerIndex;
        e->relativeSpeed_ = relativeSpeed;
        return e;
    }
};

}  // namespace hitch
