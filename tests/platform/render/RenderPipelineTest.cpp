/*
 * Renders tiny scenes through the whole pipeline and judges them by what comes out: pixels read
 * back from off-screen GL, the counters in the pipeline's Stats, or the command list kept by the
 * recording device. A test calls Start first, since that builds the app and render system and
 * resets the global settings; it then changes settings, adds cameras, lights and objects, and runs
 * a frame before reading results. Expected colours are loose bounds at fixed or projected points,
 * so no reference pictures are needed. Tests that loop over several setups call TearDown
 * themselves at the end of each round.
 */
#include "RenderTestSupport.h"
#include "platform/core/Window.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScriptableRendererFeature.h"
#include "platform/render/null/RecordingDevice.h"

namespace hitch::platform::test {

namespace {

/// Blits a texture over the camera's colour target before opaques (what the game's UI camera
/// does with the main camera's off-screen picture).
class BlitFeature final : public ScriptableRendererFeature {
public:
    explicit BlitFeature(std::shared_ptr<RenderTexture> source) : pass_(std::move(source)) {}
    void Create() override { pass_.renderPassEvent = RenderPassEvent::BeforeRenderingOpaques; }
    // Hands the renderer a raw pointer to a pass stored inside this feature, so the feature has to
    // stay alive until the frame's passes have run. The test gives the camera a shared_ptr to it
    // for that reason.
    void AddRenderPasses(ScriptableRenderer& renderer, const RenderingData&) override {
        renderer.EnqueuePass(&pass_);
    }

private:
    struct Pass final : ScriptableRenderPass {
        explicit Pass(std::shared_ptr<RenderTexture> s) : source(std::move(s)) {}
        // The buffer is executed before it goes back to the pool; after Release it may be handed
        // to someone else and must not be touched.
        void Execute(ScriptableRenderContext& context, const RenderingData&) override {
            CommandBuffer* cmd = CommandBufferPool::Get("Blit");
            cmd->Blit(source.get(), RenderTargetIdentifier::CameraTarget());
            context.ExecuteCommandBuffer(*cmd);
            CommandBufferPool::Release(cmd);
        }
        std::shared_ptr<RenderTexture> source;
    } pass_;
};

// Compares the three colour channels one by one and leaves alpha out. The default tolerance of
// 0.12 is about 30 steps of an 8-bit channel, enough to absorb shading and tone mapping; pass a
// smaller one where near-black matters.
bool IsColor(Color c, Color want, float tolerance = 0.12f) {
    return std::fabs(c.r - want.r) < tolerance && std::fabs(c.g - want.g) < tolerance &&
           std::fabs(c.b - want.b) < tolerance;
}

}  // namespace

class RenderPipelineTest : public RenderFixture {};

TEST_F(RenderPipelineTest, ObjectInFrontCoversCentreWithLitColour) {
    Start();
    MakeCamera();
    MakeSun({50, 30, 0}, LightShadows::None);
    // A low ambient makes the check on red below meaningful: at 0.2 it cannot reach 0.4 on its
    // own, so the sun must have added to it. Green and blue stay near zero because the material
    // reflects none of either.
    RenderSettings::Current().ambientLight = Color(0.2f, 0.2f, 0.2f);
    MakeObject("Box", Mesh::CreateBox(), Color(1, 0, 0), Vector3::zero(), Vector3(2, 2, 2));
    Frame();
    Keep("centre");
    auto px = Screen();
    const Color c = Pixel(px, Width() / 2, Height() / 2);
    // Lit: brighter than ambient alone, and red only.
    EXPECT_GT(c.r, 0.4f);
    EXPECT_LT(c.g, 0.05f);
    EXPECT_LT(c.b, 0.05f);
    EXPECT_TRUE(IsColor(Pixel(px, 1, 1), Color(0, 0, 0)));
}

// Finds where each coloured box landed by averaging the positions of its pixels, which needs no
// exact silhouette. It pins down the axis convention: seen from -z, world +x goes right and +y
// goes up, and Screen's rows start at the bottom.
TEST_F(RenderPipelineTest, PositiveXShowsOnTheRightAndUpOnTop) {
    Start();
    MakeCamera({0, 0, -6}, Vector3::zero());
    MakeSun({50, 30, 0}, LightShadows::None);
    MakeObject("Right", Mesh::CreateBox(), Color(1, 0, 0), {1.5f, 0, 0});
    MakeObject("Left", Mesh::CreateBox(), Color(0, 0, 1), {-1.5f, 0, 0});
    MakeObject("Top", Mesh::CreateBox(), Color(0, 1, 0), {0, 2.5f, 0}, Vector3(0.8f, 0.8f, 0.8f));
    Frame();
    Keep("handedness");
    auto px = Screen();
    const Camera* camera = Camera::Main() ? Camera::Main() : nullptr;
    (void)camera;
    int redX = 0, blueX = 0, greenY = 0, red = 0, blue = 0, green = 0;
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            const Color c = Pixel(px, x, y);
            // A pixel counts only when one channel is clearly lit and the other two are nearly
            // dark, so the black background and blended edges stay out of the averages.
            if (c.r > 0.3f && c.g < 0.1f && c.b < 0.1f) redX += x, ++red;
            if (c.b > 0.3f && c.r < 0.1f && c.g < 0.1f) blueX += x, ++blue;
            if (c.g > 0.3f && c.r < 0.1f && c.b < 0.1f) greenY += y, ++green;
        }
    // These are ASSERTs because the averages below divide by the counts; a box that was not drawn
    // has to end the test here instead of dividing by zero.
    ASSERT_GT(red, 0);
    ASSERT_GT(blue, 0);
    ASSERT_GT(green, 0);
    EXPECT_GT(redX / red, Width() / 2);
    EXPECT_LT(blueX / blue, Width() / 2);
    EXPECT_GT(greenY / green, Height() / 2);  // rows run bottom to top
}

