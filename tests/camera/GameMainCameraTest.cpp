/*
 * Checks how the main game camera and the UI camera share the screen. At the native size the main
 * camera is the base and the UI camera is stacked on it as an overlay; at other sizes the main
 * camera draws into a texture and both are base cameras. The fixture makes the UI camera, MakeMain
 * adds a main camera and stores it in a field, and the two Expect helpers read that field, so
 * MakeMain has to run before them. Refused cameras and the UI's own perspective camera with its
 * texture are covered as well.
 */
#include <gtest/gtest.h>

#include "../runtime/RuntimeTestSupport.h"
#include "camera/CameraPointUtility.h"
#include "camera/GameMainCamera.h"
#include "camera/UICamera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RawImage.h"
#include "platform/uikit/RectTransform.h"
#include "ui/UIPerspectiveCamera.h"

namespace hitch::test {
namespace {

using platform::CameraRenderType;
using platform::Vector2Int;

class GameMainCameraTest : public RuntimeFixture {
protected:
    // The platform Camera is added before UICamera, because UICamera looks for it on its own
    // object and logs an error when there is none.
    void SetUp() override {
        RuntimeFixture::SetUp();
        platform::GameObject* ui = platform::GameObject::Create("UICamera");
        uiCamera = ui->AddComponent<platform::Camera>();
        ui->AddComponent<UICamera>();
    }
    // Adds the platform Camera first, since GameMainCamera reports an error on an object without
    // one. The camera field is overwritten on each call, so the Expect helpers look at the camera
    // made last.
    GameMainCamera* MakeMain(const char* name = "MainCamera") {
        platform::GameObject* go = platform::GameObject::Create(name);
        camera = go->AddComponent<platform::Camera>();
        return go->AddComponent<GameMainCamera>();
    }
    // Expects the native layout. The size assertion guards the index into the stack; when it fails
    // it leaves this helper only, and the calling test goes on.
    void ExpectNative(GameMainCamera* main) {
        EXPECT_EQ(camera->RenderType(), CameraRenderType::Base);
        EXPECT_EQ(uiCamera->RenderType(), CameraRenderType::Overlay);
        ASSERT_EQ(camera->CameraStack().size(), 1u);
        EXPECT_EQ(camera->CameraStack()[0].Get(), uiCamera);
        EXPECT_EQ(main->TargetRenderTexture(), nullptr);
        EXPECT_EQ(camera->TargetTexture(), nullptr);
    }
    // Expects the off-screen layout: nothing is stacked, since both cameras are bases, and the
    // main camera draws into a texture of exactly the given size. The null check comes before the
    // texture's size is read.
    void ExpectOffScreen(GameMainCamera* main, Vector2Int size) {
        EXPECT_EQ(camera->RenderType(), CameraRenderType::Base);
        EXPECT_EQ(uiCamera->RenderType(), CameraRenderType::Base);
        EXPECT_TRUE(camera->CameraStack().empty());
        ASSERT_NE(main->TargetRenderTexture(), nullptr);
        EXPECT_EQ(camera->TargetTexture(), main->TargetRenderTexture());
        EXPECT_EQ(main->TargetRenderTexture()->Width(), size.x);
        EXPECT_EQ(main->TargetRenderTexture()->Height(), size.y);
        EXPECT_EQ(main->TargetRenderTexture()->DepthBits(), 32);
    }
    platform::Camera* uiCamera = nullptr;
    platform::Camera* camera = nullptr;
};

TEST_F(GameMainCameraTest, NativeWithinOnePixelOf1080ElseOffScreen) {
    GameMainCamera* main = MakeMain();
    EXPECT_EQ(GameMainCamera::Current(), main);
    EXPECT_TRUE(main->IsRenderingEnabled());
    EXPECT_TRUE(camera->Enabled());
    // One pixel to either side of 1080 still counts as native.
    for (int width : {1079, 1080, 1081}) {
        main->ApplyRenderSize({width, 1920});
        ExpectNative(main);
    }
    // 1078 is two pixels off and already goes off screen, although 1079 did not.
    for (Vector2Int size : {Vector2Int{1078, 1916}, Vector2Int{720, 1280}}) {
        main->ApplyRenderSize(size);
        ExpectOffScreen(main, size);
    }
    // The name carries the size applied last, so this depends on 720 x 1280 ending the list above.
    EXPECT_EQ(main->TargetRenderTexture()->Name(), "GameCameraTarget_(720, 1280)");
    // A size change while rendering replaces the texture.
    platform::Ref<platform::RenderTexture> old(main->TargetRenderTexture());
    // The Ref was taken before the change and must read as false after it, which shows that the
    // old texture was destroyed and not merely unhooked from the camera.
    main->ApplyRenderSize({480, 853});
    EXPECT_FALSE(old);
    ExpectOffScreen(main, {480, 853});
    // Going back to the native size has to drop the texture and put the UI camera back on the
    // stack.
    main->ApplyRenderSize({1080, 1920});
    ExpectNative(main);
}

TEST_F(GameMainCameraTest, RenderingTogglesAndTheOffState) {
    GameMainCamera* main = MakeMain();
    main->ApplyRenderSize({720, 1280});
    main->EnableRendering(false);
    // Switching off twice must leave the same state as switching off once.
    main->EnableRendering(false);
    EXPECT_FALSE(main->IsRenderingEnabled());
    EXPECT_FALSE(camera->Enabled());
    // While off, the roles are turned round: the main camera becomes an overlay and the UI camera
    // a base, so the UI no longer hangs on a disabled camera's stack.
    EXPECT_EQ(camera->RenderType(), CameraRenderType::Overlay);
    EXPECT_EQ(uiCamera->RenderType(), CameraRenderType::Base);
    EXPECT_TRUE(camera->CameraStack().empty());
    EXPECT_EQ(main->TargetRenderTexture(), nullptr);
    // Reconfigured while off, the camera stays disabled.
    main->ApplyRenderSize({720, 1280});
    EXPECT_FALSE(camera->Enabled());
    // The size applied last was 720 x 1280, yet switching on picks the size afresh and the camera
    // does not return to a texture.
    main->EnableRendering(true);
    EXPECT_TRUE(main->IsRenderingEnabled());
    EXPECT_TRUE(camera->Enabled());
    ExpectNative(main);  // no quality system: the native size is preferred
}

TEST_F(GameMainCameraTest, SecondCameraAndMissingCameraAreRefused) {
    MakeMain("First");
    platform::GameObject* second = platform::GameObject::Create("Second", nullptr);
    // Kept inactive while its components are added, so that the refusal comes at SetActive, inside
    // the log's scope.
    second->SetActive(false);
    second->AddComponent<platform::Camera>();
    second->AddComponent<GameMainCamera>();
    {
        ErrorLog log;
        second->SetActive(true);
        ASSERT_FALSE(log.lines.empty());
        // The message says that a scene may hold only one main camera and names both objects, the
        // present one first.
        EXPECT_NE(log.lines[0].find("场景中只能存在一个主相机。冲突: First and Second"), std::string::npos);
    }
    ErrorLog log;
    // This object is active, so the check runs within AddComponent. First is still the main camera
    // here, and the first line logged is nevertheless the one about the missing camera.
    platform::GameObject::Create("NoCamera")->AddComponent<GameMainCamera>();
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("主相机找不到camera NoCamera"), std::string::npos);
}

// MakeMain is left out on purpose: without a main camera the conversion throws and does not return
// a made-up point. ADD_FAILURE is reached only when nothing was thrown.
TEST_F(GameMainCameraTest, WorldPointsNeedTheMainCamera) {
    platform::GameObject* canvas = platform::GameObject::Create<platform::RectTransform>("Canvas");
    auto* rect = static_cast<platform::RectTransform*>(canvas->GetTransform());
    platform::Vector2 local;
    try {
        CameraPointUtility::WorldPointToLocalPointInRectangle(rect, {0, 0, 5}, local);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "场景中没有GameMainCamera");
    }
}

