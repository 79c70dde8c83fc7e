#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The car is near a precise-manoeuvring area.
class OnCarContactAccurateAreaEventArgs final : public GameEvent<OnCarContactAccurateAreaEventArgs> {
public:
    static OnCarContactAccurateAreaEventArgs* Create(float centerDistanceToAccurateArea,
                                                     float accurateAreaDetectRadius) {
        auto* e = platform::ReferencePool::Acquire<OnCarContactAccurateAreaEventArgs>();
        e->centerDistanceToAccurateArea_ = centerDistanceToAccurateArea;
        e->accurateAreaDetectRadius_ = accurateAreaDetectRadius;
        return e;
    }
    float CenterDistanceToAccurateArea() const { return centerDistanceToAccurateArea_; }
    float AccurateAreaDetectRadius() const { return accurateAreaDetectRadius_; }
    /// Every field is set again by the next Create.
    void Clear() override {}

private:
    float centerDistanceToAccurateArea_ = 0;  ///< metres
    float accurateAreaDetectRadius_ = 0;      ///< metres
};

}  // namespace hitch
