/*
 * Holds the framework's services in one list sorted by update order and drives them through a
 * single player loop hook. Adding a service also activates the framework, so the hook is
 * registered before the service enters the list. Frame updates walk the list forwards and shutdown
 * walks it backwards. After a shutdown, activating again or adding a service registers a new hook.
 */
#include "platform/framework/FrameworkServices.h"

#include <algorithm>
#include <vector>

#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

namespace hitch::platform {

namespace {

struct Entry {
    std::type_index type;
    std::unique_ptr<FrameworkService> service;
};

struct State {
    std::vector<Entry> services;  // sorted by UpdateOrder, ties in creation order
    bool active = false;
    int hookId = 0;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void FrameworkServices::Activate() {
    State& s = S();
    s.active = true;
    // A zero id means no hook is registered, so repeated calls, one per added service, do not make
    // the services update twice a frame.
    if (s.hookId == 0)
        s.hookId = PlayerLoop::AddHook(LoopStage::FrameworkUpdate, "FrameworkServices.Update",
                                       [] { Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

bool FrameworkServices::IsActive() {
    return S().active;
}

FrameworkService* FrameworkServices::Find(std::type_index type) {
    for (Entry& e : S().services)
        if (e.type == type) return e.service.get();
    return nullptr;
}

FrameworkService* FrameworkServices::Add(std::type_index type, std::unique_ptr<FrameworkService> service) {
    Activate();
    auto& list = S().services;
    const int order = service->UpdateOrder();
    // Finds the first service with a greater order, which puts ties behind the existing ones. With
    // orders 0, 10 and 100 in the list, a new 10 goes just before the 100. The order counts at
    // insertion; the list is not sorted again.
    auto at = std::find_if(list.begin(), list.end(),
                           [order](const Entry& e) { return e.service->UpdateOrder() > order; });
    // Taken before the move, which leaves `service` empty.
    FrameworkService* raw = service.get();
    list.insert(at, Entry{type, std::move(service)});
    return raw;
}

void FrameworkServices::Update(float elapseSeconds, float realElapseSeconds) {
    auto& list = S().services;
    // By index: a service may make another one during its update.
    for (size_t i = 0; i < list.size(); ++i) list[i].service->Update(elapseSeconds, realElapseSeconds);
}

void FrameworkServices::Shutdown() {
    State& s = S();
    // Shutdown runs on the whole list before anything is deleted, so a service can still reach the
    // others from its own Shutdown.
    for (auto it = s.services.rbegin(); it != s.services.rend(); ++it) it->service->Shutdown();
    while (!s.services.empty()) s.services.pop_back();  // deleted in reverse order too
    if (s.hookId != 0) PlayerLoop::RemoveHook(s.hookId);
    s.hookId = 0;
    // Cleared last, so lines that services log while shutting down still go to the framework's
    // log.
    s.active = false;
}

}  // namespace hitch::platform
