#pragma once
#include <memory>

#include "platform/math/AnimationCurve.h"

namespace hitch::platform {

/// Shape of an impulse over its duration; every built-in shape starts and ends at rest.
enum class ImpulseShape {
    Custom = 0,     ///< the definition's curve over normalised time 0..1
    Recoil = 1,     ///< a sharp kick that settles back
    Bump = 2,       ///< one soft push out and back
    Explosion = 3,  ///< a strong shake that dies away
    Rumble = 4,     ///< an even shake that fades at the end
};

/// What one impulse does: its shape, how long it lasts, which listeners hear it and how it
/// fades with distance. The signal is the impulse velocity times the shape value.
struct ImpulseDefinition {
    ImpulseShape shape = ImpulseShape::Bump;
    /// Used when shape is Custom; shared so that emitted impulses never copy it.
    std::shared_ptr<const AnimationCurve> customShape;
    float duration = 0.2f;          ///< seconds
    unsigned channelMask = 1;       ///< listeners hear impulses whose channels they share
    float dissipationDistance = 0;  ///< metres at which the signal has faded out; 0 reaches everywhere

    /// Shape value at normalised time t; 0 outside 0..1.
    static float EvaluateShape(ImpulseShape shape, const AnimationCurve* custom, float t);
};

}  // namespace hitch::platform
