#include "platform/async/RoutineRunner.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

namespace hitch::platform {

namespace {

struct Running {
    uint32_t id = 0;
    std::vector<Routine> stack;  // the started routine, then nested ones
    LifeWatch host;
    const Object* hostKey = nullptr;
    LifeWatch target;
    const void* targetKey = nullptr;
    bool bound = false;
    bool stopped = false;
    int startFrame = 0;
    double due = 0;  // seconds on the clock of the current wait
};

struct State {
    std::vector<std::unique_ptr<Running>> routines;
    std::vector<std::unique_ptr<Running>> started;  // started during Advance: joins afterwards
    uint32_t nextId = 1;
    bool advancing = false;
    int stepping = 0;  // steps in progress: nothing is freed meanwhile
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

Running* Find(uint32_t id) {
    for (auto* list : {&S().routines, &S().started})
        for (auto& r : *list)
            if (r->id == id && !r->stopped) return r.get();
    return nullptr;
}

double Now(bool unscaled) {
    const TimeState& ts = TimeState::Get();
    return unscaled ? ts.unscaledTime : ts.time;
}

// Resumes the innermost routine and keeps going while nested routines start or end, so a
// step is one frame's worth of work. Returns false when the whole routine has ended.
bool Step(Running& r) {
    while (!r.stack.empty()) {
        Routine& top = r.stack.back();
        top.GetHandle().resume();
        auto& p = top.GetHandle().promise();
        if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
        if (top.Done()) {
            r.stack.pop_back();
            if (r.stack.empty()) return false;
            continue;  // the parent goes on in this same step
        }
        using Wait = Routine::promise_type::Wait;
        switch (p.wait) {
            case Wait::Nested: {
                Routine nested = std::move(*p.nested);
                if (!nested) continue;
                r.stack.push_back(std::move(nested));
                continue;  // a nested routine starts in this same step
            }
            case Wait::Seconds:
                r.due = Now(false) + p.seconds;
                return true;
            case Wait::RealSeconds:
                r.due = Now(true) + p.seconds;
                return true;
            case Wait::Frame:
            case Wait::Predicate:
                return true;
        }
    }
    return false;
}

// Whether the innermost routine's wait is over.
bool Ready(Running& r) {
    auto& p = r.stack.back().GetHandle().promise();
    using Wait = Routine::promise_type::Wait;
    switch (p.wait) {
        case Wait::Seconds:
            return Now(false) >= r.due - 1e-6;
        case Wait::RealSeconds:
            return Now(true) >= r.due - 1e-6;
        case Wait::Predicate:
            return p.predicate();
        default:
            return true;
    }
}

bool Gone(const Running& r) {
    return r.stopped || (r.hostKey && !r.host.Alive()) || (r.bound && !r.target.Alive());
}

// Runs one step under the error guard; returns false if the routine has ended.
bool GuardedStep(Running& r) {
    struct Depth {
        Depth() { ++S().stepping; }
        ~Depth() { --S().stepping; }
    } depth;
    try {
        return Step(r);
    } catch (const std::exception& e) {
        Debug::LogException(e, "routine " + std::to_string(r.id));
    } catch (...) {
        Debug::LogError("Unknown exception in routine " + std::to_string(r.id));
    }
    return false;
}

void EraseStopped() {
    State& s = S();
    if (s.advancing || s.stepping > 0) return;
    std::erase_if(s.routines, [](auto& r) { return r->stopped; });
}

void EnsureHooked() {
    State& s = S();
    if (s.hooked) return;
    s.hooked = true;
    s.routines.reserve(32);
    PlayerLoop::AddHook(LoopStage::TweenUpdate, "RoutineRunner.Advance", &RoutineRunner::Advance);
}

}  // namespace

RoutineHandle RoutineRunner::Start(Routine routine, const Object* host) {
    if (!routine || routine.Done()) return {};
    if (host && host->IsDestroyed()) return {};
    EnsureHooked();
    State& s = S();
    auto r = std::make_unique<Running>();
    r->id = s.nextId++;
    if (s.nextId == 0) s.nextId = 1;
    r->stack.push_back(std::move(routine));
    if (host) {
        r->host = LifeWatch(host);
        r->hostKey = host;
    }
    r->startFrame = TimeState::Get().frameCount;
    const RoutineHandle handle{r->id};
    Running* raw = r.get();
    (s.advancing ? s.started : s.routines).push_back(std::move(r));
    // The first step runs inside the start call.
    if (!GuardedStep(*raw)) raw->stopped = true;
    return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (Running* r = Find(handle.id)) r->stopped = true;
    EraseStopped();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) {
    Running* r = handle ? Find(handle.id) : nullptr;
    return r && !Gone(*r);
}

void RoutineRunner::Bind(RoutineHandle handle, LifeWatch watch, const void* target) {
    Running* r = handle ? Find(handle.id) : nullptr;
    if (!r || !target) return;
    r->target = std::move(watch);
    r->targetKey = target;
    r->bound = true;
}

void RoutineRunner::KillCoroutine(const void* target) {
    if (!target) return;
    for (auto* list : {&S().routines, &S().started})
        for (auto& r : *list)
            if (r->bound && r->targetKey == target) r->stopped = true;
    EraseStopped();
}

void RoutineRunner::StopAll(const Object* host) {
    for (auto* list : {&S().routines, &S().started})
        for (auto& r : *list)
            if (r->hostKey == host) r->stopped = true;
    EraseStopped();
}

void RoutineRunner::StopEverything() {
    for (auto* list : {&S().routines, &S().started})
        for (auto& r : *list) r->stopped = true;
    EraseStopped();
}

void RoutineRunner::Advance() {
    State& s = S();
    if (s.advancing) return;
    s.advancing = true;
    const int frame = TimeState::Get().frameCount;
    // By index: a step may start routines (they wait in `started`) or stop others.
    for (size_t i = 0; i < s.routines.size(); ++i) {
        Running& r = *s.routines[i];
        if (Gone(r) || r.startFrame == frame) continue;
        bool ready = false;
        try {
            ready = Ready(r);
        } catch (const std::exception& e) {
            Debug::LogException(e, "routine " + std::to_string(r.id));
            r.stopped = true;
            continue;
        }
        if (ready && !GuardedStep(r)) r.stopped = true;
    }
    // Ended routines are freed after the walk, so a step never frees a running frame.
    std::erase_if(s.routines, [](auto& r) { return Gone(*r); });
    for (auto& r : s.started)
        if (!Gone(*r)) s.routines.push_back(std::move(r));
    s.started.clear();
    s.advancing = false;
}

int RoutineRunner::RunningCount() {
    int n = 0;
    for (auto* list : {&S().routines, &S().started})
        for (auto& r : *list)
            if (!Gone(*r)) ++n;
    return n;
}

}  // namespace hitch::platform
