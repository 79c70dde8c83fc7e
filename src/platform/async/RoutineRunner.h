#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/async/Routine.h"
#include "platform/framework/Trackable.h"

namespace hitch::platform {

/// Handle of a started routine; a default handle names none.
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

/// Runs routines the way the engine runs them on a script component: the first step runs at
/// once, inside Start; later steps once per frame in the loop's TweenUpdate stage, from the
/// frame after the start. A routine ends when its body returns, when it is stopped by handle,
/// when its host object is destroyed, or when a target it was bound to is destroyed. An
/// error escaping a step is logged and ends that routine.
class RoutineRunner {
public:
    /// Starts `routine` on `host` (an engine object; null for none). Returns a null handle
    /// and starts nothing for an empty routine or a destroyed host.
    static RoutineHandle Start(Routine routine, const Object* host);
    static void Stop(RoutineHandle handle);
    static bool IsRunning(RoutineHandle handle);
    /// Stops the routine as soon as `target` is destroyed (an Object or a Trackable).
    template <class T>
    static void BindTarget(RoutineHandle handle, const T* target) {
        Bind(handle, LifeWatch::For<T>(target), target);
    }
    /// Stops every routine bound to `target`.
    static void KillCoroutine(const void* target);
    /// Stops every routine started on `host`.
    static void StopAll(const Object* host);
    /// Stops every routine (shutdown and between tests).
    static void StopEverything();
    /// Advances every routine by one step (the loop hook calls this once per frame).
    static void Advance();
    static int RunningCount();

private:
    static void Bind(RoutineHandle handle, LifeWatch watch, const void* target);
};

}  // namespace hitch::platform
