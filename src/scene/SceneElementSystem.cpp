/*
 * Sorts scene elements into one list per notification interface, so that a notification reaches
 * just those implementing it. Subscribing tests an element against the registered probes;
 * unsubscribing only raises a flag, and the next update sweeps out dead references.
 */
#include "scene/SceneElementSystem.h"

namespace hitch {

// Built on first use, so other modules can register interfaces before any system exists.
std::vector<SceneElementSystem::Probe>& SceneElementSystem::Interfaces() {
    static std::vector<Probe> interfaces = {
        {typeid(ISceneElementAfterSceneLoad),
         [](SceneElement* e) { return dynamic_cast<ISceneElementAfterSceneLoad*>(e) != nullptr; }},
        {typeid(ISceneElementBeforeSceneUnload),
         [](SceneElement* e) { return dynamic_cast<ISceneElementBeforeSceneUnload*>(e) != nullptr; }},
        {typeid(ISceneElementOnSceneReset),
         [](SceneElement* e) { return dynamic_cast<ISceneElementOnSceneReset*>(e) != nullptr; }},
    };
    return interfaces;
}

// Interfaces are tested only here, so one registered later does not pick up elements already
// subscribed. Subscribing an element twice lists it twice.
void SceneElementSystem::SubscribeElement(SceneElement* sceneElement) {
    if (!sceneElement) return;
    for (const Probe& probe : Interfaces())
        if (probe.implements(sceneElement))
            eventToElementMap_[probe.type].push_back(platform::Ref<SceneElement>(sceneElement));
}

void SceneElementSystem::UnSubscribeElement(SceneElement* /*sceneElement*/) {
    haveElementNeedRemove_ = true;
}

void SceneElementSystem::RemoveDestroyedElement() {
    haveElementNeedRemove_ = false;
    // Drops the entries whose reference is dead; remove_if keeps the others in registration order.
    for (auto& [type, list] : eventToElementMap_)
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return !e; }), list.end());
}

void SceneElementSystem::OnUpdate(float, float) {
    if (haveElementNeedRemove_) RemoveDestroyedElement();
}

// Destroyed elements still count until the next sweep.
int SceneElementSystem::ElementCount(std::type_index interfaceType) const {
    const auto* list = ListFor(interfaceType);
    return list ? static_cast<int>(list->size()) : 0;
}

const std::vector<platform::Ref<SceneElement>>* SceneElementSystem::ListFor(std::type_index type) const {
    auto it = eventToElementMap_.find(type);
    return it == eventToElementMap_.end() ? nullptr : &it->second;
}

}  // namespace hitch
