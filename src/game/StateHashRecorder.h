#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/Component.h"

namespace hitch {

/// Writes a hash of the whole simulation every `interval` frames to a text file, one
/// "<frame> <hash>" line each, so two runs of one input and seed can be compared line by
/// line. The hash covers every rigid body's pose and velocities, the truck's hearts and
/// immunity timer, coins, levels, the level timer, the game clocks and the running node.
/// With a trace it writes every hashed value as well, labelled, so two runs that hash apart
/// show the first value that differs (tools/web/compare-state.mjs reads it).
/// Tooling: it reads the game, it never changes it.
class StateHashRecorder final : public platform::Component {
public:
    static constexpr int kDefaultInterval = 60;  ///< frames

    /// Opens (truncates) the file; throws std::runtime_error naming it when it cannot.
    void Configure(const std::string& path, int interval = kDefaultInterval, bool trace = false);
    void OnDestroy() override;
    void LateUpdate() override;

    /// The hash of the simulation as it stands now; with `trace`, its values are appended there.
    static uint64_t CurrentHash(std::string* trace = nullptr);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int interval_ = kDefaultInterval;
    bool trace_ = false;
    std::string text_;  ///< one frame's trace, reused
};

}  // namespace hitch