TEST_F(RenderPipelineTest, FrontFacesOnlyAreDrawn) {
    Start();
    // From inside a box every face is a back face: nothing may be drawn.
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeObject("Room", Mesh::CreateBox(), Color(1, 1, 1), Vector3::zero(), Vector3(4, 4, 4));
    Frame();
    auto px = Screen();
    // The tolerance is tightened to 0.02, about 5 steps of 255, so that even a faintly lit wall
    // would be noticed.
    EXPECT_TRUE(IsColor(Pixel(px, Width() / 2, Height() / 2), Color(0, 0, 0), 0.02f));
}

// Compares two spots on the same flat white ground, one behind the box as the sun sees it and one
// on the sunny side, first with main light shadows on and then off. Since a directional light hits
// both spots at the same angle, any difference in brightness has to come from the shadow.
TEST_F(RenderPipelineTest, ShadowDarkensGroundUnderBoxOnlyWithShadowsOn) {
    for (bool shadows : {true, false}) {
        Start();
        // Settings are changed after Start, which resets them; set earlier, they would be lost.
        RenderPipelineSettings::Current().SetSupportsMainLightShadows(shadows);
        RenderSettings::Current().ambientLight = Color(0.2f, 0.2f, 0.2f);
        // MakeCamera aims at the origin, which from here is straight along the vertical and leaves
        // the roll open. The explicit angles replace that rotation and fix which way is up in the
        // picture.
        Camera* camera = MakeCamera({0, 8, 0});
        camera->GetTransform()->SetEulerAngles({90, 0, 0});  // straight down, +z up the picture
        // At 45 degrees a shadow is as long as its caster is high. A box one unit high and wide,
        // centred on the origin, shades the ground from z = 0.5 to 1.5, so the sample at z = 1.0
        // falls in the middle of it.
        MakeSun({45, 0, 0});
        MakeObject("Ground", Mesh::CreatePlane(20, 20), Color(1, 1, 1), Vector3::zero());
        MakeObject("Box", Mesh::CreateBox(), Color(0.2f, 0.4f, 1), {0, 0.5f, 0});
        Frame();
        Keep(shadows ? "shadow_on" : "shadow_off");
        auto px = Screen();
        // The sun travels towards +z: the shadow lies on the +z side of the box.
        const Vector3 shaded = camera->WorldToScreenPoint({0, 0, 1.0f});
        const Vector3 open = camera->WorldToScreenPoint({0, 0, -1.2f});
        const Color s = Pixel(px, static_cast<int>(shaded.x), static_cast<int>(shaded.y));
        const Color o = Pixel(px, static_cast<int>(open.x), static_cast<int>(open.y));
        if (shadows) {
            EXPECT_LT(s.r, o.r * 0.6f) << "shadowed " << s.r << " open " << o.r;
            EXPECT_GT(render_->Pipeline().Stats().shadowDrawCalls, 0);
        } else {
            EXPECT_NEAR(s.r, o.r, 0.02f);
            EXPECT_EQ(render_->Pipeline().Stats().shadowDrawCalls, 0);
        }
        // Drops the render system and then the app before the next round. Without this, the next
        // Start would replace the app while the old render system built on it still exists. The
        // fixture's own TearDown runs once more afterwards and finds both pointers empty.
        TearDown();
    }
}

