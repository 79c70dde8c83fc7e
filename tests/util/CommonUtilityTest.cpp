#include <gtest/gtest.h>

#include "../ui/UiFormTestSupport.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "util/CommonUtility.h"
#include "util/ExtensionUtility.h"

using namespace hitch;
using namespace hitch::platform;

TEST(CommonUtilityTest, ScreenShapes) {
    struct Case {
        int w, h;  // pixels
        bool wide;
        float scale;
    };
    const Case cases[] = {{1080, 1920, false, 1}, {1536, 2048, true, 0.75f}, {1080, 2400, false, 1}};
    for (const Case& k : cases) {
        AppConfig config;
        config.width = k.w / 2;  // two pixels per point in headless runs
        config.height = k.h / 2;
        platform::test::HeadlessApp app(config);
        EXPECT_EQ(CommonUtility::IsWidthScreen(), k.wide);
        EXPECT_NEAR(CommonUtility::WidthScreenWidthScale(), k.scale, 1e-5f);
        auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
        CommonUtility::CameraRectAdapte(cam);
        const Rect r = cam->GetRect();
        EXPECT_NEAR(r.x, (1 - k.scale) / 2, 1e-5f);
        EXPECT_NEAR(r.width, k.scale, 1e-5f);
        CommonUtility::RestoreCameraRect(cam);
        EXPECT_EQ(cam->GetRect(), Rect(0, 0, 1, 1));
        CommonUtility::CameraRectAdapte(nullptr);  // ignored
    }
}

TEST(CommonUtilityTest, NotchAndAlpha) {
    platform::test::HeadlessApp app;
    EXPECT_FALSE(CommonUtility::ScreenHaveNotch());
    Application::SetSafeAreaOverride(0, 0, 1080, 1800);
    EXPECT_TRUE(CommonUtility::ScreenHaveNotch());
    Application::SetSafeAreaOverride(0, 0, 0, 0);

    auto* img = GameObject::Create<RectTransform>("Img")->AddComponent<Image>();
    img->SetColor({0.2f, 0.4f, 0.6f, 1});
    ExtensionUtility::SetAlpha(img, 0.25f);
    EXPECT_EQ(img->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.25f));
    ExtensionUtility::SetAlpha(nullptr, 0.5f);
}

namespace {
class UiCameraTest : public hitch::test::UiFormFixture {};
}  // namespace

TEST_F(UiCameraTest, ScreenPointsMapThroughTheUICamera) {
    GameObject* canvasGo = GameObject::Create<RectTransform>("Canvas");
    canvasGo->AddComponent<CanvasScaler>();
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(400);
    canvas->UpdateLayout();
    GameObject* go = GameObject::Create<RectTransform>("Box", canvasGo->GetTransform());
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    rt->SetAnchoredPosition({100, -300});
    Vector2 local;
    ASSERT_TRUE(CommonUtility::ScreenPointToLocalPointInRectangle(rt, Vector2(540 + 150, 960 - 300), local));
    EXPECT_NEAR(local.x, 50, 1e-2f);
    EXPECT_NEAR(local.y, 0, 1e-2f);
    ASSERT_TRUE(CommonUtility::ScreenPointToLocalPointInRectangle(rt, Vector3(640, 660, 99), local));
    EXPECT_NEAR(local.x, 0, 1e-2f);
    EXPECT_FALSE(CommonUtility::ScreenPointToLocalPointInRectangle(nullptr, Vector2(0, 0), local));
    // The canvas stands at the plane distance in front of the camera.
    EXPECT_NEAR(canvasGo->GetTransform()->Position().z, -1000 + 400, 1e-3f);
    EXPECT_NEAR(RectTransformUtility::WorldToScreenPoint(camera, rt->Position()).y, 660, 1e-2f);
}

