#include <cmath>
#include <cstdlib>

#include "UiFormTestSupport.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "platform/uikit/UIRenderer.h"
#include "ui/BattleForm.h"
#include "ui/CommonForm.h"
#include "ui/Heart.h"
#include "ui/HeartBar.h"
#include "ui/HomeForm.h"
#include "ui/ShiftKnob.h"
#include "ui/SteerWheel.h"

namespace form_render_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class FormRenderTest : public hitch::test::UiFormFixture {
protected:
    void SetUp() override {
        UiFormFixture::SetUp();
        try {
            render = std::make_unique<RenderSystem>(app->App(), RenderBackend::Offscreen);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no off-screen GL: " << e.what();
        }
        ui = std::make_unique<UIRenderer>(*render);
    }
    void TearDown() override {
        ui.reset();
        render.reset();
        UiFormFixture::TearDown();
    }
    Color Pixel(Vector2 p) {
        render->ReadScreen(pixels);
        const size_t i = (static_cast<size_t>(p.y) * render->ScreenWidth() + static_cast<size_t>(p.x)) * 4;
        return Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    }
    void Save(const char* name) {
        const char* dir = std::getenv("HITCH_UI_PNG_DIR");
        if (!dir) return;
        render->ReadScreen(pixels);
        Texture2D t(render->ScreenWidth(), render->ScreenHeight());
        t.SetRawData(pixels, render->ScreenWidth(), render->ScreenHeight());
        t.SaveToPNG(std::string(dir) + "/" + name);
    }
    Vector2 ScreenOf(Transform* t) { return RectTransformUtility::WorldToScreenPoint(camera, t->Position()); }

    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<UIRenderer> ui;
    std::vector<uint8_t> pixels;
};

bool Near(Color a, Color b, float eps = 0.04f) {
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps;
}

}  // namespace

TEST_F(FormRenderTest, TheBattleFormLooksLikeADrivingScreen) {
    auto* battle = Open<BattleForm>(BattleForm::UniqueId());
    ASSERT_NE(battle, nullptr);
    Frames(1);
    Save("battle_form.png");
    const Color sky = camera->BackgroundColor();
    // The wheel's rim is dark and lets a little of the level through, its hub mark red; the sky
    // shows between rim and hub.
    SteerWheel* wheel = battle->steerWheel;
    const Vector2 c = ScreenOf(wheel->wheelRectTransform);
    const float rimMiddle = wheel->wheelRectTransform->GetRect().width * 0.45f;
    EXPECT_TRUE(Near(Pixel({c.x, c.y}), Color::FromBytes(0xE8, 0x4C, 0x3D)));
    const Color rim = Color::Lerp(sky, Color::FromBytes(0x2B, 0x2F, 0x36), 0xD9 / 255.0f);
    EXPECT_TRUE(Near(Pixel({c.x + rimMiddle, c.y}), rim));
    EXPECT_TRUE(Near(Pixel({c.x + 120, c.y - 45}), sky));
    // Three red hearts at the top left, the knob yellow at the drive slot.
    auto* bar = battle->GetGameObject()->GetComponentInChildren<HeartBar>();
    ASSERT_NE(bar, nullptr);
    for (Heart* h : bar->hearts)
        EXPECT_TRUE(Near(Pixel(ScreenOf(h->GetTransform())), Color::FromBytes(0xEC, 0x3B, 0x4C)));
    EXPECT_TRUE(Near(Pixel(ScreenOf(battle->shiftKnob->knobTransform)), Color::FromBytes(0xF2, 0xC2, 0x30)));

    // The home and coin forms over it, as at the start of a level.
    Open<HomeForm>(HomeForm::UniqueId());
    Open<CommonForm>(CommonForm::UniqueId());
    Frames(1);
    Save("battle_home_coin.png");
}

// A heart that breaks bursts into pink specks that fly out over the form and fade.
TEST_F(FormRenderTest, ABreakingHeartBurstsAboveTheForm) {
    auto* battle = Open<BattleForm>(BattleForm::UniqueId());
    ASSERT_NE(battle, nullptr);
    auto* bar = battle->GetGameObject()->GetComponentInChildren<HeartBar>();
    ASSERT_NE(bar, nullptr);
    Heart* heart = bar->hearts.back();
    Frames(1);
    const Color sky = camera->BackgroundColor();
    const Vector2 c = ScreenOf(heart->GetTransform());
    // Pixels of a ring around the heart, clear of it, that are not the sky behind the form.
    const auto specks = [&] {
        render->ReadScreen(pixels);
        int n = 0;
        for (int dy = -150; dy <= 150; dy += 6)
            for (int dx = -150; dx <= 150; dx += 6) {
                if (std::abs(dx) <= 70 && std::abs(dy) <= 70) continue;
                const size_t i =
                    (static_cast<size_t>(c.y + dy) * render->ScreenWidth() + static_cast<size_t>(c.x + dx)) *
                    4;
                n += !Near(Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]), sky,
                           0.02f);
            }
        return n;
    };
    const int before = specks();
    heart->Break();
    Frames(8);
    Save("heart_break.png");
    EXPECT_GT(specks(), before + 5) << "no burst shows around the broken heart";
    Frames(90);
    EXPECT_EQ(specks(), before) << "the burst fades away";
}

}  // namespace form_render_test
