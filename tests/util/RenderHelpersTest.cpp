/*
 * Exercises helpers for camera viewports, render textures, particle effects and debug lines
 * against real platform objects. The camera, texture and particle tests build a headless
 * application first and hold it while their objects are in use. The active render target and the
 * debug line store are static, so those tests put them back before they end.
 */
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "util/CommonUtility.h"
#include "util/DebugDrawUtility.h"
#include "util/ExtensionUtility.h"

namespace hitch::render_helpers_test {

using namespace platform;

namespace {
// Takes pixels and halves them with integer division, so sizes should be even: 1081 would come out
// as 540 points, or 1080 pixels.
std::unique_ptr<platform::test::HeadlessApp> AppWithScreen(int widthPixels, int heightPixels) {
    AppConfig config;
    config.width = widthPixels / 2;  // headless screens have two pixels per point
    config.height = heightPixels / 2;
    return std::make_unique<platform::test::HeadlessApp>(config);
}
}  // namespace

TEST(CameraRectHelpersTest, WideScreensGetACentredPortraitViewport) {
    struct Case {
        int width, height;
        Rect expected;
    };
    // The tablet numbers: 9:16 of a height of 2048 is 1152 pixels, 1152 / 1536 = 0.75 of the
    // width, and the remaining 0.25 is split into 0.125 on each side.
    const Case cases[] = {
        {1080, 1920, Rect(0, 0, 1, 1)},           // exactly 9:16 is not wide
        {1536, 2048, Rect(0.125f, 0, 0.75f, 1)},  // a tablet
        {1080, 2340, Rect(0, 0, 1, 1)},           // taller than 9:16
    };
    for (const Case& c : cases) {
        auto app = AppWithScreen(c.width, c.height);
        Camera* camera = GameObject::Create("UICamera")->AddComponent<Camera>();
        CommonUtility::CameraRectAdapte(camera);
        const Rect r = camera->GetRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(r.width, c.expected.width, 1e-5f) << c.width << "x" << c.height;
        EXPECT_EQ(r.height, 1.0f);
        CommonUtility::RestoreCameraRect(camera);
        EXPECT_EQ(camera->GetRect(), Rect(0, 0, 1, 1));
    }
    // Both helpers must accept a null camera; the check is that the calls return.
    CommonUtility::CameraRectAdapte(nullptr);
    CommonUtility::RestoreCameraRect(nullptr);
}

TEST(RenderTextureHelpersTest, SetColorAndClearKeepTheActiveTarget) {
    auto app = AppWithScreen(64, 64);
    RenderSystem render(app->App(), RenderBackend::Offscreen);
    auto texture = std::make_shared<RenderTexture>(8, 8, 24);
    auto other = std::make_shared<RenderTexture>(4, 4, 0);
    // A different texture is active on purpose, so a helper that left its own target bound would
    // be noticed.
    RenderTexture::SetActive(other.get());
    ExtensionUtility::SetColor(texture.get(), Color(0, 1, 0, 1));
    EXPECT_EQ(RenderTexture::Active(), other.get());
    std::vector<uint8_t> pixels;
    texture->ReadPixels(pixels);
    // Indices 1 and 3 are the green and alpha bytes of the first pixel.
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[3], 255);
    CommonUtility::Clear(texture.get());
    texture->ReadPixels(pixels);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[3], 0);
    // The target was set by raw pointer, so it is unset before the texture goes out of scope.
    RenderTexture::SetActive(nullptr);
    ExtensionUtility::SetColor(nullptr, Color::red());
}

TEST(ParticleBatchHelpersTest, PlayStopAndClearReachChildren) {
    auto app = AppWithScreen(64, 64);
    RenderSystem render(app->App(), RenderBackend::Null);
    auto make = [](const char* name, Transform* parent) {
        auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        ps->settings.rateOverTime = 50;
        ps->settings.startLifetime = {3, 3};
        return ps;
    };
    ParticleSystem* a = make("Smoke", nullptr);
    ParticleSystem* child = make("Puff", a->GetTransform());
    ParticleSystem* b = make("Fireworks", nullptr);
    // The null entry must be skipped without keeping the later effect from being reached.
    std::vector<ParticleSystem*> fxs{a, nullptr, b};
    ExtensionUtility::DisablePlayOnAwake(fxs);
    EXPECT_FALSE(a->settings.playOnAwake);
    EXPECT_TRUE(child->settings.playOnAwake);  // the flag is per effect
    // Left on, this flag could start the child by itself, and the later check would not prove that
    // Play reached it.
    child->settings.playOnAwake = false;
    app->Frames(2);
    EXPECT_FALSE(a->IsPlaying());
    ExtensionUtility::Play(fxs);
    app->Frames(10);
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_GT(b->ParticleCount(), 0);
    ExtensionUtility::Stop(fxs);
    app->Frames(1);
    EXPECT_FALSE(child->IsEmitting());
    EXPECT_GT(child->ParticleCount(), 0);  // fading out
    ExtensionUtility::StopAndClear(fxs);
    EXPECT_EQ(a->ParticleCount() + child->ParticleCount() + b->ParticleCount(), 0);
    ExtensionUtility::Play(nullptr);
}

TEST(DebugDrawUtilityTest, ShapesAreMadeOfLinesOnlyWhenEnabled) {
    DebugDraw::SetEnabled(false);
    DebugDrawUtility::DrawWireCube(Vector3::zero(), Vector3::one());
    EXPECT_EQ(DebugDraw::LineCount(), 0);
    DebugDraw::SetEnabled(true);
    DebugDrawUtility::DrawWireCube(Vector3::zero(), Vector3::one());
    EXPECT_EQ(DebugDraw::LineCount(), 12);
    // Lines add up until cleared; without this the arrow would count 12 + 5 = 17.
    DebugDraw::Clear();
    DebugDrawUtility::DrawArrow(Vector3::zero(), Vector3::forward() * 2);
    EXPECT_EQ(DebugDraw::LineCount(), 5);
    DebugDraw::Clear();
    DebugDrawUtility::DrawCircle(Vector3::zero(), Vector3::up(), 1, Color::red(), 10);
    EXPECT_EQ(DebugDraw::LineCount(), 10);
    DebugDraw::Clear();
    DebugDrawUtility::DrawCone(Vector3::zero(), Vector3::down(), 30, Color::red(), 8);
    EXPECT_EQ(DebugDraw::LineCount(), 12);
    DebugDraw::SetEnabled(false);
}

}  // namespace hitch::render_helpers_test
