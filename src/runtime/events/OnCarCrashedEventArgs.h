#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// Why a play ended in a crash.
enum class CarCrashReason {
    HitPoints,    ///< the last hit point was lost
    FellOff,      ///< the truck fell below the ground
    OutOfBounds,  ///< the truck drove beyond the level's bounds
    Flipped,      ///< the truck lay on its side or roof too long
};

/// The reason as the level result reports it.
constexpr const char* CarCrashReasonName(CarCrashReason reason) {
    switch (reason) {
        case CarCrashReason::FellOff:
            return "fell_off";
        case CarCrashReason::OutOfBounds:
            return "out_of_bounds";
        case CarCrashReason::Flipped:
            return "flipped";
        case CarCrashReason::HitPoints:
            break;
    }
    return "crash";
}

/// The truck can go on no more: it lost its last hit point, or left the playable area.
class OnCarCrashedEventArgs final : public GameEvent<OnCarCrashedEventArgs> {
public:
    static OnCarCrashedEventArgs* Create(CarCrashReason reason = CarCrashReason::HitPoints) {
        auto* e = platform::ReferencePool::Acquire<OnCarCrashedEventArgs>();
        e->reason_ = reason;
        return e;
    }
    CarCrashReason Reason() const { return reason_; }
    void Clear() override { reason_ = CarCrashReason::HitPoints; }

private:
    CarCrashReason reason_ = CarCrashReason::HitPoints;
};

}  // namespace hitch
