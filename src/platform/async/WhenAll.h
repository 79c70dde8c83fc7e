#pragma once
#include <vector>

#include "platform/async/Task.h"

namespace hitch::platform {

/// Completes when every task has completed. The tasks are already running (tasks start
/// eagerly); the first error met, in list order, is rethrown.
inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    for (Task<void>& t : tasks) co_await t;
}

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    for (Task<T>& t : tasks) results.push_back(co_await t);
    co_return results;
}

template <class... Tasks>
Task<void> WhenAll(Task<void> first, Tasks... rest) {
    std::vector<Task<void>> tasks;
    tasks.reserve(1 + sizeof...(rest));
    tasks.push_back(std::move(first));
    (tasks.push_back(std::move(rest)), ...);
    return WhenAll(std::move(tasks));
}

}  // namespace hitch::platform
