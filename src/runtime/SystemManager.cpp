/*
 * Keeps the one registered SystemManager in a file-local pointer that Awake sets and OnDestroy
 * clears.
 */
#include "runtime/SystemManager.h"

#include "util/GameLogicException.h"

namespace hitch {

namespace {
SystemManager* current = nullptr;
}

SystemManager* SystemManager::Current() {
    return current;
}

void SystemManager::Awake() {
    LightweightMonoBehaviour::Awake();
    if (current) throw GameLogicException("SystemManager只能存在一个");
    current = this;
}

void SystemManager::OnDestroy() {
    LightweightMonoBehaviour::OnDestroy();  // removes the systems while Current still answers
    // A second manager refused by Awake never became current, so destroying it must leave the
    // first registered.
    if (current == this) current = nullptr;
}

}  // namespace hitch
