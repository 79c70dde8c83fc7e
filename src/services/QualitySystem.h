#pragma once
#include <array>
#include <memory>
#include <optional>

#include "data/QualitySetting.h"
#include "platform/math/Vector2Int.h"
#include "runtime/SystemBase.h"
#include "services/RenderSettingsModifier.h"

namespace hitch {

/// Keeps the game smooth on weak phones: measures the frame rate over the last 60 frames and,
/// when it stays below the current level's target for the threshold time, steps down to the
/// next level for good (saved in the player data). A level sets HDR, shadows and the width at
/// which the game camera renders. Also averages each level's frame rate for the report.
///
/// Small screens: a level whose resolution is at least the width the camera renders natively
/// (render scale × effective screen width) takes the native path, so that stepping down never
/// renders more pixels than the level above it. A stored level past the configured list is
/// clamped to the last level.
class QualitySystem final : public SystemBase<QualitySystem> {
public:
    static constexpr int SmoothFrameCount = 60;
    static constexpr int MaxResolution = 1080;  ///< pixels
    /// A frame this long or longer (a load, a return from the background) is left out of the
    /// measurement, unless it is one of `SlowFrameRunLength` such frames in a row: then the device
    /// is simply slow, and those frames and the long ones after them count.
    static constexpr float IgnoredFrameSeconds = 0.1f;  ///< seconds
    static constexpr int SlowFrameRunLength = 3;

    bool NeedUpdate() const override { return true; }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    int FrameRate() const { return frameRate; }
    int CurrentQualityLevel() const { return currentQualityLevel; }
    const QualitySetting::QualityConfig* CurrentConfig() const {
        return currentConfig ? &*currentConfig : nullptr;
    }
    platform::Vector2Int GameCameraPreferRenderingSize() const { return gameCameraPreferRenderingSize; }
    float DegradeTimer() const { return degradeTimer; }  ///< seconds
    const RenderSettingsModifier& RenderSettings() const { return *renderSettingsModifier; }

    void StartRecordAverageFrameRate();
    int StopRecordAverageFrameRate();

    /// What the game camera renders when no quality system exists: the native path.
    static platform::Vector2Int DefaultRenderingSize() { return {MaxResolution, 1920}; }
    /// The width of the screen's 9:16 part (the whole width on a narrower screen).
    static int EffectiveScreenWidth(int screenWidth, int screenHeight);
    /// The preferred camera size for a config on a screen at a render scale.
    static platform::Vector2Int PreferredRenderingSize(const QualitySetting::QualityConfig& config,
                                                       float renderScale, int screenWidth, int screenHeight);

protected:
    void OnSystemAttached() override;
    void OnSystemDetached() override;

private:
    friend class SystemBase<QualitySystem>;
    explicit QualitySystem(std::shared_ptr<const QualitySetting> setting);

    void ApplyQualityLevel(int level);
    /// Adds one frame time to the window and measures the frame rate again.
    void RecordFrame(float realElapseSeconds);
    void ApplyQualityLevel(const QualitySetting::QualityConfig& config);

    std::shared_ptr<const QualitySetting> setting;
    std::vector<QualitySetting::QualityConfig> sortedConfigs;
    std::array<float, SmoothFrameCount> frameElapseSeconds{};  ///< ring buffer of frame times, seconds
    int frameCount = 0;
    std::array<float, SlowFrameRunLength - 1> heldLongFrames{};  ///< seconds, the current run's first
    int longFrameRun = 0;                                        ///< long frames in a row up to now
    int frameHead = 0;
    double frameSum = 0;  ///< seconds
    int frameRate = 60;
    bool recordingRaceFrameRate = false;
    float averageRaceFrameRate = 0;
    int currentQualityLevel = 0;
    std::optional<QualitySetting::QualityConfig> currentConfig;
    float degradeTimer = 0;  ///< seconds
    platform::Vector2Int gameCameraPreferRenderingSize = DefaultRenderingSize();
    std::unique_ptr<RenderSettingsModifier> renderSettingsModifier;
};

}  // namespace hitch
