/*
 * Advances one wheel's spring and damper by a step and returns the resulting push. On the ground
 * the length follows the overlap measured by the caller; in the air a recoil speed drives it. Step
 * needs a positive deltaTime and a positive full length, since it divides by both.
 */
#include "vehicle/Suspension.h"

#include <algorithm>
#include <cmath>

namespace hitch {

void Suspension::Reset() {
    springLength = SpringMaxLength();
    prevSpringLength = springLength;
}

float Suspension::Step(bool grounded, float penetration, float skinLength, float deltaTime) {
    const WheelSuspensionSetting& s = *suspensionSetting;
    const float maxLength = s.SpringMaxLength();
    float length = springLength;
    if (grounded) {
        springBottomOut = false;
        springOverExtended = false;
        // With length 0.3, penetration 0.05 and skin 0.01 the spring becomes 0.26; against a full
        // length of 0.3 that is about 13% compression.
        float next = length - penetration + skinLength;
        if (next < 0) {
            next = 0;
            springBottomOut = true;
        } else if (next > maxLength) {
            next = maxLength;
            springOverExtended = true;
        }
        length = next;
        recoilSpeed = 0;
    } else {
        // Airborne: the spring swings out toward full length; not clamped, so it may overshoot.
        recoilSpeed += (maxLength - length) / maxLength * s.RecoilMaxSpeed();
        length += recoilSpeed * deltaTime;
        const float damp = std::fabs(length - prevSpringLength) * s.RecoilDamp();
        if (recoilSpeed > 0)
            recoilSpeed = std::max(0.0f, recoilSpeed - damp);
        else
            recoilSpeed = std::min(0.0f, recoilSpeed + damp);
    }
    springLength = length;
    springVelocity = (length - prevSpringLength) / deltaTime;
    springCompressionPercent = (maxLength - length) / maxLength;
    springCurrentForce =
        grounded ? s.SpringMaxForce() * s.SpringForceCurve().Evaluate(springCompressionPercent) : 0;
    // The damper curves are read at the share of full length moved in this step, not at a speed,
    // so their tuning depends on the step time.
    const float t = std::fabs(length - prevSpringLength) / maxLength;
    if (length <= prevSpringLength)
        damperCurrentForce = s.DamperBumpForce() * s.DamperBumpForceCurve().Evaluate(t);
    else
        damperCurrentForce = -s.DamperReboundForce() * s.DamperReboundForceCurve().Evaluate(t);
    prevSpringLength = length;
    // A rebound damper can outweigh the spring; the floor at zero keeps the wheel from pulling the
    // body down.
    currentSuspensionForce = std::max(0.0f, springCurrentForce + damperCurrentForce);
    return currentSuspensionForce;
}

}  // namespace hitch
