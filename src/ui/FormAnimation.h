#pragma once
#include "platform/async/Routine.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {
class Transform;
}

namespace hitch {

/// The small animations the forms share.
class FormAnimation {
public:
    static constexpr float HandDrop = 50;              ///< canvas units
    static constexpr float HandStrokeDuration = 0.5f;  ///< seconds per way

    /// Tweens the scale to 1 with the out-back ease and ends when the tween has completed
    /// (at once for no transform).
    static platform::Routine GrowToFullSize(platform::Transform* transform, float duration);
    /// The guides' hand: back to `initialLocalPosition`, then 50 units straight down and back
    /// for ever (out-quint), on unscaled time so that it keeps moving while the game is frozen.
    static void StartHandLoop(platform::Transform* hand, platform::Vector3 initialLocalPosition);
    /// The release guide's hand: the same stroke upwards, lifting off the wheel.
    static void StartLiftLoop(platform::Transform* hand, platform::Vector3 initialLocalPosition);

private:
    static void StartStroke(platform::Transform* hand, platform::Vector3 initialLocalPosition, float dy);
};

}  // namespace hitch
