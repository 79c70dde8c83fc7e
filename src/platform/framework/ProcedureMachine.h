#pragma once
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/framework/FrameworkService.h"

namespace hitch::platform {

class ProcedureMachine;

/// One state of the framework's procedure machine. All hooks are optional.
class ProcedureBase {
public:
    virtual ~ProcedureBase() = default;
    virtual void OnInit(ProcedureMachine& /*owner*/) {}
    virtual void OnEnter(ProcedureMachine& /*owner*/) {}
    virtual void OnUpdate(ProcedureMachine& /*owner*/, float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    }
    virtual void OnLeave(ProcedureMachine& /*owner*/, bool /*isShutdown*/) {}
    virtual void OnDestroy(ProcedureMachine& /*owner*/) {}
};

/// The framework's procedure state machine: a set of procedures, one of them current.
/// Initialize hands it the procedures (OnInit each); StartProcedure enters the entrance;
/// ChangeProcedure leaves the current one and enters another. The current procedure gets
/// the frame update from the framework's service update.
class ProcedureMachine final : public FrameworkService {
public:
    ~ProcedureMachine() override;
    int UpdateOrder() const override { return 100; }  // after the other services

    /// Throws std::logic_error when called twice or with two procedures of one type.
    void Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures);
    bool IsInitialized() const { return initialized_; }
    template <class T>
    void StartProcedure() {
        Start(typeid(T));
    }
    /// The same for a procedure known only by its type at run time.
    void StartProcedure(std::type_index type) { Start(type); }
    template <class T>
    void ChangeProcedure() {
        Change(typeid(T));
    }
    template <class T>
    T* GetProcedure() const {
        return static_cast<T*>(Find(typeid(T)));
    }
    template <class T>
    bool HasProcedure() const {
        return Find(typeid(T)) != nullptr;
    }
    ProcedureBase* CurrentProcedure() const { return current_; }
    /// Seconds (unscaled) since the current procedure was entered.
    float CurrentProcedureTime() const { return currentTime_; }

    void Update(float elapseSeconds, float realElapseSeconds) override;
    /// Leaves the current procedure (isShutdown true) and destroys them all.
    void Shutdown() override;

private:
    ProcedureBase* Find(std::type_index type) const;
    void Start(std::type_index type);
    void Change(std::type_index type);

    struct Entry {
        std::type_index type;
        std::unique_ptr<ProcedureBase> procedure;
    };
    std::vector<Entry> procedures_;
    ProcedureBase* current_ = nullptr;
    float currentTime_ = 0;
    bool initialized_ = false;
};

}  // namespace hitch::platform
