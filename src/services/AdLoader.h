#pragma once
#include <functional>

namespace hitch {

/// Retry timer for loading one kind of advertisement: after a success the next attempt waits
/// 2 s, and every failure doubles the wait (2, 4, 8, 16 … s). The attempt runs on the first
/// update in which the count-down is no longer positive, so up to one frame late.
class AdLoader {
public:
    /// `loadFunction` starts one load attempt and receives the failures so far.
    explicit AdLoader(std::function<void(int)> loadFunction) : loadFunction(std::move(loadFunction)) {}

    /// Schedules an attempt in 2^(retryTimes + 1) seconds.
    void TryLoad();
    void Update(float deltaTime);
    void OnLoadSuccess();
    /// Counts the failure; the caller schedules the next attempt with TryLoad.
    void OnLoadFailure() { ++retryTimes; }

    float NextLoadCountDown() const { return nextLoadCountDown; }
    int RetryTimes() const { return retryTimes; }
    bool NeedToLoad() const { return needToLoad; }

private:
    std::function<void(int)> loadFunction;
    float nextLoadCountDown = 0;  ///< seconds before the next attempt
    int retryTimes = 0;           ///< failed attempts since the last success
    bool needToLoad = false;
};

}  // namespace hitch
