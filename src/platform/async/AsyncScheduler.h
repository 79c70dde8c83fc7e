#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

#include "platform/async/CancellationToken.h"

namespace hitch::platform {

/// A suspended wait that the scheduler checks once per frame.
struct AsyncWait {
    enum class Kind { NextFrame, Delay, WaitUntil };
    Kind kind = Kind::NextFrame;
    int frame = 0;          ///< frame in which the wait began
    double due = 0;         ///< seconds on the chosen clock (Delay)
    bool unscaled = false;  ///< Delay on unscaled time
    const std::function<bool()>* predicate = nullptr;
    CancellationToken token;
    std::exception_ptr error;  ///< set when the wait ends with an error
};

/// A completion source that coroutines wait on, as the scheduler sees it (see CancelAll).
class PendingCompletion {
public:
    /// Completes the source with OperationCanceledException; its waiters resume at the next run.
    virtual void Cancel() = 0;

protected:
    ~PendingCompletion() = default;

private:
    friend class AsyncScheduler;
    size_t trackedAt_ = static_cast<size_t>(-1);  ///< its place among the tracked sources
};

/// Resumes awaiting coroutines on the main thread, in the loop's AsyncResume stage:
/// - continuations of completion sources that completed since the last run, in order;
/// - NextFrame and Delay waits, from the frame after the one they began in;
/// - WaitUntil waits, whose predicate is checked once per run (the first check is in the
///   first run after the wait began, which may be in the same frame).
/// Resumption is done in registration order; waits that begin during a run are first
/// checked in the next run. Coroutines catch their own errors (see Task), so one faulty
/// continuation never stops the others.
class AsyncScheduler {
public:
    /// Registers the wait of a suspended coroutine. The wait record must live until resumed.
    static void Add(std::coroutine_handle<> handle, AsyncWait* wait);
    /// Queues a continuation for the next run.
    static void PostReady(std::coroutine_handle<> handle);
    /// The AsyncResume stage (hooked into the loop on first use).
    static void Run();
    /// Ends every wait with OperationCanceledException (shutdown and between tests; not from
    /// inside a continuation), waits on completion sources included: a source nobody will
    /// complete any more (its load was abandoned at shutdown) would otherwise keep its waiting
    /// coroutines, and everything they hold, suspended for ever.
    static void CancelAll();
    /// A source that has waiters (called by the source); tracking twice is harmless.
    static void Track(PendingCompletion* source);
    /// A source that completed or went away; untracked ones are ignored.
    static void Untrack(PendingCompletion* source);
    static int WaitingCount();

    using UnobservedHandler = std::function<void(std::exception_ptr)>;
    /// Receives errors that escaped a forgotten or dropped task. The default logs them with
    /// their message. Returns the previous handler.
    static UnobservedHandler SetUnobservedHandler(UnobservedHandler handler);
    static void PublishUnobserved(std::exception_ptr error);
};

}  // namespace hitch::platform
