/*
 * Finds which object should receive a UI event and calls its handler components. Receives is the
 * shared test: CanHandle applies it to one object, GetEventHandler climbs the parents with
 * CanHandle, and ExecuteHierarchy joins that climb with Execute. Execute works on a list gathered
 * beforehand, because handlers can change or destroy the object they run on.
 */
#include "platform/uikit/ExecuteEvents.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/SmallList.h"
#include "platform/core/TypeName.h"

namespace hitch::platform {

namespace {
bool Receives(const Component* c, EventTriggerType type) {
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) return false;
    // A component opts in by also implementing IEventSystemHandler, so this is a cast across to an
    // unrelated base; it gives null for components that don't.
    auto* h = dynamic_cast<const IEventSystemHandler*>(c);
    return h && h->HandlesEvent(type);
}
}  // namespace

bool ExecuteEvents::CanHandle(const GameObject* go, EventTriggerType type) {
    if (!go || go->IsDestroyed()) return false;
    for (auto& c : go->Components())
        if (Receives(c.get(), type)) return true;
    return false;
}

bool ExecuteEvents::Execute(GameObject* target, PointerEventData& data, EventTriggerType type) {
    if (!target || target->IsDestroyed()) return false;
    // Handlers may add components; collect first. On the stack: an object has a handful of
    // handlers, and pointer events come every frame a finger moves.
    SmallList<Component*, 8> receivers;
    for (auto& c : target->Components())
        if (Receives(c.get(), type)) receivers.push_back(c.get());
    // The Ref lets the loop notice when a handler has destroyed the target.
    Ref<GameObject> alive(target);
    for (size_t i = 0; i < receivers.size(); ++i) {
        Component* c = receivers[i];
        // Delivery ends, rather than skipping one, when the target is gone or the next receiver
        // was destroyed by an earlier handler. A receiver that was merely disabled meanwhile still
        // gets the event.
        if (!alive || c->IsDestroyed()) break;
        try {
            dynamic_cast<IEventSystemHandler*>(c)->OnEvent(type, data);
        } catch (const std::exception& e) {
            Debug::LogException(e, DemangledName(typeid(*c)) + "." + ExecuteEvents::TypeName(type) + " on '" +
                                       target->Name() + "'");
        }
    }
    // Reports that receivers were found, so it is true even if one threw or the loop stopped
    // early.
    return !receivers.empty();
}

GameObject* ExecuteEvents::GetEventHandler(GameObject* root, EventTriggerType type) {
    // The climb starts at `root` itself: for a label without handlers inside a clickable button,
    // the result is the button. A null root gives null.
    for (Transform* t = root ? root->GetTransform() : nullptr; t; t = t->Parent())
        if (CanHandle(t->GetGameObject(), type)) return t->GetGameObject();
    return nullptr;
}

GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, PointerEventData& data, EventTriggerType type) {
    GameObject* handler = GetEventHandler(root, type);
    if (handler) Execute(handler, data, type);
    return handler;
}

const char* ExecuteEvents::TypeName(EventTriggerType type) {
    // Indexed by the enum's numeric value, so the names must keep the enum's order. A name left
    // out at the end would be a null pointer, which the range check below does not catch.
    static const char* const names[kEventTriggerTypeCount] = {"OnPointerEnter",
                                                              "OnPointerExit",
                                                              "OnPointerDown",
                                                              "OnPointerUp",
                                                              "OnPointerClick",
                                                              "OnDrag",
                                                              "OnDrop",
                                                              "OnScroll",
                                                              "OnUpdateSelected",
                                                              "OnSelect",
                                                              "OnDeselect",
                                                              "OnMove",
                                                              "OnInitializePotentialDrag",
                                                              "OnBeginDrag",
                                                              "OnEndDrag",
                                                              "OnSubmit",
                                                              "OnCancel"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kEventTriggerTypeCount ? names[i] : "OnUnknownEvent";
}

}  // namespace hitch::platform