// Gives three cameras at the same place one layer each, so the colour at a spot tells which camera
// drew it: red on layer 0 for the base, green on layer 5 for the stacked overlay, blue on layer 6
// for the stray.
TEST_F(RenderPipelineTest, BaseCameraDrawsItsOverlayStack) {
    Start();
    Camera* base = MakeCamera();
    base->SetCullingMask(1u << 0);
    Camera* overlay = MakeCamera();
    overlay->SetRenderType(CameraRenderType::Overlay);
    overlay->SetCullingMask(1u << 5);
    Camera* stray = MakeCamera();  // an Overlay camera in no stack draws nothing
    stray->SetRenderType(CameraRenderType::Overlay);
    stray->SetCullingMask(1u << 6);
    MakeSun({50, 30, 0}, LightShadows::None);
    MakeObject("Left", Mesh::CreateBox(), Color(1, 0, 0), {-1.2f, 0, 0});
    MakeObject("Right", Mesh::CreateBox(), Color(0, 1, 0), {1.2f, 0, 0})->SetLayer(5);
    MakeObject("Middle", Mesh::CreateBox(), Color(0, 0, 1), {0, 0, 0}, Vector3(0.5f, 0.5f, 0.5f))
        ->SetLayer(6);
    base->AddToStack(overlay);
    Frame();
    Keep("stack");
    auto px = Screen();
    // Projects with the base camera, which is valid for the overlays too because all three share
    // one position and direction. It captures px by reference, so after px is read again below,
    // the same helper looks at the new frame.
    auto at = [&](Vector3 w) {
        const Vector3 s = base->WorldToScreenPoint(w);
        return Pixel(px, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_GT(at({-1.2f, 0, 0}).r, 0.3f);
    EXPECT_GT(at({1.2f, 0, 0}).g, 0.3f);
    EXPECT_LT(at({0, 0, 0}).b, 0.05f);
    // An overlay has no entry of its own in the stats: base and stack together count as one
    // camera.
    ASSERT_EQ(render_->Pipeline().Stats().cameras.size(), 1u);

    // Out of the stack, the overlay draws nothing.
    base->RemoveFromStack(overlay);
    Frame();
    px = Screen();
    EXPECT_LT(at({1.2f, 0, 0}).g, 0.05f);
}

// Follows a picture through two cameras: the first draws the box into a half-size texture, the
// second copies that texture over the screen with BlitFeature. The ui camera is set up so that it
// could show only black by itself.
TEST_F(RenderPipelineTest, HalfSizeRenderTextureBlittedFillsTheScreen) {
    Start();
    auto texture = std::make_shared<RenderTexture>(Width() / 2, Height() / 2, 24);
    texture->SetName("GameCameraTarget");
    Camera* offscreen = MakeCamera({0, 0, -3});
    offscreen->SetTargetTexture(texture);
    offscreen->SetBackgroundColor(Color(0, 0, 1, 1));
    offscreen->SetCullingMask(1u << 0);
    Camera* ui = MakeCamera();
    // The depth puts this camera after the off-screen one, so the texture is filled before it is
    // copied in the same frame.
    ui->SetDepth(1);
    // An empty culling mask keeps the box out of this camera's own drawing; red at the centre of
    // the screen can then only have come through the blit.
    ui->SetCullingMask(0);
    ui->SetBackgroundColor(Color(0, 0, 0, 1));
    ui->AddRendererFeature(std::make_shared<BlitFeature>(texture));
    MakeSun({50, 30, 0}, LightShadows::None);
    MakeObject("Box", Mesh::CreateBox(), Color(1, 0, 0), Vector3::zero());
    Frame();
    Keep("blit");
    auto px = Screen();
    // Corners: the off-screen camera's blue background (rolled off a little by tone mapping).
    for (Color c : {Pixel(px, 1, 1), Pixel(px, Width() - 2, Height() - 2), Pixel(px, 1, Height() - 2)}) {
        EXPECT_GT(c.b, 0.85f);
        EXPECT_LT(c.r + c.g, 0.05f);
    }
    EXPECT_GT(Pixel(px, Width() / 2, Height() / 2).r, 0.3f);
    // The texture itself holds the half-size picture.
    std::vector<uint8_t> rt;
    texture->ReadPixels(rt);
    ASSERT_EQ(rt.size(), static_cast<size_t>(Width() / 2) * (Height() / 2) * 4);
    // Pixels are four bytes in RGBA order, so index 2 is the blue of the first one. The size check
    // above keeps this access in range.
    EXPECT_GT(rt[2], 200);  // corner: blue background
}

TEST_F(RenderPipelineTest, RenderScaleChangesTheInternalSize) {
    Start();
    MakeCamera();
    MakeSun({50, 30, 0}, LightShadows::None);
    MakeObject("Box", Mesh::CreateBox(), Color(1, 0, 0), Vector3::zero(), Vector3(2, 2, 2));
    RenderPipelineSettings::Current().SetHDR(false);
    Frame();
    ASSERT_EQ(render_->Pipeline().Stats().cameras.size(), 1u);
    EXPECT_EQ(render_->Pipeline().Stats().cameras[0].internalWidth, Width());
    // The scale is changed between two frames of the same render system, which shows that it takes
    // effect without a restart. The default 128 by 192 pixel screen is then drawn at 64 by 96
    // inside, while the picture read back keeps its full size.
    RenderPipelineSettings::Current().SetRenderScale(0.5f);
    Frame();
    Keep("render_scale");
    const auto& stat = render_->Pipeline().Stats().cameras[0];
    EXPECT_EQ(stat.internalWidth, Width() / 2);
    EXPECT_EQ(stat.internalHeight, Height() / 2);
    auto px = Screen();
    EXPECT_GT(Pixel(px, Width() / 2, Height() / 2).r, 0.3f);  // still fills the screen
}

// Renders one overexposed box twice, changing nothing but the HDR setting in between. With the
// light head-on at intensity 4, the base colour gives red 4 x 0.5 = 2.0 and green 4 x 0.25 = 1.0,
// so plain clipping makes the two equal.
TEST_F(RenderPipelineTest, HdrToneMapsBrightLight) {
    Start();
    MakeCamera();
    Light* sun = MakeSun({0, 0, 0}, LightShadows::None);  // straight at the box's front face
    sun->SetIntensity(4);
    RenderSettings::Current().ambientLight = Color(0, 0, 0);
    MakeObject("Box", Mesh::CreateBox(), Color(0.5f, 0.25f, 0.125f), Vector3::zero(), Vector3(2, 2, 2));
    Frame();
    EXPECT_TRUE(render_->Pipeline().Stats().cameras[0].hdr);
    auto px = Screen();
    const Color hdr = Pixel(px, Width() / 2, Height() / 2);
    RenderPipelineSettings::Current().SetHDR(false);
    Frame();
    px = Screen();
    const Color ldr = Pixel(px, Width() / 2, Height() / 2);
    // Without HDR the 2.0 red clips to white-ish 1.0 and loses the hue ratio; tone mapping keeps red above
    // green.
    EXPECT_GT(ldr.r, 0.99f);
    EXPECT_LT(hdr.r, 0.99f);
    EXPECT_GT(hdr.r, hdr.g);
}

TEST_F(RenderPipelineTest, CullingLeavesOutWhatTheCameraCannotSee) {
    Start(RenderBackend::Recording);
    MakeCamera({0, 0, -5});
    // Looking from z = -5 towards +z, the first box is straight ahead, the second lies 5 units
    // behind the camera, and the third is about 84 degrees off to the side (50 across, 5 deep).
    // The two counters together account for all three.
    MakeObject("Front", Mesh::CreateBox(), Color(1, 0, 0), Vector3::zero());
    MakeObject("Behind", Mesh::CreateBox(), Color(1, 0, 0), {0, 0, -10});
    MakeObject("FarSide", Mesh::CreateBox(), Color(1, 0, 0), {50, 0, 0});
    Frame();
    EXPECT_EQ(render_->Pipeline().Stats().visibleRenderers, 1);
    EXPECT_EQ(render_->Pipeline().Stats().culledRenderers, 2);
}

TEST_F(RenderPipelineTest, SharedMaterialAndMeshBatchIntoOneDraw) {
    Start(RenderBackend::Recording);
    MakeCamera({0, 5, -20});
    auto mesh = Mesh::CreateBox();
    auto material = std::make_shared<Material>();
    auto other = std::make_shared<Material>();
    other->SetColor(Color(0, 1, 0));
    // Lays the boxes out in rows of eight; i = 13, for instance, lands at x = 1, z = 1. The two
    // materials alternate, so merging only neighbours would not help: getting down to two draws
    // takes grouping by material first.
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->GetTransform()->SetPosition({static_cast<float>(i % 8) - 4, 0, static_cast<float>(i / 8)});
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(i % 2 ? material : other);
    }
    Frame();
    EXPECT_EQ(render_->Pipeline().Stats().mainDrawCalls, 2);
    // The cast is unchecked and holds only because Start was asked for the Recording backend.
    auto& device = static_cast<RecordingDevice&>(render_->Device());
    // Adding up the instances guards the draw count above: two draws would also be seen if some
    // boxes had been dropped.
    int instances = 0;
    for (const auto& c : device.LastFrame())
        if (c.op == RecordingDevice::Op::Draw && !c.draw.shadowCaster)
            instances += static_cast<int>(c.draw.instanceCount);
    EXPECT_EQ(instances, 40);
}

// Opaque draws go small before big whatever the order they were made in, so the ground under
// the road and the road under the truck fail the depth test before they are shaded.
TEST_F(RenderPipelineTest, OpaqueDrawsGoSmallBeforeBig) {
    Start(RenderBackend::Recording);
    MakeCamera({0, 10, -20}, Vector3::zero());
    // MakeObject creates a new material per object, so its address can identify the object in the
    // recorded draws. The renderers keep the materials alive while the raw pointers are in use.
    // The objects are made from biggest to smallest, the reverse of the expected order.
    const Material* ground =
        MakeObject("Ground", Mesh::CreatePlane(400, 400), Color(0, 1, 0), Vector3::zero())
            ->GetComponent<MeshRenderer>()
            ->SharedMaterial()
            .get();
    // The road's size comes from its scale, not its mesh: 1 by 1 becomes 8 by 40, larger than the
    // truck's 2 by 2 by 5. The order therefore depends on size after scaling.
    const Material* road =
        MakeObject("Road", Mesh::CreatePlane(1, 1), Color(0.2f, 0.2f, 0.2f), {0, 0.01f, 0}, {8, 1, 40})
            ->GetComponent<MeshRenderer>()
            ->SharedMaterial()
            .get();
    const Material* truck = MakeObject("Truck", Mesh::CreateBox(), Color(1, 0, 0), {0, 1, 0}, {2, 2, 5})
                                ->GetComponent<MeshRenderer>()
                                ->SharedMaterial()
                                .get();
    Frame();
    std::vector<const Material*> order;
    for (const auto& c : static_cast<RecordingDevice&>(render_->Device()).LastFrame())
        if (c.op == RecordingDevice::Op::Draw && !c.draw.shadowCaster) order.push_back(c.draw.material);
    EXPECT_EQ(order, (std::vector<const Material*>{truck, road, ground}));
}

// Without GL the pipeline still culls, batches and counts as usual, shadows and render textures
// included. Reading the texture back must give a buffer of the full size, 32 x 32 x 4 = 4096
// bytes; what is in it is not checked.
TEST_F(RenderPipelineTest, NullBackendRunsTheSceneWithoutAContext) {
    Start(RenderBackend::Null);
    EXPECT_FALSE(app_->App().GetWindow()->HasGLContext());
    MakeCamera({0, 6, -10});
    MakeSun();
    MakeObject("Ground", Mesh::CreatePlane(20, 20), Color(1, 1, 1), Vector3::zero());
    MakeObject("Box", Mesh::CreateBox(), Color(1, 0, 0), {0, 0.5f, 0});
    auto texture = std::make_shared<RenderTexture>(32, 32);
    Camera* rtCamera = MakeCamera({0, 0, -5});
    rtCamera->SetTargetTexture(texture);
    app_->Frames(3);
    const RenderStats& stats = render_->Pipeline().Stats();
    EXPECT_EQ(stats.cameras.size(), 2u);
    EXPECT_GT(stats.mainDrawCalls, 0);
    EXPECT_GT(stats.shadowDrawCalls, 0);
    std::vector<uint8_t> pixels;
    texture->ReadPixels(pixels);
    EXPECT_EQ(pixels.size(), 32u * 32u * 4u);
}

}  // namespace hitch::platform::test

