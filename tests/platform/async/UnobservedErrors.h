#pragma once
#include <exception>
#include <string>
#include <vector>

#include "platform/async/AsyncScheduler.h"

namespace hitch::platform::test {

/// Collects into `messages` what faulted tasks that nobody awaited say, from its making until
/// Restore (or its end), then puts the earlier handler back.
class UnobservedErrors {
public:
    explicit UnobservedErrors(std::vector<std::string>& messages) : messages_(messages) {
        previous_ = AsyncScheduler::SetUnobservedHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                messages_.emplace_back(ex.what());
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

private:
    std::vector<std::string>& messages_;
    AsyncScheduler::UnobservedHandler previous_;
    bool restored_ = false;
};

}  // namespace hitch::platform::test
