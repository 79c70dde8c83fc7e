/*
 * Renders the spawned rig off-screen and checks that its main colours cover enough of the picture.
 * The fixture adds a render system to the vehicle fixture, the test builds ground, light and
 * camera around the rig, and Share turns the captured pixels into a fraction for each colour.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "VehicleTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Texture.h"

namespace hitch::test {
namespace {

using platform::Color;
using platform::Vector3;

/// The truck and trailer drawn off-screen: the models are there, with their wheels.
class VehicleModelRenderTest : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        // Needs the application made by the base SetUp, so it comes second. TearDown goes the
        // other way and drops the renderer first.
        render = std::make_unique<platform::RenderSystem>(app->App(), platform::RenderBackend::Offscreen);
    }
    void TearDown() override {
        render.reset();
        VehicleFixture::TearDown();
    }
    std::vector<uint8_t> Shot(const char* name) { return platform::test::ReadScreenAndKeep(*render, name); }
    /// Share of the picture's pixels close to a colour.
    double Share(const std::vector<uint8_t>& pixels, Color c, float tolerance) const {
        size_t n = 0;
        // Pixels are four bytes each, and alpha is not compared. An empty picture would divide by
        // zero below, which is why the test asserts on it first.
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const Color p = Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
            n += std::fabs(p.r - c.r) < tolerance && std::fabs(p.g - c.g) < tolerance &&
                 std::fabs(p.b - c.b) < tolerance;
        }
        return static_cast<double>(n) / static_cast<double>(pixels.size() / 4);
    }
    std::unique_ptr<platform::RenderSystem> render;
};

TEST_F(VehicleModelRenderTest, TheRigIsDrawnWithItsWheels) {
    platform::GameObject* ground = FlatGround();
    ground->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::CreatePlane(400, 400, 1));
    auto grey = std::make_shared<platform::Material>();
    grey->SetColor(Color(0.55f, 0.57f, 0.55f, 1));
    ground->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(grey);
    platform::GameObject* sun = platform::GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, 140, 0});
    sun->AddComponent<platform::Light>();
    platform::GameObject* cam = platform::GameObject::Create("Camera");
    // The rig faces +z, so this looks down from behind and to one side, with the trailer nearest.
    cam->GetTransform()->SetPosition({9, 10, -17});
    cam->GetTransform()->LookAt({0, 0.5f, -2.0f});
    auto* camera = cam->AddComponent<platform::Camera>();
    // Differs from the trailer blue by 0.37 in red, more than the 0.2 tolerance, so sky is not
    // counted as trailer.
    camera->SetBackgroundColor(Color(0.6f, 0.75f, 0.9f, 1));
    SpawnRig(Vector3::zero());
    // Lets the rig come down onto its wheels before the picture is taken.
    Frames(60);
    const auto pixels = Shot("vehicle_rig");
    ASSERT_FALSE(pixels.empty());
    // The red cab, the blue trailer box and the dark tyres all show.
    EXPECT_GT(Share(pixels, Color(0.85f, 0.25f, 0.18f, 1), 0.2f), 0.002);
    EXPECT_GT(Share(pixels, Color(0.23f, 0.46f, 0.77f, 1), 0.2f), 0.005);
    // The tolerance is tighter here because 0.2 around near-black would also accept many shadows.
    EXPECT_GT(Share(pixels, Color(0.1f, 0.1f, 0.11f, 1), 0.08f), 0.001);
}

}  // namespace
}  // namespace hitch::test
