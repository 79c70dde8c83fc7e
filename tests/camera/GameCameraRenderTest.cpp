/*
 * Draws the loaded level off-screen and judges the framing by the pixels. Setup adds a render
 * system, a UI camera with its render feature and a plain track to the camera fixture. Each test
 * then loads the level, drives, reads the picture back and searches it for the cab's red and the
 * trailer's blue, whose share and centre tell how the rig is framed. One test covers the native
 * path and the view after a win, the other the path through a render texture.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "CameraTestSupport.h"
#include "camera/GameMainCamera.h"
#include "camera/UICamera.h"
#include "camera/UICameraRenderFeature.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Texture.h"
#include "runtime/events/OnLevelEvaluationEventArgs.h"

namespace hitch::test {
namespace {

using platform::Color;
using platform::Vector3;

/// The level filmed by the game camera template, drawn off-screen on the GL device through
/// both of the main camera's paths.
class GameCameraRenderTest : public CameraFixture {
protected:
    void SetUp() override {
        // Set before the base setup runs, so that the size is already in place when the fixture is
        // built.
        appConfig.width = 270;  // points: a 540 x 960 pixel picture
        appConfig.height = 480;
        CameraFixture::SetUp();
        render = std::make_unique<platform::RenderSystem>(app->App(), platform::RenderBackend::Offscreen);
        platform::GameObject* ui = platform::GameObject::Create("UICamera");
        ui->SetLayer(5);
        ui->GetTransform()->SetPosition({0, 0, -1000});
        uiCamera = ui->AddComponent<platform::Camera>();
        // Clearing depth alone keeps the colours already drawn, and the mask 1u << 5 limits this
        // camera to objects on layer 5.
        uiCamera->SetClearFlags(platform::CameraClearFlags::Depth);
        uiCamera->SetCullingMask(1u << 5);
        uiCamera->SetDepth(100);
        feature = UICameraRenderFeature::EnsureOn(uiCamera);
        ui->AddComponent<UICamera>();
        BuildTrack();
    }
    // The order matters: the camera system goes first, one frame runs without it, and the render
    // system, which was built on the app, is destroyed before the base teardown.
    void TearDown() override {
        if (LevelCameraSystem::Current()) systemManager->RemoveComponent(LevelCameraSystem::ClassId());
        Frames(1);
        render.reset();
        CameraFixture::TearDown();
    }
    std::shared_ptr<platform::Material> Colour(Color c) {
        auto m = std::make_shared<platform::Material>();
        m->SetColor(c);
        return m;
    }
    void BuildTrack() {
        platform::GameObject* ground = platform::GameObject::Create("TrackSurface");
        ground->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::CreatePlane(400, 400, 1));
        ground->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(Colour({0.42f, 0.45f, 0.43f, 1}));
        levelObjects.push_back(ground);
        // Lane marks every 6 m so that motion shows.
        for (int i = -4; i < 20; ++i)
            for (float x : {-4.0f, 4.0f}) {
                platform::GameObject* mark = platform::GameObject::Create("Mark");
                // With i from -4 to 19, z runs from -24 to 114, so there are marks behind the
                // origin as well as ahead.
                mark->GetTransform()->SetPosition({x, 0.01f, i * 6.0f});
                mark->GetTransform()->SetLocalScale({0.25f, 0.02f, 2.5f});
                mark->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::CreateBox());
                mark->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(
                    Colour({0.95f, 0.95f, 0.9f, 1}));
                levelObjects.push_back(mark);
            }
        platform::GameObject* sun = platform::GameObject::Create("Sun");
        sun->GetTransform()->SetEulerAngles({50, 140, 0});
        sun->AddComponent<platform::Light>();
        levelObjects.push_back(sun);
    }
    std::vector<uint8_t> Shot(const char* name) { return platform::test::ReadScreenAndKeep(*render, name); }
    /// Where the cab's red and the trailer's blue show: share of the picture and their centre
    /// (0..1 of the width and height, from the bottom left).
    struct Blob {
        double share = 0;
        double x = 0, y = 0;
    };
    // Averages the positions of the pixels whose red, green and blue each lie within `tolerance`
    // of `c`; alpha is ignored. With no match all fields stay 0, which avoids a division by zero
    // and fails the callers' minimum shares.
    Blob Find(const std::vector<uint8_t>& pixels, Color c, float tolerance) const {
        const int w = render->ScreenWidth(), h = render->ScreenHeight();
        Blob b;
        size_t n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Four bytes per pixel, row after row: at width 540, pixel (10, 2) starts at (2 *
                // 540 + 10) * 4 = 4360.
                const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                const Color p = Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
                if (std::fabs(p.r - c.r) < tolerance && std::fabs(p.g - c.g) < tolerance &&
                    std::fabs(p.b - c.b) < tolerance) {
                    ++n;
                    b.x += x;
                    b.y += y;
                }
            }
        if (n == 0) return b;
        b.share = static_cast<double>(n) / (static_cast<double>(w) * h);
        // Dividing the sum by the count gives the mean column, and by the width the 0..1 range: a
        // mean of 270 at width 540 becomes 0.5.
        b.x /= static_cast<double>(n) * w;
        b.y /= static_cast<double>(n) * h;
        return b;
    }
    void ExpectFramedLikeADrivingGame(const std::vector<uint8_t>& pixels) {
        // Stops here on an empty picture, because Find indexes the pixels without checking their
        // number.
        ASSERT_FALSE(pixels.empty());
        // A tolerance of 0.2 leaves room for shading: red may fall from 0.85 to just above 0.65,
        // while the ground's base red of 0.42 stays outside.
        const Blob cab = Find(pixels, Color(0.85f, 0.25f, 0.18f, 1), 0.2f);
        const Blob box = Find(pixels, Color(0.23f, 0.46f, 0.77f, 1), 0.2f);
        // Both in view, big enough to drive by, the trailer below the cab (nearer the camera),
        // the two in the middle of the picture's width.
        EXPECT_GT(cab.share, 0.004);
        // Of 540 x 960 = 518400 pixels, 0.01 is 5184, and the cab's 0.004 about 2074.
        EXPECT_GT(box.share, 0.01);
        EXPECT_LT(box.share + cab.share, 0.4);
        EXPECT_GT(cab.y, box.y);
        for (const Blob& b : {cab, box}) {
            EXPECT_GT(b.x, 0.3);
            EXPECT_LT(b.x, 0.7);
            EXPECT_GT(b.y, 0.2);
            EXPECT_LT(b.y, 0.8);
        }
    }
    std::unique_ptr<platform::RenderSystem> render;
    platform::Camera* uiCamera = nullptr;
    UICameraRenderFeature* feature = nullptr;
};

TEST_F(GameCameraRenderTest, TheRigIsFramedOnTheNativePath) {
    LoadLevel();
    Drive(CarControlType::Drive, 0, 120);
    GameMainCamera* main = GameMainCamera::Current();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->TargetRenderTexture(), nullptr);
    // Read after the drive, so the comparison covers just the single frame that follows.
    const int blits = feature->Pass()->ExecutedBlitCount();
    Frames(1);
    EXPECT_EQ(feature->Pass()->ExecutedBlitCount(), blits);  // nothing to blit natively
    ExpectFramedLikeADrivingGame(Shot("game_camera_native"));

    // The win: the camera swings round to the front, the cab now nearer than the trailer.
    Drive(CarControlType::Brake, 0, 30);
    Fire(OnLevelEvaluationEventArgs::Create(true));
    // Long enough for the blend to the evaluation camera to end, so the shot shows its settled
    // view.
    Frames(150);
    const auto pixels = Shot("game_camera_evaluation");
    const Blob cab = Find(pixels, Color(0.85f, 0.25f, 0.18f, 1), 0.2f);
    const Blob box = Find(pixels, Color(0.23f, 0.46f, 0.77f, 1), 0.2f);
    EXPECT_GT(cab.share, 0.01);
    EXPECT_GT(cab.share, box.share * 0.5);
    // y grows upwards, so a lower centre is nearer the camera. The 0.05 of slack also accepts cab
    // and trailer at about the same height.
    EXPECT_LT(cab.y, box.y + 0.05);  // the cab is not behind the trailer any more
}

TEST_F(GameCameraRenderTest, TheRigIsFramedOnTheOffScreenPath) {
    LoadLevel();
    Drive(CarControlType::Drive, 0, 120);
    GameMainCamera* main = GameMainCamera::Current();
    // Applying a render size moves the main camera to its off-screen path, as the target texture
    // checked next shows. 360 x 640 has the same 9:16 shape as the 540 x 960 screen, so the same
    // framing limits apply.
    main->ApplyRenderSize({360, 640});
    ASSERT_NE(main->TargetRenderTexture(), nullptr);
    Frames(2);
    // Shows that the picture came through the blit, which the native path does not run.
    EXPECT_GT(feature->Pass()->ExecutedBlitCount(), 0);
    ExpectFramedLikeADrivingGame(Shot("game_camera_offscreen"));
}

}  // namespace
}  // namespace hitch::test
