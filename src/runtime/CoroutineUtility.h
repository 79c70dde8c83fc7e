#pragma once
#include "platform/async/RoutineRunner.h"
#include "runtime/CoroutineSystem.h"

namespace hitch {

/// Routines for code that holds no CoroutineSystem: forwards to the current one; nothing (and
/// a null handle) when it is not attached.
class CoroutineUtility {
public:
    static platform::RoutineHandle StartCoroutine(platform::Routine routine);
    static void StopCoroutine(platform::RoutineHandle handle);
    template <class T>
    static void BindTarget(platform::RoutineHandle handle, const T* target) {
        if (CoroutineSystem* system = CoroutineSystem::Current()) system->BindTarget(handle, target);
    }
    static void KillCoroutine(const void* target);
};

}  // namespace hitch
