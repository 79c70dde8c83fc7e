/*
 * Keeps suspended coroutines in one function-local state and resumes them from a loop stage. Timed
 * and predicate waits sit in a list that each run scans once, while continuations of completed
 * sources go through a ready queue that is drained before the scan and after each resumption. The
 * first registration hooks the run into the player loop. A running flag sends new waits to a side
 * list, so the scanned list never grows under the loop.
 */
#include "platform/async/AsyncScheduler.h"

#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

namespace hitch::platform {

namespace {

// The wait record belongs to the suspended awaiter, so it must not be touched once the handle has
// been resumed.
struct Entry {
    std::coroutine_handle<> handle;
    AsyncWait* wait;
};

struct State {
    std::vector<Entry> waiting;
    std::vector<Entry> incoming;  // registered while a run is going on
    std::vector<std::coroutine_handle<>> ready;
    std::vector<std::coroutine_handle<>> draining;
    std::vector<PendingCompletion*> sources;  // completion sources with waiters
    bool running = false;
    bool hooked = false;
    AsyncScheduler::UnobservedHandler unobserved;
};

State& S() {
    static State s;
    return s;
}

void EnsureHooked() {
    State& s = S();
    if (s.hooked) return;
    s.hooked = true;
    s.waiting.reserve(64);
    s.incoming.reserve(64);
    s.ready.reserve(64);
    s.draining.reserve(64);
    s.sources.reserve(64);
    PlayerLoop::AddHook(LoopStage::AsyncResume, "AsyncScheduler.Run", &AsyncScheduler::Run);
}

bool IsDue(const AsyncWait& w) {
    const TimeState& ts = TimeState::Get();
    switch (w.kind) {
        case AsyncWait::Kind::NextFrame:
            return ts.frameCount > w.frame;
        // With 0.5 s begun in frame 10 at time 2.0, due is 2.5 and frame 11 is the earliest. A
        // zero delay still waits for the next frame.
        case AsyncWait::Kind::Delay:
            // A small tolerance so that n frames of 1/n s make a full second.
            return ts.frameCount > w.frame && (w.unscaled ? ts.unscaledTime : ts.time) >= w.due - 1e-6;
        case AsyncWait::Kind::WaitUntil:
            return (*w.predicate)();
    }
    return true;
}

// Swapping the lists first lets a resumed coroutine post more continuations without invalidating
// the iteration. The outer loop then resumes those in the same run.
void DrainReady() {
    State& s = S();
    while (!s.ready.empty()) {
        s.draining.swap(s.ready);
        for (auto h : s.draining) h.resume();
        s.draining.clear();
    }
}

}  // namespace

void AsyncScheduler::Add(std::coroutine_handle<> handle, AsyncWait* wait) {
    EnsureHooked();
    State& s = S();
    (s.running ? s.incoming : s.waiting).push_back({handle, wait});
}

void AsyncScheduler::PostReady(std::coroutine_handle<> handle) {
    EnsureHooked();
    S().ready.push_back(handle);
}

void AsyncScheduler::Run() {
    State& s = S();
    if (s.running) return;
    s.running = true;
    DrainReady();
    size_t kept = 0;
    const size_t count = s.waiting.size();
    for (size_t i = 0; i < count; ++i) {
        Entry e = s.waiting[i];
        bool due = false;
        // Cancellation is tested first, so a wait that is both due and cancelled ends with the
        // exception, and its predicate is not called.
        if (e.wait->token.IsCancellationRequested()) {
            e.wait->error = std::make_exception_ptr(OperationCanceledException());
            due = true;
        } else {
            try {
                due = IsDue(*e.wait);
            } catch (...) {
                e.wait->error = std::current_exception();
                due = true;
            }
        }
        if (due) {
            e.handle.resume();  // may register new waits: they go to `incoming`
            DrainReady();
        } else {
            // Compacts in place, keeping order: if B of A, B, C is due, C moves to slot 1 and the
            // list shrinks to 2. kept never passes i, so no unread entry is overwritten.
            s.waiting[kept++] = e;
        }
    }
    s.waiting.resize(kept);
    s.waiting.insert(s.waiting.end(), s.incoming.begin(), s.incoming.end());
    s.incoming.clear();
    s.running = false;
}

void AsyncScheduler::CancelAll() {
    State& s = S();
    if (s.running) return;  // not from inside a resumption: the run would lose its place
    // Cancelled coroutines may start new waits while unwinding; a few rounds end them too.
    for (int round = 0; round < 8 && (!s.waiting.empty() || !s.ready.empty() || !s.sources.empty());
         ++round) {
        std::vector<Entry> entries;
        entries.swap(s.waiting);
        // Sends waits begun while unwinding to `incoming`, and makes a nested Run or CancelAll
        // return at once.
        s.running = true;
        DrainReady();
        for (Entry& e : entries) {
            e.wait->error = std::make_exception_ptr(OperationCanceledException());
            e.handle.resume();
            DrainReady();
        }
        // One at a time from the live list: a resumed coroutine may complete or drop others.
        for (size_t n = s.sources.size(); n > 0 && !s.sources.empty(); --n) {
            s.sources.back()->Cancel();
            DrainReady();
        }
        s.waiting.insert(s.waiting.end(), s.incoming.begin(), s.incoming.end());
        s.incoming.clear();
        s.running = false;
    }
}

void AsyncScheduler::Track(PendingCompletion* source) {
    EnsureHooked();
    State& s = S();
    // The index counts only if that slot holds this source; the initial -1 is always out of range.
    if (source->trackedAt_ < s.sources.size() && s.sources[source->trackedAt_] == source) return;
    source->trackedAt_ = s.sources.size();
    s.sources.push_back(source);
}

void AsyncScheduler::Untrack(PendingCompletion* source) {
    State& s = S();
    const size_t at = source->trackedAt_;
    if (at >= s.sources.size() || s.sources[at] != source) return;
    // Fills the gap with the last source: removing A from A, B, C leaves C, B. Order is not kept.
    s.sources[at] = s.sources.back();
    s.sources[at]->trackedAt_ = at;
    s.sources.pop_back();
    // Must come last: when the source is itself the last element, the lines above have just
    // rewritten its index.
    source->trackedAt_ = static_cast<size_t>(-1);
}

int AsyncScheduler::WaitingCount() {
    return static_cast<int>(S().waiting.size() + S().incoming.size());
}

AsyncScheduler::UnobservedHandler AsyncScheduler::SetUnobservedHandler(UnobservedHandler handler) {
    UnobservedHandler previous = std::move(S().unobserved);
    S().unobserved = std::move(handler);
    return previous;
}

void AsyncScheduler::PublishUnobserved(std::exception_ptr error) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return;  // a cancelled task is not an error
    } catch (...) {
    }
    if (auto& handler = S().unobserved) {
        handler(error);
        return;
    }
    Debug::LogException(error, "unobserved task error");
}

}  // namespace hitch::platform
