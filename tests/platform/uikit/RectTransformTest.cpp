/*
 * Checks the arithmetic of UI layout: how anchors, pivot, size and anchored position give a rect,
 * a local position and offsets, how a resize reaches children, how a canvas scales to its
 * reference size, and how screen points map into a turned rect. Each test makes its HeadlessApp
 * before any object and reads results back through getters, with expected numbers that can be
 * worked out by hand. Local positions count from the parent's pivot, here its centre, and y grows
 * upwards.
 */
#include <gtest/gtest.h>

#include "../core/CoreTestSupport.h"
#include "UiTestSupport.h"
#include "platform/uikit/RectTransformUtility.h"
#include "platform/uikit/Screen.h"

namespace rect_transform_test {

using namespace hitch::platform;

namespace {
// Compares each axis with an absolute tolerance. A failure is reported at these lines, not at the
// caller, and does not stop the test.
void ExpectVec(Vector2 a, Vector2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
}  // namespace

TEST(RectTransformTest, AnchorsPivotSizeAndOffsets) {
    test::HeadlessApp app;
    auto* parent = GameObject::Create<RectTransform>("Parent")->GetTransform();
    // The cast holds because Create<RectTransform> gives the object a RectTransform as its
    // transform.
    auto* p = static_cast<RectTransform*>(parent);
    // The parent's rect runs from -200 to 200 and from -100 to 100. With anchor {0, 0} and
    // anchored position {5, 5}, the child's local position is therefore {-195, -95}.
    p->SetSizeDelta({400, 200});
    auto* c = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Child", parent)->GetTransform());

    struct Case {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        // Relative to the child's own pivot. The size is the span between the anchors plus
        // sizeDelta, so the stretched row gives 400 - 20 = 380 by 200 - 20 = 180.
        Rect rect;        // expected local rect
        Vector2 localXY;  // expected local position
        // Distances of the rect's corners from their anchors: anchored - pivot * sizeDelta and
        // anchored + (1 - pivot) * sizeDelta. The first row gives 10 - 50 = -40 and 10 + 50 = 60
        // in x.
        Vector2 offsetMin, offsetMax;
    };
    const Case cases[] = {
        // Centred, fixed size.
        {{0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {-50, -25, 100, 50},
         {10, 20},
         {-40, -5},
         {60, 45}},
        // Bottom-left corner anchor, pivot bottom left.
        {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {5, 5}, {0, 0, 100, 50}, {-195, -95}, {5, 5}, {105, 55}},
        // Stretched, inset by 10 on every side.
        {{0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         {-190, -90, 380, 180},
         {0, 0},
         {10, 10},
         {-10, -10}},
        // Top stretch bar of height 40.
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, {-200, -40, 400, 40}, {0, 100}, {0, -40}, {0, 0}},
    };
    // One child serves all rows. Each row sets all five inputs, so nothing from the row before
    // shows in the results.
    for (const Case& k : cases) {
        c->SetAnchorMin(k.anchorMin);
        c->SetAnchorMax(k.anchorMax);
        c->SetPivot(k.pivot);
        c->SetSizeDelta(k.sizeDelta);
        c->SetAnchoredPosition(k.anchored);
        const Rect r = c->GetRect();
        EXPECT_NEAR(r.x, k.rect.x, 1e-3f);
        EXPECT_NEAR(r.y, k.rect.y, 1e-3f);
        EXPECT_NEAR(r.width, k.rect.width, 1e-3f);
        EXPECT_NEAR(r.height, k.rect.height, 1e-3f);
        ExpectVec({c->LocalPosition().x, c->LocalPosition().y}, k.localXY);
        ExpectVec(c->OffsetMin(), k.offsetMin);
        ExpectVec(c->OffsetMax(), k.offsetMax);
    }

    // Offsets write back into size and position.
    c->SetAnchorMin({0, 0});
    c->SetAnchorMax({1, 1});
    c->SetOffsetMin({30, 5});
    c->SetOffsetMax({-10, -15});
    // The size is the difference of the offsets: -10 - 30 = -40 and -15 - 5 = -20. Setting the
    // second offset must leave the first as it was.
    ExpectVec(c->SizeDelta(), {-40, -20});
    ExpectVec(c->OffsetMin(), {30, 5});
    ExpectVec(c->OffsetMax(), {-10, -15});
}

TEST(RectTransformTest, ResizingAParentKeepsChildrenAnchored) {
    test::HeadlessApp app;
    auto* p = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Parent")->GetTransform());
    p->SetSizeDelta({400, 200});
    auto* corner =
        static_cast<RectTransform*>(GameObject::Create<RectTransform>("Corner", p)->GetTransform());
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetSizeDelta({20, 20});
    corner->SetAnchoredPosition({-15, -15});
    auto* stretch =
        static_cast<RectTransform*>(GameObject::Create<RectTransform>("Stretch", p)->GetTransform());
    stretch->SetAnchorMin({0, 0});
    stretch->SetAnchorMax({1, 1});
    stretch->SetSizeDelta({0, 0});
    auto* inner =
        static_cast<RectTransform*>(GameObject::Create<RectTransform>("Inner", stretch)->GetTransform());
    inner->SetAnchorMin({0, 0});
    inner->SetAnchorMax({0, 0});
    inner->SetAnchoredPosition({10, 10});

    // Only the root is resized. The change has to reach Corner and Stretch directly, and Inner
    // through Stretch.
    p->SetSizeDelta({800, 600});
    ExpectVec(corner->AnchoredPosition(), {-15, -15});
    // The parent's top right corner is now {400, 300}, and 15 less on each axis gives {385, 285}.
    ExpectVec({corner->LocalPosition().x, corner->LocalPosition().y}, {385, 285});
    EXPECT_NEAR(stretch->GetRect().width, 800, 1e-3f);
    // The grandchild follows its stretched parent's new corner.
    ExpectVec({inner->LocalPosition().x, inner->LocalPosition().y}, {-390, -290});

    // Code that moves the local position directly is seen by the anchored position.
    corner->SetLocalPosition({300, 200, 0});
    // Measured from the anchor at {400, 300}: 300 - 400 and 200 - 300.
    ExpectVec(corner->AnchoredPosition(), {-100, -100});
}

TEST(RectTransformTest, CanvasScalesToTheReferenceResolution) {
    struct Case {
        int w, h;
        // 0 scales by the width and 1 by the height, against a reference of 1080 by 1920. For 1536
        // by 2048 that is about 1.42 or 1.07.
        float match;
        float scale;
        // Expand takes the smaller of the two ratios and ignores match: 1080 by 2400 gives 1 and
        // 1.25, so the scale is 1 even with match at 1.
        ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
    };
    // Sizes in screen pixels; the headless window has two pixels per logical point. Expand
    // follows the width on screens taller than the reference and the height on wider ones.
    const Case cases[] = {{540, 960, 0, 0.5f},
                          {1080, 1920, 0, 1},
                          {1536, 2048, 0, 1536.0f / 1080},
                          {1536, 2048, 1, 2048.0f / 1920},
                          {1536, 2048, 0, 2048.0f / 1920, ScreenMatchMode::Expand},
                          {1920, 1080, 0, 1080.0f / 1920, ScreenMatchMode::Expand},
                          {1080, 2400, 1, 1, ScreenMatchMode::Expand}};
    for (const Case& k : cases) {
        AppConfig config;
        // The config counts logical points, so the pixel sizes in the table must be even to
        // survive the halving.
        config.width = k.w / 2;
        config.height = k.h / 2;
        test::HeadlessApp app(config);
        Canvas* canvas = test::MakeCanvas();
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = k.match;
        canvas->GetComponent<CanvasScaler>()->screenMatchMode = k.mode;
        // No frame runs in this test, so the layout is updated by hand after the scaler's fields
        // change and before anything is read.
        canvas->UpdateLayout();
        EXPECT_NEAR(canvas->ScaleFactor(), k.scale, 1e-4f);
        RectTransform* rt = canvas->GetRectTransform();
        // The rect is in canvas units: 540 pixels at scale 0.5 are 1080 units wide.
        EXPECT_NEAR(rt->GetRect().width, k.w / k.scale, 1e-2f);
        EXPECT_NEAR(rt->GetRect().height, k.h / k.scale, 1e-2f);
        // Pixel space: the canvas's world corners are the screen's corners.
        Vector3 corners[4];
        // Corner 0 is the bottom left and corner 2 the top right.
        rt->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, 0, 1e-2f);
        EXPECT_NEAR(corners[2].x, static_cast<float>(k.w), 1e-2f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(k.h), 1e-2f);
    }
}

TEST(RectTransformTest, ScreenPointToLocalPointFollowsRotation) {
    AppConfig config;
    config.width = 270;  // 540 × 960 pixels: two canvas units per pixel
    config.height = 480;
    test::HeadlessApp app(config);
    Canvas* canvas = test::MakeCanvas();
    // The centre lies 500 units, or 250 pixels, below the middle of the screen, at pixel {270,
    // 230}. The point tested is 50 pixels to its right, which makes 100 units.
    Image* img = test::MakeImage(canvas->GetTransform(), "Wheel", {0, -500}, {400, 400});
    RectTransform* rt = test::RectOf(img);
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {270 + 50, 480 - 250}, nullptr, local));
    ExpectVec(local, {100, 0});
    rt->SetLocalEulerAngles({0, 0, -90});  // clockwise on screen
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {270 + 50, 480 - 250}, nullptr, local));
    // After the turn the image's own y axis points right on screen, so the same screen point now
    // lies along local y.
    ExpectVec(local, {0, 100});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {270, 230}, nullptr));
    // The image reaches 100 pixels from its centre, so y 480 is above its top edge at 330.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {270, 480}, nullptr));
}

TEST(RectTransformTest, SafeAreaComesFromThePlatform) {
    test::HeadlessApp app;  // 1080 × 1920 pixels
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
    // Leaves 80 pixels free at the bottom and 80 at the top, since 80 + 1760 + 80 = 1920.
    Application::SetSafeAreaOverride(0, 80, 1080, 1760);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 80, 1080, 1760));
    // An override of zero size removes it, and the safe area is the full screen again.
    Application::SetSafeAreaOverride(0, 0, 0, 0);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
}

}  // namespace rect_transform_test
