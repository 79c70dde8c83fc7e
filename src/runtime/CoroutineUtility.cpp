/*
 * Finds the current system anew on each call and keeps no pointer to it, so a caller may outlive
 * the system: a late stop or kill is then dropped.
 */
#include "runtime/CoroutineUtility.h"

#include <utility>

namespace hitch {

using namespace platform;

RoutineHandle CoroutineUtility::StartCoroutine(Routine routine) {
    CoroutineSystem* system = CoroutineSystem::Current();
    return system ? system->StartCoroutine(std::move(routine)) : RoutineHandle{};
}

void CoroutineUtility::StopCoroutine(RoutineHandle handle) {
    if (CoroutineSystem* system = CoroutineSystem::Current()) system->StopCoroutine(handle);
}

void CoroutineUtility::KillCoroutine(const void* target) {
    if (CoroutineSystem* system = CoroutineSystem::Current()) system->KillCoroutine(target);
}

}  // namespace hitch
