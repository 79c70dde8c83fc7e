#pragma once
#include <memory>
#include <stdexcept>

namespace hitch::platform {

/// Thrown into an awaiting coroutine whose wait was cancelled.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

/// Read side of a cancellation flag; a default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }
    bool IsCancellationRequested() const { return state_ && *state_; }
    bool CanBeCanceled() const { return state_ != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<const bool> state) : state_(std::move(state)) {}
    std::shared_ptr<const bool> state_;
};

/// Owner of a cancellation flag. Waits that were given its token end at their next check
/// (the next async update) with OperationCanceledException.
class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<bool>(false)) {}
    void Cancel() { *state_ = true; }
    bool IsCancellationRequested() const { return *state_; }
    CancellationToken Token() const { return CancellationToken(state_); }

private:
    std::shared_ptr<bool> state_;
};

}  // namespace hitch::platform
