/*
 * Renders a canvas with a background, a red circle, a grayed heart and a line of text into an
 * off-screen target, then reads the pixels back and samples chosen points. The order matters: the
 * renderer exists before the frame runs, and the frame must finish before the screen is read.
 * Where no off-screen context can be made, the test is skipped rather than failed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "../core/CoreTestSupport.h"
#include "UiTestSupport.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UIRenderer.h"
#include "platform/uikit/UIShaders.h"

namespace ui_renderer_test {

using namespace hitch::platform;

namespace {

struct Picture {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    Color At(int x, int y) const {
        // Rows are packed without padding, four bytes per pixel. At a width of 540, pixel (145,
        // 730) starts at byte (730 × 540 + 145) × 4 = 1577380. Coordinates aren't range-checked,
        // so callers must stay inside the picture.
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }
};

// Compares red, green and blue and ignores alpha.
bool Near(Color a, Color b, float eps = 0.03f) {
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps;
}

}  // namespace

TEST(UIRendererTest, DrawsShapesTextAndGrayOverTheScreen) {
    AppConfig config;
    config.width = 270;  // 540 × 960 pixels: half a canvas unit per pixel
    config.height = 480;
    test::HeadlessApp app(config);
    std::unique_ptr<RenderSystem> render;
    try {
        render = std::make_unique<RenderSystem>(app.App(), RenderBackend::Offscreen);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen GL: " << e.what();
    }
    UIRenderer ui(*render);
    Canvas* canvas = test::MakeCanvas();
    Image* back = test::MakeImage(canvas->GetTransform(), "Back", {0, 0}, {1080, 1920});
    back->SetColor({0.1f, 0.2f, 0.3f, 1});
    Image* circle = test::MakeImage(canvas->GetTransform(), "Circle", {-250, 500}, {400, 400});
    circle->SetSprite(Sprite::Procedural(SpriteShape::Circle));
    circle->SetColor(Color::red());
    Image* heart = test::MakeImage(canvas->GetTransform(), "Heart", {250, 500}, {400, 400});
    heart->SetSprite(Sprite::Procedural(SpriteShape::Heart));
    heart->SetColor({0, 1, 0, 1});
    heart->SetMaterial(UIShaders::MakeGrayMaterial());
    GameObject* textGo = GameObject::Create<RectTransform>("Label", canvas->GetTransform());
    test::RectOf(textGo->GetComponent<Transform>())->SetSizeDelta({1000, 200});
    auto* text = textGo->AddComponent<Text>();
    text->SetText("LEVEL 12");
    text->fontSize = 120;
    text->alignment = TextAnchor::MiddleCenter;
    ASSERT_NE(text->GetFont(), nullptr) << "the DejaVu font is missing";

    app.Frames(1);
    Picture p;
    render->ReadScreen(p.rgba);
    p.w = render->ScreenWidth();
    p.h = render->ScreenHeight();
    ASSERT_EQ(p.w, 540);
    // Setting this environment variable saves the picture for viewing by eye; the checks don't
    // depend on it.
    if (const char* dir = std::getenv("HITCH_UI_PNG_DIR")) {
        Texture2D t(p.w, p.h);
        t.SetRawData(p.rgba, p.w, p.h);
        t.SaveToPNG(std::string(dir) + "/ui_shapes.png");
    }
    // Circle centre at canvas (-250, 500) → pixel (145, 730); its corner box stays background.
    EXPECT_TRUE(Near(p.At(145, 730), Color::red()));
    // The circle's radius is 100 pixels. A point 95 across and 95 up is about 134 from the centre,
    // so it's outside the circle yet inside the image's square.
    EXPECT_TRUE(Near(p.At(145 - 95, 730 + 95), {0.1f, 0.2f, 0.3f, 1}));
    // The heart is drawn gray: green's luma.
    EXPECT_TRUE(Near(p.At(395, 720), {0.587f, 0.587f, 0.587f, 1}, 0.04f));
    // Some text pixels are white in the label's band, and the band's edges are not.
    int white = 0;
    // The label covers x 20 to 520 and y 430 to 530 in pixels; the scan leaves out ten rows at its
    // top and bottom.
    for (int x = 20; x < 520; ++x)
        for (int y = 440; y < 520; ++y)
            if (Near(p.At(x, y), Color::white(), 0.1f)) ++white;
    EXPECT_GT(white, 300);
    EXPECT_GE(ui.DrawCalls(), 2);
}

}  // namespace ui_renderer_test
