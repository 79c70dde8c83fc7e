#include <gtest/gtest.h>

#include <memory>

#include "../runtime/RuntimeTestSupport.h"
#include "data/GameDataSystem.h"
#include "platform/render/RenderPipelineSettings.h"
#include "services/QualitySystem.h"

namespace hitch::test {
namespace {

using platform::Vector2Int;

/// A quality system on a headless screen of the given size in pixels; frames are fed by hand.
class QualitySystemTest : public RuntimeFixture {
protected:
    void Start(int width, int height,
               std::shared_ptr<QualitySetting> setting = std::make_shared<QualitySetting>()) {
        // A headless screen has two pixels per point.
        appConfig.width = width / 2;
        appConfig.height = height / 2;
        RuntimeFixture::SetUp();
        platform::RenderPipelineSettings::Current().Reset();
        quality = QualitySystem::Create(std::move(setting));
    }
    void SetUp() override {}
    void TearDown() override {
        if (app) {
            if (QualitySystem::Current()) systemManager->RemoveComponent(QualitySystem::ClassId());
            RuntimeFixture::TearDown();
        }
        platform::RenderPipelineSettings::Current().Reset();
    }
    void Feed(float seconds, float frameSeconds, float timeScale = 1) {
        for (float t = 0; t < seconds - 1e-4f; t += frameSeconds)
            quality->OnUpdate(frameSeconds * timeScale, frameSeconds);
    }
    QualitySystem* quality = nullptr;
};

TEST_F(QualitySystemTest, StepsDownAfterTheThresholdAndNeverUp) {
    Start(1080, 1920);
    EXPECT_EQ(quality->FrameRate(), 60);
    Feed(7.9f, 1 / 30.0f);
    EXPECT_EQ(quality->FrameRate(), 30);
    EXPECT_EQ(quality->CurrentQualityLevel(), 0);
    Feed(0.2f, 1 / 30.0f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);
    EXPECT_FALSE(platform::RenderPipelineSettings::Current().HDR());
    Feed(8.1f, 1 / 30.0f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 2);
    EXPECT_FALSE(platform::RenderPipelineSettings::Current().SupportsMainLightShadows());
    Feed(20, 1 / 30.0f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 2);
    Feed(20, 1 / 60.0f);  // fast again: nothing steps it up
    EXPECT_EQ(quality->CurrentQualityLevel(), 2);
}

TEST_F(QualitySystemTest, OneGoodFrameResetsTheTimerAndTimeScaleZeroHoldsIt) {
    Start(1080, 1920);
    Feed(7, 1 / 30.0f);
    EXPECT_NEAR(quality->DegradeTimer(), 7, 0.05f);
    // The 60-frame window: one fast frame does not lift a slow mean; 60 of them do.
    quality->OnUpdate(1 / 200.0f, 1 / 200.0f);
    EXPECT_LT(quality->FrameRate(), 45);
    Feed(60 / 60.0f, 1 / 60.0f);
    EXPECT_EQ(quality->FrameRate(), 60);
    EXPECT_EQ(quality->DegradeTimer(), 0);
    // Paused game: frames are measured, the timer does not move.
    Feed(20, 1 / 30.0f, 0);
    EXPECT_EQ(quality->FrameRate(), 30);
    EXPECT_EQ(quality->DegradeTimer(), 0);
    EXPECT_EQ(quality->CurrentQualityLevel(), 0);
    // Frames of 0.1 s or longer are left out entirely.
    Feed(2, 1 / 60.0f);
    quality->OnUpdate(0.1f, 0.1f);
    quality->OnUpdate(0.5f, 0.5f);
    EXPECT_EQ(quality->FrameRate(), 60);
}

// Software GL on a weak device: every frame takes 0.2 s. Long frames in a row are the device, not a
// hitch, so the game steps down to its lowest level.
TEST_F(QualitySystemTest, ASteadyFiveFramesPerSecondStepsDownToTheLowestLevel) {
    Start(1080, 1920);
    Feed(8, 0.2f);
    EXPECT_EQ(quality->FrameRate(), 5);
    EXPECT_EQ(quality->CurrentQualityLevel(), 0);
    Feed(1, 0.2f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);
    Feed(8.2f, 0.2f);
    EXPECT_EQ(quality->CurrentQualityLevel(), 2);
    // Lone long frames between ordinary ones still do not count.
    Feed(2, 1 / 60.0f);
    for (int i = 0; i < 10; ++i) {
        quality->OnUpdate(0.5f, 0.5f);
        quality->OnUpdate(0.25f, 0.25f);
        Feed(1 / 60.0f, 1 / 60.0f);
    }
    EXPECT_EQ(quality->FrameRate(), 60);
}

TEST_F(QualitySystemTest, AverageStartsAt30AndMovesHalfway) {
    Start(1080, 1920);
    quality->StartRecordAverageFrameRate();
    Feed(1, 1 / 60.0f);
    quality->StopRecordAverageFrameRate();
    quality->StartRecordAverageFrameRate();
    quality->OnUpdate(1 / 60.0f, 1 / 60.0f);  // (30 + 60) / 2
    EXPECT_EQ(quality->StopRecordAverageFrameRate(), 45);
}

TEST_F(QualitySystemTest, WideScreensCapTheRenderScale) {
    Start(1440, 2560);
    EXPECT_FLOAT_EQ(platform::RenderPipelineSettings::Current().RenderScale(), 0.75f);
    EXPECT_EQ(quality->GameCameraPreferRenderingSize(), Vector2Int(1080, 1920));
    systemManager->RemoveComponent(QualitySystem::ClassId());
    EXPECT_FLOAT_EQ(platform::RenderPipelineSettings::Current().RenderScale(), 1.0f);
}

TEST_F(QualitySystemTest, PreferredSizes) {
    Start(1080, 1920);
    EXPECT_FLOAT_EQ(platform::RenderPipelineSettings::Current().RenderScale(), 1.0f);
    const QualitySetting setting;
    const auto& c = setting.Configs();
    EXPECT_EQ(QualitySystem::PreferredRenderingSize(c[1], 1, 1080, 2340), Vector2Int(720, 1560));
    EXPECT_EQ(QualitySystem::PreferredRenderingSize(c[0], 1, 1080, 2340), Vector2Int(1080, 2340));
    EXPECT_EQ(QualitySystem::PreferredRenderingSize(c[1], 0.75f, 1440, 2560), Vector2Int(720, 1280));
    // A 540-wide screen renders 540 × 960 natively: the 720 level would cost more, so it stays
    // native; the 480 level is smaller and goes off-screen.
    EXPECT_EQ(QualitySystem::PreferredRenderingSize(c[1], 1, 540, 960), Vector2Int(1080, 1920));
    EXPECT_EQ(QualitySystem::PreferredRenderingSize(c[2], 1, 540, 960), Vector2Int(480, 853));
    // Wider than 9:16: the 9:16 part of the height counts.
    EXPECT_EQ(QualitySystem::EffectiveScreenWidth(1536, 2048), 1152);
}

TEST_F(QualitySystemTest, AStoredLevelPastTheListIsClamped) {
    appConfig.width = 540;
    appConfig.height = 1170;
    RuntimeFixture::SetUp();
    GameDataSystem::Create();
    GameDataSystem::Current()->SetQualityLevel(7);
    quality = QualitySystem::Create(std::make_shared<QualitySetting>());
    EXPECT_EQ(quality->CurrentQualityLevel(), 2);
    EXPECT_EQ(GameDataSystem::Current()->QualityLevel(), 2);
    EXPECT_EQ(quality->GameCameraPreferRenderingSize(), Vector2Int(480, 1040));
    systemManager->RemoveComponent(QualitySystem::ClassId());
    systemManager->RemoveComponent(GameDataSystem::ClassId());
}

}  // namespace
}  // namespace hitch::test
