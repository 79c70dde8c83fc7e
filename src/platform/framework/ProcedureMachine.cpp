/*
 * Runs a set of procedures, found by their run-time type, with at most one current. Procedures are
 * handed over once, then one is started, and later changes leave the old one before entering the
 * new. Shutdown empties the machine, after which it can be initialized again.
 */
#include "platform/framework/ProcedureMachine.h"

#include <stdexcept>
#include <utility>

#include "platform/core/TypeName.h"

namespace hitch::platform {

// Shutdown may already have run through the framework's services; the second run then finds no
// current procedure and an empty list.
ProcedureMachine::~ProcedureMachine() {
    Shutdown();
}

void ProcedureMachine::Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures) {
    if (initialized_) throw std::logic_error("The procedure machine is initialized already");
    for (auto& p : procedures) {
        if (!p) throw std::invalid_argument("A procedure is null");
        const ProcedureBase& procedure = *p;  // typeid of a plain reference: no call inside
        std::type_index type = typeid(procedure);
        if (Find(type))
            throw std::logic_error("Procedure '" + DemangledName(typeid(procedure)) + "' is already exist.");
        procedures_.push_back({type, std::move(p)});
    }
    initialized_ = true;
    // Runs after all procedures are stored, so an OnInit can look up any of the others.
    for (auto& e : procedures_) e.procedure->OnInit(*this);
}

ProcedureBase* ProcedureMachine::Find(std::type_index type) const {
    for (const Entry& e : procedures_)
        if (e.type == type) return e.procedure.get();
    return nullptr;
}

void ProcedureMachine::Start(std::type_index type) {
    if (current_) throw std::logic_error("The procedure machine is running already");
    ProcedureBase* p = Find(type);
    if (!p) throw std::logic_error("The procedure machine has no such procedure to start");
    current_ = p;
    currentTime_ = 0;
    p->OnEnter(*this);
}

void ProcedureMachine::Change(std::type_index type) {
    // Looked up before anything is left, so an unknown type throws with the current procedure
    // still running.
    ProcedureBase* p = Find(type);
    if (!p) throw std::logic_error("The procedure machine has no such procedure to change to");
    // The old procedure is still the current one, with its time intact, during its OnLeave.
    if (current_) current_->OnLeave(*this, false);
    current_ = p;
    // Time and current procedure are set before OnEnter, which therefore sees itself as current at
    // time 0.
    currentTime_ = 0;
    p->OnEnter(*this);
}

void ProcedureMachine::Update(float elapseSeconds, float realElapseSeconds) {
    if (!current_) return;
    // Added before OnUpdate, so the first update already sees one frame's time.
    currentTime_ += realElapseSeconds;
    current_->OnUpdate(*this, elapseSeconds, realElapseSeconds);
}

void ProcedureMachine::Shutdown() {
    // Cleared before the call, so CurrentProcedure is null during this OnLeave.
    if (ProcedureBase* c = std::exchange(current_, nullptr)) c->OnLeave(*this, true);
    for (auto& e : procedures_) e.procedure->OnDestroy(*this);
    procedures_.clear();
    initialized_ = false;
}

}  // namespace hitch::platform