TEST_F(GameMainCameraTest, PerspectiveCameraTextureMatchesTheImage) {
    platform::GameObject* canvasGo = platform::GameObject::Create<platform::RectTransform>("FormCanvas");
    auto* canvas = canvasGo->AddComponent<platform::Canvas>();
    platform::GameObject* imageGo =
        platform::GameObject::Create<platform::RectTransform>("Image", canvasGo->GetTransform());
    auto* imageRect = static_cast<platform::RectTransform*>(imageGo->GetTransform());
    // The texture takes its size from this rectangle, hence 200 by 300 below.
    imageRect->SetSizeDelta({200, 300});
    auto* image = imageGo->AddComponent<platform::RawImage>();
    platform::GameObject* camGo = platform::GameObject::Create("PerspectiveCamera", canvasGo->GetTransform());
    // The canvas lies at z 0, so the camera is 10 units away from it, and that distance becomes
    // the far clip plane.
    camGo->GetTransform()->SetPosition({0, 0, -10});
    auto* perspective = canvasGo->AddComponent<UIPerspectiveCamera>();
    // The references are set by hand before OnInit and OnOpen, which work with them.
    perspective->formCanvas = canvas;
    perspective->camera = camGo->AddComponent<platform::Camera>();
    perspective->renderTargetImage = image;
    perspective->OnInit({});
    perspective->OnOpen({});
    ASSERT_NE(perspective->RenderTexture(), nullptr);
    EXPECT_EQ(perspective->RenderTexture()->Width(), 200);
    EXPECT_EQ(perspective->RenderTexture()->Height(), 300);
    EXPECT_EQ(perspective->RenderTexture()->Name(), "FormCanvas's perspective camera");
    EXPECT_EQ(image->GetTexture().get(), perspective->RenderTexture());
    EXPECT_NEAR(perspective->Camera()->FarClipPlane(), 10, 1e-4f);
    // Closing has to clear the image as well as the texture, or the image would still point at a
    // texture that is gone.
    perspective->OnClose();
    EXPECT_EQ(perspective->RenderTexture(), nullptr);
    EXPECT_EQ(image->GetTexture(), nullptr);
    EXPECT_FALSE(perspective->Camera()->Enabled());
}

}  // namespace
}  // namespace hitch::test
