/*
 * Renders the shipped radar prefab into an off-screen buffer and counts pixels to check which
 * warning colour the marker shows. A camera looks down on the radar while a vehicle box is moved
 * to three distances. At each one the radar is stepped by hand, frames are run and the screen is
 * read back. The shot must hold the expected level's colour and almost none of the other two.
 */
#include <cmath>
#include <cstdlib>

#include "SceneTestSupport.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Texture.h"
#include "scene/ElementDangerDistanceDetector.h"

namespace danger_radar_render_test {

using namespace hitch;
using platform::Color;
using platform::GameObject;
using platform::Vector3;

namespace {

/// The shipped radar drawn off-screen from above, a vehicle box at three distances.
class DangerRadarRenderTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        render = std::make_unique<platform::RenderSystem>(app->App(), platform::RenderBackend::Offscreen);
    }
    void TearDown() override {
        // Built from the fixture's app in SetUp, so it goes before the base class tears the app
        // down.
        render.reset();
        SceneFixture::TearDown();
    }
    std::vector<uint8_t> Shot(const std::string& name) {
        return platform::test::ReadScreenAndKeep(*render, name);
    }
    static double Share(const std::vector<uint8_t>& pixels, Color c) {
        size_t n = 0;
        // Pixels are four bytes each, and the bound also skips a cut-off last one. An empty buffer
        // would end in 0/0, so the test asserts that the shot is not empty before calling this.
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const Color p = Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
            // A tolerance of 0.1 per channel still separates the three colours: their greens are
            // about 0.76, 0.50 and 0.14, so a pixel can match at most one.
            n += std::fabs(p.r - c.r) < 0.1f && std::fabs(p.g - c.g) < 0.1f && std::fabs(p.b - c.b) < 0.1f;
        }
        return static_cast<double>(n) / static_cast<double>(pixels.size() / 4);
    }
    std::unique_ptr<platform::RenderSystem> render;
};

}  // namespace

TEST_F(DangerRadarRenderTest, TheMarkerShowsEachWarningLevelsColour) {
    platform::AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    GameObject* go = platform::ObjectLoader::InstantiatePrefab("Assets/Game/Prop/DangerRadar.prefab");
    auto* radar = go->GetComponent<ElementDangerDistanceDetector>();
    ASSERT_NE(radar, nullptr);
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 9, -0.01f});
    cam->GetTransform()->LookAt({0, 0, 0});
    cam->AddComponent<platform::Camera>()->SetBackgroundColor(Color(0.2f, 0.2f, 0.22f, 1));

    GameObject* vehicle = GameObject::Create("Vehicle");
    vehicle->SetLayer(ElementDangerDistanceDetector::kVehicleLayer);
    auto* box = vehicle->AddComponent<platform::BoxCollider>();
    box->SetSize({1, 1, 1});
    vehicle->GetTransform()->SetPosition({4.8f, 0.5f, 0});
    radar->OnTriggerEnter(box);
    // Level 1 yellow, 2 orange, 3 red; the prefab's zone is 5 m with levels at 0.4 and 0.75.
    const struct {
        float x;
        int level;
        Color colour;
    } cases[] = {{4.8f, 1, Color::FromBytes(0xF2, 0xC2, 0x30, 255)},
                 {3.0f, 2, Color::FromBytes(0xF0, 0x7F, 0x1E, 255)},
                 {1.6f, 3, Color::FromBytes(0xE0, 0x24, 0x24, 255)}};
    // The box is 1 m wide, so its near face lies at x - 0.5: 4.3, 2.5 and 1.1 m. Over the 5 m zone
    // that is 0.86, 0.5 and 0.22, one value on each side of the limits and one between them.
    for (const auto& c : cases) {
        vehicle->GetTransform()->SetPosition({c.x, 0.5f, 0});
        radar->OnLightweightFixedUpdate(1 / 60.0f, 1 / 60.0f);
        ASSERT_EQ(radar->WarningLevel(), c.level);
        Frames(2);
        const auto pixels = Shot("radar_level" + std::to_string(c.level));
        ASSERT_FALSE(pixels.empty());
        EXPECT_GT(Share(pixels, c.colour), 0.01) << "level " << c.level;
        for (const auto& other : cases)
            if (other.level != c.level) {
                EXPECT_LT(Share(pixels, other.colour), 0.002) << c.level << " shows " << other.level;
            }
    }
}

}  // namespace danger_radar_render_test
