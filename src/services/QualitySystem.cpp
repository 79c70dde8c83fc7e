/*
 * Measures the frame rate and trades picture quality for speed. OnSystemAttached sorts the levels,
 * creates the render settings modifier and applies the stored level, so it has to run before
 * OnUpdate. OnUpdate then filters the frame times, RecordFrame turns them into frameRate, and a
 * rate that stays under the current target moves currentQualityLevel one step on. Both
 * ApplyQualityLevel overloads take part in a step: the one taking an index saves the level and
 * fires the event, the one taking a config changes the render settings and the camera size.
 */
#include "services/QualitySystem.h"

#include <algorithm>
#include <cmath>

#include "data/GameDataSystem.h"
#include "platform/core/Application.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderPipelineSettings.h"
#include "services/OnQualityLevelChangedEventArgs.h"
#include "util/CommonUtility.h"

namespace hitch {

using namespace platform;

QualitySystem::QualitySystem(std::shared_ptr<const QualitySetting> setting) : setting(std::move(setting)) {}

// Rounds to the nearest pixel rather than cutting off, so the result can be compared with
// MaxResolution and the levels' resolutions.
int QualitySystem::EffectiveScreenWidth(int screenWidth, int screenHeight) {
    if (!CommonUtility::IsWidthScreen(screenWidth, screenHeight)) return screenWidth;
    return static_cast<int>(
        std::lround(screenWidth * CommonUtility::WidthScreenWidthScale(screenWidth, screenHeight)));
}

// The render scale cancels out of the height, which follows the screen's proportions alone; it
// matters only for the native width the resolution is compared with. At scale 1 on 1080×1920,
// resolution 720 is below 1080 and gives 720×1280. On 720×1280 the same level reaches the native
// 720 and gives 1080×1920. Scale and effective width must not be zero, as their product is a
// divisor.
Vector2Int QualitySystem::PreferredRenderingSize(const QualitySetting::QualityConfig& config,
                                                 float renderScale, int screenWidth, int screenHeight) {
    const float effectiveWidth = static_cast<float>(EffectiveScreenWidth(screenWidth, screenHeight));
    const float nativeWidth = renderScale * effectiveWidth;  // what the native path renders
    const auto heightFor = [&](float width) {
        return static_cast<int>(std::lround(renderScale * screenHeight * (width / nativeWidth)));
    };
    // On a screen narrower than the level's resolution an off-screen target would be wider
    // than the native picture: the native path is the cheaper one then.
    if (config.resolution >= std::lround(nativeWidth) && config.resolution < MaxResolution)
        return {MaxResolution, heightFor(static_cast<float>(MaxResolution))};
    return {config.resolution, heightFor(static_cast<float>(config.resolution))};
}

void QualitySystem::OnSystemAttached() {
    sortedConfigs = setting ? setting->Configs() : QualitySetting().Configs();
    // Highest target first: a level is an index into this order, and adding one to it means a
    // lower target.
    std::sort(sortedConfigs.begin(), sortedConfigs.end(),
              [](const auto& a, const auto& b) { return a.targetFrameRate > b.targetFrameRate; });
    GameDataSystem* data = GameDataSystem::Current();
    currentQualityLevel = data ? data->QualityLevel() : 0;
    // A later settings asset may have fewer levels than the one that stored the level.
    if (!sortedConfigs.empty())
        currentQualityLevel = std::clamp(currentQualityLevel, 0, static_cast<int>(sortedConfigs.size()) - 1);
    // Must exist before a level is applied, because ApplyQualityLevel uses it without a check.
    renderSettingsModifier = std::make_unique<RenderSettingsModifier>(RenderPipelineSettings::Current());
    const int effectiveWidth = EffectiveScreenWidth(Application::ScreenWidth(), Application::ScreenHeight());
    // Caps the native width at 1080: an effective width of 1440 gives scale 0.75. This comes
    // before the level is applied, since the preferred camera size is worked out from the scale.
    if (effectiveWidth > MaxResolution)
        renderSettingsModifier->SetRenderScale(static_cast<float>(MaxResolution) /
                                               static_cast<float>(effectiveWidth));
    if (!sortedConfigs.empty()) ApplyQualityLevel(currentQualityLevel);
}

void QualitySystem::OnSystemDetached() {
    if (renderSettingsModifier) renderSettingsModifier->SetRenderScale(1);
}

void QualitySystem::ApplyQualityLevel(const QualitySetting::QualityConfig& config) {
    currentConfig = config;
    renderSettingsModifier->SetHDR(config.enableHDR);
    renderSettingsModifier->SetShadow(config.enableShadow);
    renderSettingsModifier->SetSoftShadow(config.enableSoftShadow);
    gameCameraPreferRenderingSize =
        PreferredRenderingSize(config, renderSettingsModifier->RenderScale(), Application::ScreenWidth(),
                               Application::ScreenHeight());
}

// An index outside sortedConfigs throws from at(). It does not set currentQualityLevel, so callers
// do that first. The event is fired last, when the settings, camera size and saved level are
// already the new ones.
void QualitySystem::ApplyQualityLevel(int level) {
    const QualitySetting::QualityConfig& config = sortedConfigs.at(static_cast<size_t>(level));
    ApplyQualityLevel(config);
    if (GameDataSystem* data = GameDataSystem::Current()) data->SetQualityLevel(level);
    // At once: the level's camera, a layer above, takes the new render size in this frame.
    if (auto* events = Events()) events->FireNow(this, OnQualityLevelChangedEventArgs::Create(level, config));
}

void QualitySystem::RecordFrame(float realElapseSeconds) {
    frameElapseSeconds[static_cast<size_t>(frameHead)] = realElapseSeconds;
    frameHead = (frameHead + 1) % SmoothFrameCount;
    frameCount = std::min(frameCount + 1, SmoothFrameCount);
    double sum = 0;
    // Until the ring is full, the used slots are 0 to frameCount - 1. Summing afresh each time
    // keeps rounding errors from piling up.
    for (int i = 0; i < frameCount; ++i) sum += frameElapseSeconds[static_cast<size_t>(i)];
    frameSum = sum;
    // The lower bound prevents a division by zero and limits the rate to 10000. Sixty frames of
    // 0.025 s sum to 1.5 s and give 40.
    const double mean = std::max(sum / frameCount, 0.0001);
    frameRate = platform::Mathf::RoundToInt(static_cast<float>(1.0 / mean));
}

void QualitySystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (realElapseSeconds < IgnoredFrameSeconds) {
        longFrameRun = 0;  // long frames held back were a hitch: they never count
        RecordFrame(realElapseSeconds);
    } else if (++longFrameRun < SlowFrameRunLength) {
        // The run is 1 or 2 here, which fits the two slots. With three frames of 0.2 s, two wait
        // here and the third records all three, oldest first.
        heldLongFrames[static_cast<size_t>(longFrameRun - 1)] = realElapseSeconds;
    } else {
        // Long frames one after another are a slow device, not a hitch: they all count.
        if (longFrameRun == SlowFrameRunLength)
            for (float held : heldLongFrames) RecordFrame(held);
        RecordFrame(realElapseSeconds);
    }
    if (currentConfig && currentQualityLevel < static_cast<int>(sortedConfigs.size()) - 1) {
        // A rate equal to the target is good enough and resets the timer, so only an unbroken slow
        // spell leads to a step down.
        if (frameRate < currentConfig->targetFrameRate) {
            degradeTimer += elapseSeconds;
            if (degradeTimer >= (setting ? setting->QualityDegradeCheckTimeThreshold() : 8.0f)) {
                ++currentQualityLevel;
                ApplyQualityLevel(currentQualityLevel);
                degradeTimer = 0;
            }
        } else {
            degradeTimer = 0;
        }
    }
    // Each update moves the average halfway to the current rate, so recent frames weigh most: from
    // 30, two updates at 60 give 45 and then 52.5.
    if (recordingRaceFrameRate)
        averageRaceFrameRate = (averageRaceFrameRate + static_cast<float>(frameRate)) * 0.5f;
}

void QualitySystem::StartRecordAverageFrameRate() {
    recordingRaceFrameRate = true;
    averageRaceFrameRate = 30;
}

// Rounds down, so 52.5 is reported as 52.
int QualitySystem::StopRecordAverageFrameRate() {
    recordingRaceFrameRate = false;
    return static_cast<int>(std::floor(averageRaceFrameRate));
}

}  // namespace hitch
