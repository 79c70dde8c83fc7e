#pragma once
#include <optional>

#include "data/QualitySetting.h"
#include "runtime/events/GameEvent.h"

namespace hitch {

/// A quality level was applied; delivered at once. The configuration is copied, so it stays
/// valid however late a handler reads it.
class OnQualityLevelChangedEventArgs final : public GameEvent<OnQualityLevelChangedEventArgs> {
public:
    static OnQualityLevelChangedEventArgs* Create(int qualityLevel,
                                                  const QualitySetting::QualityConfig& qualityConfig) {
        auto* e = platform::ReferencePool::Acquire<OnQualityLevelChangedEventArgs>();
        e->qualityLevel_ = qualityLevel;
        e->qualityConfig_ = qualityConfig;
        return e;
    }
    int QualityLevel() const { return qualityLevel_; }
    /// Null once the event has gone back to the pool.
    const QualitySetting::QualityConfig* QualityConfig() const {
        return qualityConfig_ ? &*qualityConfig_ : nullptr;
    }
    void Clear() override { qualityConfig_.reset(); }

private:
    int qualityLevel_ = 0;
    std::optional<QualitySetting::QualityConfig> qualityConfig_;
};

}  // namespace hitch
