#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/uikit/PointerEventData.h"

namespace hitch::platform {

class GameObject;
class RectTransform;
class Transform;

/// Drives the game by itself, for tests and demos, the way a finger would: it reads the
/// vehicle's pose and the route placed in the level (objects tagged with `waypointTag`,
/// in name order) and only ever queues pointer events on the on-screen controls, which the
/// real event system delivers. It also presses the result forms' buttons once they have
/// settled. Tooling, not game logic: it knows the objects only by name.
///
/// Before a moving barrier it waits, wheel released so the truck brakes, until the barrier's
/// parts (tagged `barrierTag`) are clear of the way ahead, as a player would.
///
/// A waypoint whose name ends in "R" is one to back the trailer to: the autopilot stops, shifts
/// into reverse and steers the trailer's back at it through the hitch angle, until the trailer
/// is there; a waypoint without it shifts back to drive.
///
/// With `advise` on it plans the same way but touches nothing: the touches it would make wait in
/// `Advice()` for someone else (a browser test) to make for real, through the page's input. It
/// then judges by what those real touches did, a frame or two late.
///
/// Known limits: it steers by the heading error to the next waypoint with a proportional
/// wheel angle and backs off when stuck; it does not plan around obstacles.
class Autopilot final : public Component {
public:
    enum class Mode {
        Drive,  ///< follow the route into the parking spot
        Crash,  ///< ram the nearest thing to the left of the start, again and again
    };
    struct Settings {
        Mode mode = Mode::Drive;
        std::string vehicleName = "Truck_01";
        std::string trailerName = "Trailer_02";
        std::string wheelName = "SteerWheel";  ///< the wheel's touch area
        std::string knobName = "ShiftKnob";    ///< clicking it toggles forward / reverse
        std::vector<std::string> buttonNames = {"CollectButton", "RetryButton", "CancelButton"};
        std::string waypointTag = "AutopilotWaypoint";
        /// Moving barriers' parts: while one stands in the way ahead, the truck waits.
        std::string barrierTag = "AutopilotBarrier";
        float barrierLookAhead = 13;      ///< m ahead of the truck's origin
        float barrierHalfWidth = 1.9f;    ///< m either side of the truck's heading
        float barrierClearance = 0.2f;    ///< m: a part lower than this (a sunk post) is out of the way
        float wheelAngleLimit = 90;       ///< degrees of wheel turn the autopilot uses
        float steerGain = 3.0f;           ///< wheel degrees per degree of heading error
        float waypointReachDistance = 4;  ///< m
        float cruiseSpeed = 6;            ///< m/s
        float approachSpeed = 2.5f;       ///< m/s near the last waypoint
        float buttonSettleTime = 1.5f;    ///< s a button must stay shown before it is pressed
        /// Backing to a waypoint whose name ends in "R": hitch degrees per degree the trailer's
        /// back is off the point, the most hitch angle asked for (more, and full lock no longer
        /// brings it back), wheel degrees per degree of hitch angle off the one asked for, how
        /// far ahead the hitch angle is judged, and the speed.
        float backingAimGain = 1.0f;
        float backingHitchLimit = 15;
        float backingSteerGain = 2.5f;
        float backingLead = 0.8f;   ///< s of the hitch angle's change the wheel answers ahead
        float backingSpeed = 1.5f;  ///< m/s
        /// Like a player who never drives the same line twice, each attempt varies the speed it
        /// drives at and how hard it steers by up to this share either way, and waits up to
        /// `maxHesitation` s before first holding the wheel. Drawn from the run's seed, so one
        /// seed repeats exactly and different seeds drive differently; 0 drives the same line.
        float handVariation = 0.1f;
        float maxHesitation = 0.5f;  ///< s
        int pointerId = 7;           ///< a touch id no real finger uses in tests
        /// Publish the touches in `Advice()` instead of queuing them as input.
        bool advise = false;
    };
    /// Touches advised and not yet taken, oldest first; a move right after a move of the same
    /// touch replaces it. Held to `kAdviceCapacity`; beyond it the newest are dropped and counted.
    static constexpr size_t kAdviceCapacity = 64;

    static Autopilot* Current();
    void Configure(const Settings& settings) { settings_ = settings; }
    const Settings& GetSettings() const { return settings_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    int WaypointIndex() const { return waypoint_; }
    int ButtonPresses() const { return buttonPresses_; }
    int KnobClicks() const { return knobClicks_; }
    /// Seconds spent waiting at barriers so far.
    float BarrierWaitTime() const { return barrierWaitTime_; }
    const std::vector<PointerEvent>& Advice() const { return advice_; }
    /// The advice has been acted on.
    void ClearAdvice() { advice_.clear(); }
    int AdviceDropped() const { return adviceDropped_; }
    /// Pointer events queued as input so far (none when advising).
    int InjectedEvents() const { return injected_; }

private:
    bool ScreenPointOf(GameObject* uiObject, Vector2& centre, float& radius) const;
    void CollectRoute();
    void PressButtons();
    void Drive(GameObject* truck, GameObject* wheel);
    /// A barrier part stands in the way ahead of the truck.
    bool BarrierAhead(const Transform* truck) const;
    /// The topmost UI hit at `at` is `target` or one of its children.
    bool Uncovered(GameObject* target, Vector2 at);
    /// Logs one line on how the attempt went and starts the counts again.
    void ReportAttempt(const char* how);
    /// Draws this attempt's speed, steering and hesitation from the seeded source.
    void VaryHand();
    void ClickKnob();
    void Press(Vector2 at);
    void MoveTo(Vector2 at);
    void Release();
    /// Queues the event, or advises it.
    void Touch(const PointerEvent& e);

    Settings settings_;
    std::vector<PointerEvent> advice_;
    int adviceDropped_ = 0;
    int injected_ = 0;
    RandomGenerator hand_;
    float speedScale_ = 1, steerScale_ = 1;
    float hesitation_ = 0;  ///< s left before the first hold of this attempt
    std::vector<RaycastResult> hits_;
    Ref<GameObject> truck_;
    std::vector<Ref<GameObject>> route_;
    std::vector<bool> backTo_;  ///< per waypoint: the trailer is backed to it
    std::vector<Ref<GameObject>> barriers_;
    float barrierWaitTime_ = 0;
    int waypoint_ = 0;
    bool pressing_ = false;
    Vector2 pointerAt_;
    float wheelAngle_ = 0;  ///< degrees the pointer has turned the wheel, clockwise positive
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
    float speed_ = 0;          ///< m/s, along the ground
    float stuckTime_ = 0;      ///< s
    float reverseTime_ = 0;    ///< s left of backing off
    bool reversing_ = false;   ///< backing off after being stuck
    bool reverseLeg_ = false;  ///< in reverse gear to back the trailer to a waypoint
    float lastHitch_ = 0;      ///< degrees, the frame before
    bool hasLastHitch_ = false;
    float buttonShownTime_ = 0;  ///< s
    Vector3 crashTarget_;
    bool hasCrashTarget_ = false;
    int buttonPresses_ = 0;
    int knobClicks_ = 0;
    int drivenFrames_ = 0;   ///< frames of this attempt since the wheel was first held
    int reverseFrames_ = 0;  ///< of which backing off
    int backOffs_ = 0;
};

}  // namespace hitch::platform
