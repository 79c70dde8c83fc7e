/*
 * Gives trailer contacts their own event type: Create takes an object from the reference pool and
 * fills it through Set, while Id and the static UniqueId give the same number.
 */
#pragma once
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnCarCollisionEventArgs.h"

namespace hitch {

/// The trailer touched another collider.
class OnTrailerCollisionEventArgs final : public OnCarCollisionEventArgs {
public:
    static int UniqueId() {
        // Requested once, on the first call, then kept for the whole run.
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }
    static OnTrailerCollisionEventArgs* Create(int layerIndex, float relativeSpeed,
                                               platform::GameObject* other = nullptr) {
        auto* e = platform::ReferencePool::Acquire<OnTrailerCollisionEventArgs>();
        e->Set(layerIndex, relativeSpeed, other);
        return e;
    }
};

}  // namespace hitch
