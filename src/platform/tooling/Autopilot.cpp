#include "platform/tooling/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"

namespace hitch::platform {

namespace {

Autopilot* current = nullptr;
constexpr float kTeleportDistance = 5;   // m in one frame: a new attempt has started
constexpr float kStuckSpeed = 0.4f;      // m/s
constexpr float kStuckTime = 1.2f;       // s
constexpr float kBackOffTime = 1.5f;     // s
constexpr float kApproachDistance = 14;  // m to the last waypoint
constexpr float kMaxWheelStep = 25;      // degrees per frame, like a quick thumb
constexpr float kDegrees = 57.29578f;
constexpr float kGearChangeSpeed = 0.2f;  // m/s: the gear is changed at a standstill

/// Degrees clockwise from +z of a direction on the ground.
float Yaw(const Vector3& v) {
    return std::atan2(v.x, v.z) * kDegrees;
}

/// An angle in degrees brought into -180 ... 180.
float Wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

GameObject* FindActive(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go && go->ActiveInHierarchy() ? go : nullptr;
}

}  // namespace

Autopilot* Autopilot::Current() {
    return current;
}

void Autopilot::Awake() {
    current = this;
    advice_.reserve(kAdviceCapacity);
    hand_.Seed(Random::DeriveSeed("Autopilot"));
}

void Autopilot::VaryHand() {
    const float v = std::max(0.0f, settings_.handVariation);
    speedScale_ = v > 0 ? hand_.Range(1 - v, 1 + v) : 1;
    steerScale_ = v > 0 ? hand_.Range(1 - v, 1 + v) : 1;
    hesitation_ = settings_.maxHesitation > 0 ? hand_.Range(0.0f, settings_.maxHesitation) : 0;
}

void Autopilot::OnDestroy() {
    // A run that ends mid-drive says where the autopilot got to.
    if (drivenFrames_ > 0) ReportAttempt("still driving");
    if (current == this) current = nullptr;
}

void Autopilot::ReportAttempt(const char* how) {
    // One line per attempt, for scripts that prove levels winnable: how far it got and how.
    const GameObject* truck = truck_.Get();
    const Vector3 at = truck ? truck->GetTransform()->Position() : lastPosition_;
    char line[200];
    std::snprintf(
        line, sizeof line,
        "autopilot: %s after %d frames (%d reversing, %d back-offs) at waypoint %d of %d, x %.1f z %.1f", how,
        drivenFrames_, reverseFrames_, backOffs_, waypoint_ + 1, static_cast<int>(route_.size()), at.x, at.z);
    Debug::Log(line);
    drivenFrames_ = reverseFrames_ = backOffs_ = 0;
}

bool Autopilot::ScreenPointOf(GameObject* uiObject, Vector2& centre, float& radius) const {
    auto* rect = uiObject ? dynamic_cast<RectTransform*>(uiObject->GetTransform()) : nullptr;
    if (!rect) return false;
    Canvas* canvas = uiObject->GetComponentInParent<Canvas>();
    const Camera* camera = canvas ? canvas->WorldCamera() : nullptr;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Vector2 a = RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    const Vector2 c = RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    centre = (a + c) * 0.5f;
    radius = std::min(std::fabs(c.x - a.x), std::fabs(c.y - a.y)) * 0.5f;
    return radius > 0;
}

void Autopilot::CollectRoute() {
    std::vector<GameObject*> found;
    GameObject::FindGameObjectsWithTag(settings_.waypointTag, found);
    std::sort(found.begin(), found.end(), [](GameObject* a, GameObject* b) { return a->Name() < b->Name(); });
    route_.clear();
    backTo_.clear();
    for (GameObject* go : found) {
        route_.emplace_back(go);
        backTo_.push_back(!go->Name().empty() && go->Name().back() == 'R');
    }
    waypoint_ = 0;
    found.clear();
    GameObject::FindGameObjectsWithTag(settings_.barrierTag, found);
    barriers_.clear();
    for (GameObject* go : found) barriers_.emplace_back(go);
}

bool Autopilot::BarrierAhead(const Transform* truck) const {
    const Vector3 origin = truck->Position();
    Vector3 forward = truck->Forward();
    forward.y = 0;
    forward = forward.normalized();
    const Vector3 right(forward.z, 0, -forward.x);
    for (const Ref<GameObject>& barrier : barriers_) {
        const GameObject* go = barrier.Get();
        if (!go || !go->ActiveInHierarchy()) continue;
        const Collider* collider = go->GetComponent<Collider>();
        if (!collider) continue;
        const Bounds b = collider->GetBounds();
        const Vector3 lo = b.min(), hi = b.max();
        if (hi.y < settings_.barrierClearance) continue;
        // The box's footprint in the truck's frame: ahead along forward, aside along right.
        float aheadMin = Mathf::Infinity, aheadMax = -Mathf::Infinity;
        float asideMin = Mathf::Infinity, asideMax = -Mathf::Infinity;
        for (int i = 0; i < 4; ++i) {
            const Vector3 corner(i & 1 ? hi.x : lo.x, 0, i & 2 ? hi.z : lo.z);
            const Vector3 d = corner - Vector3(origin.x, 0, origin.z);
            const float ahead = Vector3::Dot(d, forward), aside = Vector3::Dot(d, right);
            aheadMin = std::min(aheadMin, ahead);
            aheadMax = std::max(aheadMax, ahead);
            asideMin = std::min(asideMin, aside);
            asideMax = std::max(asideMax, aside);
        }
        if (aheadMax > 0 && aheadMin < settings_.barrierLookAhead && asideMax > -settings_.barrierHalfWidth &&
            asideMin < settings_.barrierHalfWidth)
            return true;
    }
    return false;
}

void Autopilot::Update() {
    PressButtons();
    GameObject* wheel = FindActive(settings_.wheelName);
    if (!wheel) {
        // No driving controls: between attempts, or a form over the level.
        if (drivenFrames_ > 0) ReportAttempt("stopped driving");
        if (pressing_) Release();
        hasLastPosition_ = false;
        return;
    }
    GameObject* truck = truck_.Get();
    if (!truck || !truck->ActiveInHierarchy()) {
        truck = FindActive(settings_.vehicleName);
        truck_ = Ref<GameObject>(truck);
        hasLastPosition_ = false;
    }
    if (!truck) return;
    Drive(truck, wheel);
}

void Autopilot::Drive(GameObject* truck, GameObject* wheel) {
    const Vector3 position = truck->GetTransform()->Position();
    const float dt = Time::DeltaTime();
    if (!hasLastPosition_ || (position - lastPosition_).magnitude() > kTeleportDistance) {
        // A new attempt: the truck stands at the spawn point again.
        if (drivenFrames_ > 0) ReportAttempt("started again");
        CollectRoute();
        hasCrashTarget_ = false;
        stuckTime_ = reverseTime_ = 0;
        speed_ = 0;
        // The controls open in forward gear for every attempt, whatever gear the last one ended in.
        reversing_ = reverseLeg_ = false;
        VaryHand();
    } else if (dt > 0) {
        const Vector3 d = position - lastPosition_;
        speed_ = std::sqrt(d.x * d.x + d.z * d.z) / dt;
    }
    lastPosition_ = position;
    hasLastPosition_ = true;
    if (!hasCrashTarget_) {
        crashTarget_ = position - truck->GetTransform()->Right() * 60.0f;
        hasCrashTarget_ = true;
    }

    Vector2 centre;
    float radius = 0;
    if (!ScreenPointOf(wheel, centre, radius)) return;
    radius *= 0.6f;

    // The release guide freezes time until the wheel is let go.
    if (Time::TimeScale() == 0) {
        if (pressing_) Release();
        return;
    }

    // Where to go.
    Vector3 target = crashTarget_;
    bool last = settings_.mode == Mode::Crash;
    GameObject* trailer = FindActive(settings_.trailerName);
    if (settings_.mode == Mode::Drive) {
        while (waypoint_ + 1 < static_cast<int>(route_.size()) && route_[waypoint_].Get()) {
            const Vector3 w = route_[waypoint_]->GetTransform()->Position();
            // A point to back to is reached by the trailer.
            const Vector3 from =
                backTo_[waypoint_] && trailer ? trailer->GetTransform()->Position() : position;
            const float dx = w.x - from.x, dz = w.z - from.z;
            if (std::sqrt(dx * dx + dz * dz) > settings_.waypointReachDistance) break;
            ++waypoint_;
        }
        GameObject* next = waypoint_ < static_cast<int>(route_.size()) ? route_[waypoint_].Get() : nullptr;
        if (!next) return;  // no route in this level
        target = next->GetTransform()->Position();
        last = waypoint_ + 1 == static_cast<int>(route_.size());
    }
    // Backing the trailer to a point: change gear at a standstill first, once play has begun
    // (the first hold of the wheel starts it, and the knob does nothing before).
    const bool backing = settings_.mode == Mode::Drive && !reversing_ && trailer &&
                         waypoint_ < static_cast<int>(backTo_.size()) && backTo_[waypoint_];
    if (backing != reverseLeg_ && drivenFrames_ > 0) {
        if (pressing_) Release();
        if (speed_ < kGearChangeSpeed) {
            ClickKnob();
            reverseLeg_ = backing;
            hasLastHitch_ = false;
        }
        return;
    }
    const Vector3 forward = truck->GetTransform()->Forward();
    const float tx = target.x - position.x, tz = target.z - position.z;
    const float distance = std::sqrt(tx * tx + tz * tz);
    const float error =
        std::atan2(forward.z * tx - forward.x * tz, forward.x * tx + forward.z * tz) * kDegrees;

    // Play has begun once the wheel has been held.
    if (drivenFrames_ > 0 || pressing_) {
        ++drivenFrames_;
        if (reversing_ || reverseLeg_) ++reverseFrames_;
    }
    // Stuck against something: back off straight for a moment, then go on.
    if (reversing_) {
        reverseTime_ -= dt;
        if (reverseTime_ <= 0) {
            reversing_ = false;
            ClickKnob();
        }
    } else if (pressing_ && speed_ < kStuckSpeed && !reverseLeg_) {
        stuckTime_ += dt;
        if (stuckTime_ > kStuckTime) {
            stuckTime_ = 0;
            reversing_ = true;
            ++backOffs_;
            reverseTime_ = kBackOffTime;
            ClickKnob();
        }
    } else {
        stuckTime_ = 0;
    }

    float wanted = reversing_ ? 0
                              : Mathf::Clamp(error * settings_.steerGain * steerScale_,
                                             -settings_.wheelAngleLimit, settings_.wheelAngleLimit);
    if (reverseLeg_) {
        // Pushed backwards, the trailer turns away from the side the truck stands out to: aim
        // the trailer's back at the point through the hitch angle, and steer for that angle.
        const Transform* t = trailer->GetTransform();
        Vector3 trailerForward = t->Forward();
        trailerForward.y = 0;
        const Vector3 toTarget = target - t->Position();
        const float aim = Wrap(Yaw(toTarget) - Yaw(trailerForward * -1.0f));
        const float hitch = Wrap(Yaw(forward) - Yaw(trailerForward));
        const float wantedHitch = Mathf::Clamp(-aim * settings_.backingAimGain, -settings_.backingHitchLimit,
                                               settings_.backingHitchLimit);
        // The hitch answers the wheel late: steer on where it is heading as well as where it is.
        const float hitchRate = hasLastHitch_ && dt > 0 ? Wrap(hitch - lastHitch_) / dt : 0;
        lastHitch_ = hitch;
        hasLastHitch_ = true;
        wanted = Mathf::Clamp(
            (hitch - wantedHitch + hitchRate * settings_.backingLead) * settings_.backingSteerGain,
            -settings_.wheelAngleLimit, settings_.wheelAngleLimit);
    }
    const float limit = reverseLeg_ ? settings_.backingSpeed
                        : last && settings_.mode == Mode::Drive && distance < kApproachDistance
                            ? settings_.approachSpeed * speedScale_
                            : settings_.cruiseSpeed * speedScale_;
    // A barrier in the way: let go, so the truck brakes, and wait until it is clear.
    if (!reversing_ && !reverseLeg_ && settings_.mode == Mode::Drive && BarrierAhead(truck->GetTransform())) {
        barrierWaitTime_ += dt;
        stuckTime_ = 0;
        if (pressing_) Release();
        return;
    }
    const bool hold = reversing_ || speed_ < limit;
    if (!hold) {
        if (pressing_) Release();
        return;
    }
    if (!pressing_) {
        if (drivenFrames_ == 0 && hesitation_ > 0) {
            hesitation_ -= dt;
            return;
        }
        // Like a finger, touch only a wheel that is not covered (fades, forms opening).
        const Vector2 at = centre + Vector2(0, radius);
        if (!Uncovered(wheel, at)) return;
        wheelAngle_ = 0;
        Press(at);
        return;
    }
    wheelAngle_ += Mathf::Clamp(wanted - wheelAngle_, -kMaxWheelStep, kMaxWheelStep);
    const float a = wheelAngle_ / kDegrees;  // clockwise from the top of the wheel
    MoveTo(centre + Vector2(std::sin(a), std::cos(a)) * radius);
}

void Autopilot::PressButtons() {
    GameObject* shown = nullptr;
    for (const std::string& name : settings_.buttonNames) {
        GameObject* go = FindActive(name);
        Button* button = go ? go->GetComponent<Button>() : nullptr;
        if (button && button->Interactable()) {
            shown = go;
            break;
        }
    }
    if (!shown) {
        buttonShownTime_ = 0;
        return;
    }
    buttonShownTime_ += Time::UnscaledDeltaTime();
    if (buttonShownTime_ < settings_.buttonSettleTime) return;
    Vector2 centre;
    float radius = 0;
    if (!ScreenPointOf(shown, centre, radius) || !Uncovered(shown, centre)) return;
    Touch({PointerEventType::Down, settings_.pointerId + 2, centre});
    Touch({PointerEventType::Up, settings_.pointerId + 2, centre});
    buttonShownTime_ = 0;
    ++buttonPresses_;
}

bool Autopilot::Uncovered(GameObject* target, Vector2 at) {
    EventSystem* events = EventSystem::Current();
    if (!events) return false;
    events->RaycastAll(at, hits_);
    if (hits_.empty()) return false;
    for (const Transform* t = hits_.front().gameObject ? hits_.front().gameObject->GetTransform() : nullptr;
         t; t = t->Parent())
        if (t->GetGameObject() == target) return true;
    return false;
}

void Autopilot::ClickKnob() {
    Vector2 centre;
    float radius = 0;
    if (!ScreenPointOf(FindActive(settings_.knobName), centre, radius)) return;
    Touch({PointerEventType::Down, settings_.pointerId + 1, centre});
    Touch({PointerEventType::Up, settings_.pointerId + 1, centre});
    ++knobClicks_;
}

void Autopilot::Press(Vector2 at) {
    Touch({PointerEventType::Down, settings_.pointerId, at});
    pointerAt_ = at;
    pressing_ = true;
}

void Autopilot::MoveTo(Vector2 at) {
    if ((at - pointerAt_).magnitude() < 0.5f) return;
    Touch({PointerEventType::Move, settings_.pointerId, at});
    pointerAt_ = at;
}

void Autopilot::Touch(const PointerEvent& e) {
    if (!settings_.advise) {
        Input::QueuePointer(e);
        ++injected_;
        return;
    }
    if (e.type == PointerEventType::Move && !advice_.empty() && advice_.back().id == e.id &&
        advice_.back().type == PointerEventType::Move) {
        advice_.back().position = e.position;
        return;
    }
    if (advice_.size() >= kAdviceCapacity) {
        ++adviceDropped_;
        return;
    }
    advice_.push_back(e);
}

void Autopilot::Release() {
    Touch({PointerEventType::Up, settings_.pointerId, pointerAt_});
    pressing_ = false;
}

}  // namespace hitch::platform