namespace hitch::platform::test {

class RenderLightingTest : public RenderFixture {};

TEST_F(RenderLightingTest, PointLightsLightTheirSurroundingsWhileEnabled) {
    Start();
    // With HDR off there is no tone mapping, so the ambient value of 0.1 can be compared with the
    // picture directly.
    RenderPipelineSettings::Current().SetHDR(false);
    RenderSettings::Current().ambientLight = Color(0.1f, 0.1f, 0.1f);
    Camera* camera = MakeCamera({0, 8, 0});
    camera->GetTransform()->SetEulerAngles({90, 0, 0});
    MakeObject("Ground", Mesh::CreatePlane(20, 20), Color(1, 1, 1), Vector3::zero());
    GameObject* lamp = GameObject::Create("StreetLight");
    lamp->GetTransform()->SetPosition({2, 1, 0});
    Light* light = lamp->AddComponent<Light>();
    light->SetType(LightType::Point);
    light->SetRange(3);
    light->SetColor(Color(1, 0.8f, 0.5f));
    // Takes red from the last finished frame, so a Frame call has to come between changing the
    // light and asking again. Red suits this because ground and lamp both have it at full
    // strength.
    auto brightness = [&](Vector3 world) {
        auto px = Screen();
        const Vector3 s = camera->WorldToScreenPoint(world);
        return Pixel(px, static_cast<int>(s.x), static_cast<int>(s.y)).r;
    };
    Frame();
    Keep("point_light");
    // The lamp hangs one unit above the first point. The second is about 5.1 units from it (5
    // across, 1 down), well beyond the range of 3.
    const float lit = brightness({2, 0, 0}), far = brightness({-3, 0, 0});
    EXPECT_GT(lit, far + 0.3f);
    EXPECT_NEAR(far, 0.1f, 0.03f);  // out of range: ambient only
    light->SetEnabled(false);       // the prop switches it off
    Frame();
    EXPECT_NEAR(brightness({2, 0, 0}), 0.1f, 0.03f);
}

TEST_F(RenderLightingTest, TransparentDrawsFollowSortingOrderBeforeDistance) {
    Start();
    RenderPipelineSettings::Current().SetHDR(false);
    MakeCamera({0, 0, -5});
    auto quad = [&](const char* name, Color c, float z, int order) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition({0, 0, z});
        go->GetTransform()->SetLocalScale({3, 3, 1});
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateQuad());
        auto m = std::make_shared<Material>(Shader::Find("Hitch/UI"));
        m->SetBlend(BlendMode::Alpha);
        // With the depth test off, whatever is drawn last covers the rest, so the colour at the
        // centre shows the draw order. Sorted by distance alone, the nearer red quad would be last
        // and win.
        m->SetDepthTest(false);
        m->SetColor(c);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        r->SetSortingOrder(order);
    };
    // The far quad has the higher sorting order: it must end up on top.
    quad("Form", Color(1, 0, 0, 1), 0, 3000);
    quad("HeartBreakFx", Color(0, 1, 0, 1), 1, 3001);
    Frame();
    auto px = Screen();
    const Color c = Pixel(px, Width() / 2, Height() / 2);
    EXPECT_GT(c.g, 0.9f);
    EXPECT_LT(c.r, 0.1f);
}

