#pragma once
#include <array>
#include <memory>

#include "platform/math/Vector3.h"
#include "platform/vcam/ImpulseDefinition.h"

namespace hitch::platform {

/// The impulses in flight. Sources add to it, listeners read the summed signal. A fixed pool:
/// when it is full the oldest impulse gives way, so emitting never allocates. Times are the
/// scaled game clock.
class ImpulseManager {
public:
    static constexpr int Capacity = 32;

    struct Impulse {
        double startTime = 0;  ///< seconds, game time
        float duration = 0;    ///< seconds
        Vector3 velocity;      ///< signal at shape value 1
        Vector3 position;      ///< where it was emitted, for dissipation
        ImpulseShape shape = ImpulseShape::Bump;
        std::shared_ptr<const AnimationCurve> customShape;
        unsigned channelMask = 1;
        float dissipationDistance = 0;  ///< metres, 0 for everywhere
    };

    static void Add(const ImpulseDefinition& definition, Vector3 position, Vector3 velocity);
    /// Summed signal of the live impulses on any of `channelMask`'s channels at a listener's
    /// position; false when there is none. Ended impulses are dropped.
    static bool GetSignalAt(Vector3 listenerPosition, unsigned channelMask, Vector3& signal);
    static int ActiveCount();
    static void Clear();

private:
    static double Now();
};

}  // namespace hitch::platform
