#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../core/CoreTestSupport.h"
#include "UiTestSupport.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/RectMask2D.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/UIRenderer.h"

namespace scroll_rect_test {

using namespace hitch::platform;

namespace {

/// A 600 × 600 clipped viewport at the screen's centre (one canvas unit per pixel) over a
/// 600 × 3000 content pinned to its top.
struct ScrollFixture {
    test::HeadlessApp app;
    EventSystem* events = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Image* row = nullptr;

    explicit ScrollFixture(ScrollRect::MovementType movement = ScrollRect::MovementType::Elastic) {
        Input::Reset();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Canvas* canvas = test::MakeCanvas();
        Image* view = test::MakeImage(canvas->GetTransform(), "View", {0, 0}, {600, 600});
        view->GetGameObject()->AddComponent<RectMask2D>();
        GameObject* c = GameObject::Create<RectTransform>("Content", view->GetTransform());
        content = static_cast<RectTransform*>(c->GetTransform());
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({600, 3000});
        row = Row("Row", -100);
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->movementType = movement;
    }
    /// A 600-wide row whose centre sits `y` below the content's top edge.
    Image* Row(const char* name, float y) {
        Image* image = test::MakeImage(content, name, {300, y}, {600, 200});
        test::RectOf(image)->SetAnchorMin({0, 1});
        test::RectOf(image)->SetAnchorMax({0, 1});
        return image;
    }
    void Drag(Vector2 from, Vector2 to, int steps) {
        Input::QueuePointer({PointerEventType::Down, 1, from});
        app.Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::QueuePointer(
                {PointerEventType::Move, 1, from + (to - from) * (static_cast<float>(i) / steps)});
            app.Frames(1);
        }
        Input::QueuePointer({PointerEventType::Up, 1, to});
        app.Frames(1);
    }
    float Y() const { return content->AnchoredPosition().y; }
};

}  // namespace

TEST(ScrollRectTest, ADragMovesTheContentAndItGlidesOnWithinItsEnds) {
    ScrollFixture f;
    f.Drag({540, 900}, {540, 1200}, 10);  // up by 300 pixels: later rows come into view
    const float released = f.Y();
    EXPECT_NEAR(released, 300, 35);
    EXPECT_GT(f.scroll->Velocity().y, 0);
    f.app.Frames(30);
    EXPECT_GT(f.Y(), released + 20);  // gliding on
    f.app.Frames(600);
    EXPECT_EQ(f.scroll->Velocity(), Vector2::zero());
    EXPECT_GE(f.Y(), 0);
    EXPECT_LE(f.Y(), 2400 + 0.5f);
}

TEST(ScrollRectTest, PastAnEndItStretchesAndSpringsBackOrStopsDead) {
    {
        ScrollFixture f(ScrollRect::MovementType::Elastic);
        f.scroll->inertia = false;
        Input::QueuePointer({PointerEventType::Down, 1, {540, 1200}});
        f.app.Frames(1);
        Input::QueuePointer({PointerEventType::Move, 1, {540, 900}});  // down past the top
        f.app.Frames(1);
        EXPECT_LT(f.Y(), -20);
        EXPECT_GT(f.Y(), -300);  // less than the finger moved
        Input::QueuePointer({PointerEventType::Up, 1, {540, 900}});
        f.app.Frames(60);
        EXPECT_NEAR(f.Y(), 0, 0.5f);
    }
    {
        ScrollFixture f(ScrollRect::MovementType::Clamped);
        f.Drag({540, 1200}, {540, 900}, 3);
        EXPECT_FLOAT_EQ(f.Y(), 0);
        for (int i = 0; i < 5; ++i) f.Drag({540, 700}, {540, 1250}, 2);
        f.app.Frames(300);
        EXPECT_FLOAT_EQ(f.Y(), 2400);  // the last row's bottom at the viewport's
    }
}

TEST(ScrollRectTest, TheMouseWheelScrollsAndStopsAtTheEnds) {
    ScrollFixture f;
    f.scroll->scrollSensitivity = 100;
    Input::QueuePointer({PointerEventType::Scroll, 0, {540, 960}, {0, -2}});  // towards the user
    f.app.Frames(1);
    EXPECT_FLOAT_EQ(f.Y(), 200);
    Input::QueuePointer({PointerEventType::Scroll, 0, {540, 960}, {0, 5}});
    f.app.Frames(1);
    EXPECT_FLOAT_EQ(f.Y(), 0);
    Input::QueuePointer({PointerEventType::Scroll, 0, {100, 100}, {0, -2}});  // not over the list
    f.app.Frames(1);
    EXPECT_FLOAT_EQ(f.Y(), 0);
}

TEST(ScrollRectTest, TheMaskClipsDrawingAndHitsToTheViewport) {
    ScrollFixture f;
    // The row reaches from the viewport's top edge (y 1260) 200 pixels down; a second row is
    // wholly below the viewport.
    Image* below = f.Row("Below", -900);
    std::vector<RaycastResult> hits;
    f.events->RaycastAll({540, 1200}, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.Get(), f.row->GetGameObject());
    f.events->RaycastAll({540, 1260 - 900}, hits);  // on "Below", outside the viewport
    for (const RaycastResult& h : hits) EXPECT_NE(h.gameObject.Get(), below->GetGameObject());

    Rect clip;
    ASSERT_TRUE(RectMask2D::ClipRect(below->GetTransform(), nullptr, clip));
    EXPECT_FLOAT_EQ(clip.xMin(), 240);
    EXPECT_FLOAT_EQ(clip.yMin(), 660);
    EXPECT_FLOAT_EQ(clip.width, 600);
    EXPECT_FLOAT_EQ(clip.height, 600);

    // Drawn: the row shows inside the viewport and not a pixel of the content outside it.
    std::unique_ptr<RenderSystem> render;
    try {
        render = std::make_unique<RenderSystem>(f.app.App(), RenderBackend::Offscreen);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen GL: " << e.what();
    }
    UIRenderer ui(*render);
    f.row->SetColor(Color::red());
    test::RectOf(f.row)->SetSizeDelta({600, 2000});  // far past the viewport's bottom
    below->SetColor(Color::green());
    f.app.Frames(1);
    std::vector<uint8_t> rgba;
    render->ReadScreen(rgba);
    const int w = render->ScreenWidth();
    auto red = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return rgba[i] > 200 && rgba[i + 1] < 60;
    };
    auto green = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return rgba[i + 1] > 200 && rgba[i] < 60;
    };
    EXPECT_TRUE(red(540, 1000));
    EXPECT_TRUE(red(540, 665));
    EXPECT_FALSE(red(540, 650));  // below the viewport
    EXPECT_FALSE(red(540, 300));
    EXPECT_FALSE(green(540, 360));  // wholly outside: not drawn at all
}

}  // namespace scroll_rect_test
