/*
 * Keeps the one live Framework and the services it looked up in shared static state, which the
 * static getters read. Awake claims the place and activates the services, Start fills the pointers
 * and hands the entrance procedure to the machine, and OnDestroy clears it all. The service
 * getters thus return null before Start and after OnDestroy, while IsFrameworkActive is already
 * true from Awake on.
 */
#include "runtime/Framework.h"

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/async/AsyncScheduler.h"
#include "platform/framework/EntityService.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/ProcedureMachine.h"
#include "platform/framework/ResourceService.h"
#include "platform/framework/SceneService.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

namespace {

// The service pointers are borrowed; OnDestroy nulls them before Shutdown, so no getter hands out
// a service that has been shut down.
struct Statics {
    Framework* current = nullptr;
    platform::EventService* eventService = nullptr;
    platform::ResourceService* resourceService = nullptr;
    platform::EntityService* entityService = nullptr;
    platform::SceneService* sceneService = nullptr;
    platform::ProcedureMachine* procedureMachine = nullptr;
    bool quitting = false;
};

// Built at the first call, so it is ready even for code that runs during static initialisation.
Statics& S() {
    static Statics s;
    return s;
}

}  // namespace

Framework* Framework::Current() {
    return S().current;
}
platform::EventService* Framework::EventService() {
    return S().eventService;
}
platform::ResourceService* Framework::ResourceService() {
    return S().resourceService;
}
platform::EntityService* Framework::EntityService() {
    return S().entityService;
}
platform::SceneService* Framework::SceneService() {
    return S().sceneService;
}
platform::ProcedureMachine* Framework::ProcedureMachine() {
    return S().procedureMachine;
}
bool Framework::IsApplicationQuitting() {
    return S().quitting;
}
bool Framework::IsFrameworkActive() {
    return S().current != nullptr;
}

void Framework::SetEntranceProcedure(std::unique_ptr<ProcedureBase> entrance) {
    entrance_ = std::move(entrance);
}

void Framework::Awake() {
    // A second Framework throws before it changes any state, so the first stays current; when the
    // second is destroyed, OnDestroy sees that it is not current and leaves everything alone.
    if (S().current) throw GameLogicException("Framework只能存在一个");
    S().current = this;
    S().quitting = false;
    FrameworkServices::Activate();
}

void Framework::Start() {
    Statics& s = S();
    s.eventService = FrameworkServices::Get<platform::EventService>();
    s.resourceService = FrameworkServices::Get<platform::ResourceService>();
    s.entityService = FrameworkServices::Get<platform::EntityService>();
    s.sceneService = FrameworkServices::Get<platform::SceneService>();
    s.procedureMachine = FrameworkServices::Get<platform::ProcedureMachine>();
    if (!entrance_) throw GameLogicException("Framework has no entrance procedure");
    const ProcedureBase& entrance = *entrance_;
    // Read before the move below empties entrance_. Going through the reference gives the type of
    // the actual procedure rather than ProcedureBase, and the machine is started by that type.
    const std::type_index entranceType = typeid(entrance);
    std::vector<std::unique_ptr<ProcedureBase>> procedures;
    procedures.push_back(std::move(entrance_));
    s.procedureMachine->Initialize(std::move(procedures));
    s.procedureMachine->StartProcedure(entranceType);
}

void Framework::OnApplicationQuit() {
    // The flag outlasts the object: OnDestroy leaves it set, and the next Awake clears it.
    S().quitting = true;
}

void Framework::OnDestroy() {
    Statics& s = S();
    if (s.current != this) return;
    // Waiting tasks end (cancelled) while the services they may touch still exist.
    AsyncScheduler::CancelAll();
    s.eventService = nullptr;
    s.resourceService = nullptr;
    s.entityService = nullptr;
    s.sceneService = nullptr;
    s.procedureMachine = nullptr;
    s.current = nullptr;
    FrameworkServices::Shutdown();
}

}  // namespace hitch