// Checks the shadow map's size over several screens. The expected sides fit a power of two that
// covers the longer side in pixels, is at least 1024 and is then capped by the setting: 480 points
// are 960 pixels and give 1024, 960 points are 1920 pixels and give 2048, or 512 when the setting
// says so.
TEST_F(RenderPipelineTest, ShadowMapCoversTheViewsLongerSideUpToTheSetting) {
    struct Case {
        int widthPoints, heightPoints, setting, side;  // two pixels a point headless
    };
    for (const Case c : {Case{64, 96, 2048, 1024}, Case{270, 480, 2048, 1024}, Case{540, 960, 2048, 2048},
                         Case{540, 960, 512, 512}}) {
        Start(RenderBackend::Recording, c.widthPoints, c.heightPoints);
        RenderPipelineSettings::Current().SetShadowResolution(c.setting);
        MakeCamera({0, 6, -10});
        MakeSun();
        MakeObject("Box", Mesh::CreateBox(), Color(1, 0, 0), Vector3::zero());
        Frame();
        // The shadow pass's viewport is the one set just before its first caster is drawn.
        int width = 0, height = 0;
        // Remembers the latest viewport and stops at the first shadow caster, before the main pass
        // can set its own and overwrite the values.
        for (const auto& cmd : static_cast<RecordingDevice&>(render_->Device()).LastFrame()) {
            if (cmd.op == RecordingDevice::Op::Viewport) width = cmd.rect[2], height = cmd.rect[3];
            if (cmd.op == RecordingDevice::Op::Draw && cmd.draw.shadowCaster) break;
        }
        EXPECT_EQ(width, c.side) << c.widthPoints << "x" << c.heightPoints << " points";
        EXPECT_EQ(height, c.side);
        TearDown();
    }
}

}  // namespace hitch::platform::test
