#pragma once
#include "platform/math/AnimationCurve.h"
#include "platform/math/Mathf.h"

namespace hitch {

/// The timing shared by the liftable bollard and the timed lifting pole: stand down, rise,
/// stand up, sink, for ever. `State` is one of the two barrier state enumerations (same values).
struct TimedBarrierTimes {
    float stayDownTime;
    float stayUpTime;
    float moveTime;
    const platform::AnimationCurve& moveCurve;  // the barrier's own: no copy per frame
};

/// What one step of the cycle asks of the barrier's pose.
struct TimedBarrierStep {
    bool moving = false;  ///< `progress` is the eased progress of the current movement
    float progress = 0;
    bool arrived = false;  ///< a movement ended: the pose is the end of `arrivedUp`
    bool arrivedUp = false;
};

/// Advances the cycle by `dt` seconds. While moving, the progress is the curve at the elapsed
/// share of `moveTime`. When the time of a state runs out, the next state starts with its full
/// time: what ran over is not carried into it.
template <class State>
TimedBarrierStep AdvanceTimedBarrier(State& state, float& remainedTimeCount, float dt,
                                     const TimedBarrierTimes& t) {
    TimedBarrierStep step;
    remainedTimeCount -= dt;
    if (state == State::MoveUp || state == State::MoveDown) {
        const float share = t.moveTime > 0 ? (t.moveTime - remainedTimeCount) / t.moveTime : 1.0f;
        step.moving = true;
        step.progress = t.moveCurve.Evaluate(platform::Mathf::Clamp01(share));
    }
    if (remainedTimeCount < 0) {
        switch (state) {
            case State::Down:
                state = State::MoveUp;
                remainedTimeCount = t.moveTime;
                break;
            case State::Up:
                state = State::MoveDown;
                remainedTimeCount = t.moveTime;
                break;
            case State::MoveUp:
                state = State::Up;
                remainedTimeCount = t.stayUpTime;
                step.arrived = step.arrivedUp = true;
                break;
            case State::MoveDown:
                state = State::Down;
                remainedTimeCount = t.stayDownTime;
                step.arrived = true;
                break;
        }
    }
    return step;
}

/// A contact while moving the way `from` names turns the barrier back from where it is: the
/// time already spent becomes the time the way back takes. True when it turned.
template <class State>
bool ReverseTimedBarrier(State& state, float& remainedTimeCount, State from, State to, float moveTime) {
    if (state != from) return false;
    state = to;
    remainedTimeCount = moveTime - remainedTimeCount;
    return true;
}

}  // namespace hitch
