#pragma once
#include <exception>
#include <string>
#include <vector>

#include "platform/async/AsyncScheduler.h"

namespace hitch::platform::test {

/// Collects the messages of faulted tasks that nobody awaited, from its making until Restore
/// (or its end), then puts the earlier handler back.
class UnobservedErrors {
public:
    UnobservedErrors() {
        previous_ = AsyncScheduler::SetUnobservedHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                messages.emplace_back(ex.what());
            }
        });
    }
    ~UnobservedErrors() { Restore(); }
    UnobservedErrors(const UnobservedErrors&) = delete;
    UnobservedErrors& operator=(const UnobservedErrors&) = delete;

    void Restore() {
        if (restored_) return;
        restored_ = true;
        AsyncScheduler::SetUnobservedHandler(previous_);
    }

    std::vector<std::string> messages;

private:
    AsyncScheduler::UnobservedHandler previous_;
    bool restored_ = false;
};

}  // namespace hitch::platform::test
