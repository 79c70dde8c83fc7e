/*
 * Checks camera conversions and settings, the registry that fills components from JSON, and
 * materials parsed from text or loaded from disk. The camera tests call Start with the null
 * backend before they make any object, so they judge numbers and never pixels. The first material
 * test parses strings without an app. The last one writes real files into a temporary folder and
 * points the asset database there. That root is shared static state, so the test sets it before
 * loading and sets it again at the end.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RenderTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace hitch::platform::test {

class CameraTest : public RenderFixture {};

TEST_F(CameraTest, PointConversionsRoundTrip) {
    Start(RenderBackend::Null);
    Camera* camera = MakeCamera({1, 2, -5}, {0, 0, 0});
    camera->SetFieldOfView(50);
    const Vector3 world(0.3f, -0.4f, 0.5f);
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // The screen point keeps its depth in z. Without it the way back would know a direction but
    // not how far along it the point lies.
    EXPECT_GT(screen.z, 0);
    EXPECT_EQ(camera->ScreenToWorldPoint(screen), world);
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    EXPECT_NEAR(camera->ViewportToWorldPoint(viewport).x, world.x, 1e-4f);
    // The centre of the screen looks straight ahead.
    const Ray ray = camera->ScreenPointToRay({Width() / 2.0f, Height() / 2.0f, 0});
    EXPECT_NEAR(Vector3::Dot(ray.direction, camera->GetTransform()->Forward()), 1, 1e-4f);
    // The ray starts on the near plane, not at the camera itself. On the centre line that gap is
    // exactly the near clip distance.
    EXPECT_NEAR(Vector3::Distance(ray.origin, camera->GetTransform()->Position()), camera->NearClipPlane(),
                1e-3f);
    // +x of the camera is the right of the picture.
    const Vector3 right =
        camera->WorldToScreenPoint(camera->GetTransform()->Position() +
                                   camera->GetTransform()->Forward() * 5 + camera->GetTransform()->Right());
    // A point five units ahead and one to the right must land beyond the middle column; a mirrored
    // projection would fail here.
    EXPECT_GT(right.x, Width() / 2.0f);
}

TEST_F(CameraTest, RectTargetAndAspect) {
    Start(RenderBackend::Null);
    Camera* camera = MakeCamera();
    EXPECT_FLOAT_EQ(camera->Aspect(), static_cast<float>(Width()) / Height());
    camera->SetRect({0.125f, 0, 0.75f, 1});
    // The rect is given in fractions of the output: a width of 800 would give x = 100 and a pixel
    // width of 600.
    EXPECT_EQ(camera->PixelRect(), Rect(0.125f * Width(), 0, 0.75f * Width(), static_cast<float>(Height())));
    auto texture = std::make_shared<RenderTexture>(200, 100);
    // The full rect comes back first, because with a width of 0.75 the 200 pixel texture would
    // give 150 pixels.
    camera->SetRect({0, 0, 1, 1});
    camera->SetTargetTexture(texture);
    EXPECT_EQ(camera->PixelWidth(), 200);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // The local shared pointer still holds the texture, so its memory outlives Destroy. The camera
    // must notice the destroyed state and fall back to the screen's size.
    Object::Destroy(texture.get());
    EXPECT_EQ(camera->TargetTexture(), nullptr);  // a destroyed texture reads as none
    EXPECT_EQ(camera->PixelWidth(), Width());
}

TEST_F(CameraTest, StackIgnoresDuplicatesAndSelf) {
    Start(RenderBackend::Null);
    Camera* base = MakeCamera();
    Camera* overlay = MakeCamera();
    base->AddToStack(overlay);
    base->AddToStack(overlay);
    base->AddToStack(base);
    // The second add of the overlay and the add of the base to itself both leave the stack as it
    // was.
    EXPECT_EQ(base->CameraStack().size(), 1u);
    base->ClearStack();
    EXPECT_TRUE(base->CameraStack().empty());
}

TEST_F(CameraTest, RegistryReadsCameraFieldsAndReportsBadOnes) {
    Start(RenderBackend::Null);
    GameObject* go = GameObject::Create("Cam");
    nlohmann::json fields = {{"fieldOfView", 40.0},
                             {"clearFlags", "Depth"},
                             {"renderType", "Overlay"},
                             {"rect", {0.0, 0.0, 0.5, 1.0}},
                             {"cullingMask", 32}};
    Component* c = ComponentRegistry::Create("Camera", *go, "Cam");
    // The reader carries the file and object names along with the fields, so that an error can say
    // where a bad value came from.
    FieldReader reader(fields, "test.prefab", "Cam");
    ComponentRegistry::Read("Camera", *c, reader);
    auto* camera = dynamic_cast<Camera*>(c);
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40);
    EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::Depth);
    EXPECT_EQ(camera->RenderType(), CameraRenderType::Overlay);
    // 32 is 1 << 5, so this camera sees layer 5 alone.
    EXPECT_EQ(camera->CullingMask(), 32u);

    GameObject* bad = GameObject::Create("Bad");
    nlohmann::json badFields = {{"mesh", "Teapot"}};
    Component* filter = ComponentRegistry::Create("MeshFilter", *bad, "Bad");
    FieldReader badReader(badFields, "level.scene", "Bad");
    try {
        ComponentRegistry::Read("MeshFilter", *filter, badReader);
        FAIL() << "expected an AssetError";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.File(), "level.scene");
        // The message must quote the offending value, so that whoever edits the scene can find it.
        EXPECT_NE(std::string(e.what()).find("Teapot"), std::string::npos);
    }
}

TEST(MaterialTest, JsonDescriptionAndErrors) {
    // The last colour byte is alpha: 0x80 is 128, and 128 / 255 is about 0.502, hence the
    // tolerance of 0.01 below.
    auto m = Material::FromJson(
        R"({"shader":"Hitch/Unlit","color":"#FF000080","blend":"Alpha","renderQueue":3100})",
        "Shader/Glass.mat", "/nonexistent");
    EXPECT_EQ(m->GetShader()->Name(), "Hitch/Unlit");
    EXPECT_TRUE(m->IsTransparent());
    // The JSON says nothing about depth; the Alpha blend alone turns depth writing off.
    EXPECT_FALSE(m->DepthWrite());
    EXPECT_EQ(m->RenderQueue(), 3100);
    EXPECT_NEAR(m->GetColor().a, 0.5f, 0.01f);
    // In order: an unknown shader, a colour of the wrong type, text that is not JSON, and a
    // texture that does not exist. Each must surface as an AssetError naming the material's file,
    // even when the texture is what is missing.
    const std::vector<std::string> bad = {R"({"shader":"Nope"})", R"({"color":12})", "{broken",
                                          R"({"baseMap":"missing.png"})"};
    for (const std::string& text : bad) {
        try {
            Material::FromJson(text, "Shader/Bad.mat", "/nonexistent");
            // ADD_FAILURE records the failure and goes on, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted " << text;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.File(), "Shader/Bad.mat") << text;
        }
    }
    // A copy has its own parameters and its own batch.
    Material copy(*m);
    copy.SetColor(Color::green());
    EXPECT_NE(copy.BatchKey(), m->BatchKey());
    EXPECT_NEAR(m->GetColor().r, 1, 1e-6f);
}

}  // namespace hitch::platform::test

namespace hitch::platform::test {

TEST(MaterialAssetTest, MaterialsAndTexturesLoadThroughTheAssetDatabase) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "hitch-material-assets";
    // Files left by an earlier run would otherwise be picked up again.
    fs::remove_all(root);
    fs::create_directories(root / "Game" / "Shader");
    auto png = Texture2D::FromColor(Color(1, 0, 0));
    png->SaveToPNG((root / "Game" / "Shader" / "red.png").string());
    {
        // Each stream is a temporary that closes at the end of its statement, so the text is on
        // disk before anything loads it. The path "Assets/Game/Shader/red.png" stands for
        // Game/Shader/red.png below the root.
        std::ofstream((root / "Game" / "Shader" / "Red.mat").string())
            << R"({"shader":"Hitch/Unlit","baseMap":"Assets/Game/Shader/red.png","color":[1,1,1]})";
        std::ofstream((root / "Game" / "Shader" / "Broken.mat").string()) << R"({"shader":"Hitch/Nothing"})";
    }
    AssetDatabase::SetRoot(root.string());
    RenderSystem::RegisterComponents();
    auto material = AssetDatabase::Load<Material>("Assets/Game/Shader/Red.mat");
    ASSERT_TRUE(material);
    ASSERT_TRUE(material->MainTexture());
    EXPECT_EQ(material->MainTexture()->Width(), 1);
    EXPECT_THROW(AssetDatabase::Load<Material>("Assets/Game/Shader/Broken.mat"), AssetError);
    auto texture = AssetDatabase::Load<Texture2D>("Assets/Game/Shader/red.png");
    EXPECT_NEAR(texture->GetPixel(0, 0).r, 1, 1e-6f);
    AssetDatabase::SetRoot("");
}

}  // namespace hitch::platform::test
