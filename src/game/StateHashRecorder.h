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
/// Tooling: it reads the game, it never changes it.
class StateHashRecorder final : public platform::Component {
public:
    static constexpr int kDefaultInterval = 60;  ///< frames

    /// Opens (truncates) the file; throws std::runtime_error naming it when it cannot.
    void Configure(const std::string& path, int interval = kDefaultInterval);
    void OnDestroy() override;
    void LateUpdate() override;

    /// The hash of the simulation as it stands now.
    static uint64_t CurrentHash();

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int interval_ = kDefaultInterval;
};

}  // namespace hitch
