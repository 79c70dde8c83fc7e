#include "runtime/Framework.h"

#include <memory>
#include <vector>

#include "flow/ProcedureLaunch.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/ProcedureMachine.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

namespace {

struct Statics {
    Framework* current = nullptr;
    platform::EventService* eventService = nullptr;
    platform::ProcedureMachine* procedureMachine = nullptr;
    bool quitting = false;
};

Statics& S() {
    static Statics s;
    return s;
}

}  // namespace

Framework* Framework::Current() { return S().current; }
platform::EventService* Framework::EventService() { return S().eventService; }
platform::ProcedureMachine* Framework::ProcedureMachine() { return S().procedureMachine; }
bool Framework::IsApplicationQuitting() { return S().quitting; }
bool Framework::IsFrameworkActive() { return S().current != nullptr; }

void Framework::Awake() {
    if (S().current) throw GameLogicException("Framework只能存在一个");
    S().current = this;
    S().quitting = false;
    FrameworkServices::Activate();
}

void Framework::Start() {
    Statics& s = S();
    s.eventService = FrameworkServices::Get<platform::EventService>();
    s.procedureMachine = FrameworkServices::Get<platform::ProcedureMachine>();
    std::vector<std::unique_ptr<ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<ProcedureLaunch>());
    s.procedureMachine->Initialize(std::move(procedures));
    s.procedureMachine->StartProcedure<ProcedureLaunch>();
}

void Framework::OnApplicationQuit() { S().quitting = true; }

void Framework::OnDestroy() {
    Statics& s = S();
    if (s.current != this) return;
    // Waiting tasks end (cancelled) while the services they may touch still exist.
    AsyncScheduler::CancelAll();
    s.eventService = nullptr;
    s.procedureMachine = nullptr;
    s.current = nullptr;
    FrameworkServices::Shutdown();
}

}  // namespace hitch
