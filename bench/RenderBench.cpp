// A level-sized scene (300 objects) at 540 × 960: our own CPU cost per frame through the
// recording backend, and the same scene on the software GL renderer for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BenchApp.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

using namespace hitch::platform;

namespace {

/// Builds a small town: ground, road, buildings, lamps with point lights, trees, barriers,
/// cones, a truck and trailer, exhaust smoke. 300 renderers in all.
class LevelScene {
public:
    explicit LevelScene(RenderBackend backend) {
        AppConfig config = hitch::bench::BenchConfig();
        config.width = 270;  // 540 × 960 pixels at two pixels per point
        config.height = 480;
        app_ = hitch::bench::StartBenchApp(config);
        // The render system is built on the running application and before Build, so it already
        // exists when the first renderer is added.
        render_ = std::make_unique<RenderSystem>(*app_, backend);
        Build();
        // This one application step runs inside the constructor, so whatever the new objects do on
        // their first frame falls outside the timed loops.
        app_->Step();
    }
    ~LevelScene() {
        // The render system was given a reference to the application, so it has to go first.
        render_.reset();
        app_.reset();
    }
    RenderSystem& Render() { return *render_; }
    // Counts the Add calls and the smoke emitter. Add is called 2 + 20 + 60 + 48 + 100 + 40 + 24 +
    // 6 = 300 times and the emitter makes it 301, the figure reported as "objects".
    int objects = 0;

private:
    // Returns a new material on each call. Props look alike because Build calls this once per
    // colour and hands the same pointer to many of them.
    std::shared_ptr<Material> Mat(Color c) {
        auto m = std::make_shared<Material>();
        m->SetColor(c);
        return m;
    }
    // Places one prop and counts it. Mesh and material are shared, not copied per prop; size comes
    // from the scale alone. The returned object lets the caller add a light or replace the
    // rotation.
    GameObject* Add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, Vector3 p,
                    Vector3 s = Vector3::one(), float yaw = 0) {
        GameObject* go = GameObject::Create("Prop");
        go->GetTransform()->SetPosition(p);
        go->GetTransform()->SetEulerAngles({0, yaw, 0});
        go->GetTransform()->SetLocalScale(s);
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        ++objects;
        return go;
    }
    void Build() {
        RenderSettings::Current().fog = true;
        // Each shape is made once, so the 300 props draw from six meshes.
        auto box = Mesh::CreateBox(), rounded = Mesh::CreateRoundedBox({1, 1, 1}, 0.15f, 2);
        auto cyl = Mesh::CreateCylinder(0.5f, 1, 10), cone = Mesh::CreateCone(0.5f, 1, 8),
             sphere = Mesh::CreateSphere(0.5f, 10, 6);
        auto plane = Mesh::CreatePlane(1, 1, 1);
        const Color wallColors[6] = {{0.9f, 0.8f, 0.6f},  {0.7f, 0.75f, 0.8f},  {0.85f, 0.55f, 0.45f},
                                     {0.6f, 0.7f, 0.55f}, {0.95f, 0.9f, 0.85f}, {0.5f, 0.55f, 0.7f}};
        std::shared_ptr<Material> walls[6];
        for (int i = 0; i < 6; ++i) walls[i] = Mat(wallColors[i]);
        auto grass = Mat({0.45f, 0.7f, 0.35f}), road = Mat({0.3f, 0.3f, 0.33f}),
             line = Mat({0.95f, 0.95f, 0.9f});
        auto trunk = Mat({0.45f, 0.3f, 0.2f}), leaves = Mat({0.25f, 0.55f, 0.3f}),
             pole = Mat({0.25f, 0.25f, 0.28f});
        auto lamp = Mat({1, 0.95f, 0.8f});
        // All 24 lamp heads share this material, so they all have the emission, though only ten of
        // them also carry a light.
        lamp->SetEmission({0.8f, 0.75f, 0.5f});
        auto stripe = Mat({0.95f, 0.75f, 0.1f}), orange = Mat({1, 0.45f, 0.1f}),
             truckRed = Mat({0.85f, 0.15f, 0.12f});
        auto trailerGrey = Mat({0.8f, 0.8f, 0.82f});

        Add(plane, grass, {0, 0, 60}, {120, 1, 200});
        Add(box, road, {0, 0.01f, 60}, {8, 0.02f, 200});
        // The markings run from z = -30 to 19 * 10 - 30 = 160, and sit at 0.03, just above the
        // road at 0.01.
        for (int i = 0; i < 20; ++i) Add(box, line, {0, 0.03f, i * 10.0f - 30}, {0.2f, 0.02f, 3});  // 22
        for (int i = 0; i < 60; ++i) {                                                              // 82
            // Even indices go to the left of the road and odd ones to the right; the loops for
            // lamps and trees do the same.
            const float side = i % 2 ? 1.0f : -1.0f;
            // Five heights repeat in the order 4, 8, 12, 6, 10. For i = 3, 21 % 5 is 1, which
            // gives 6.
            const float h = 4 + (i * 7 % 5) * 2.0f;
            // The integer division i / 2 gives both buildings of a pair the same z, from -30 to 29
            // * 7 - 30 = 173. The distance from the road varies between 14 and 17, and half the
            // height as y puts the foot of a centred box at ground level.
            Add(box, walls[i % 6], {side * (14 + (i * 3 % 4)), h / 2, (i / 2) * 7.0f - 30}, {8, h, 6});
        }
        for (int i = 0; i < 24; ++i) {  // lamps: pole + head = 48 → 130
            const float side = i % 2 ? 1.0f : -1.0f;
            const Vector3 base(side * 5, 0, (i / 2) * 15.0f - 25);
            Add(cyl, pole, base + Vector3(0, 2.5f, 0), {0.2f, 5, 0.2f});
            GameObject* head = Add(sphere, lamp, base + Vector3(0, 5.2f, 0), {0.6f, 0.6f, 0.6f});
            // Only the first ten lamps, five pairs from z = -25 to 35, get a point light. This
            // keeps the number of lights apart from the number of lamp heads.
            if (i < 10) {
                Light* l = head->AddComponent<Light>();
                l->SetType(LightType::Point);
                l->SetRange(9);
                l->SetColor({1, 0.85f, 0.6f});
                l->SetIntensity(1.5f);
            }
        }
        for (int i = 0; i < 50; ++i) {  // trees: trunk + crown = 100 → 230
            const float side = i % 2 ? 1.0f : -1.0f;
            // Trees stand 24 to 30 out, behind the buildings, whose centres reach 17 and whose
            // width is 8. Pairs share a z, from -28 to 164.
            const Vector3 base(side * (24 + (i * 5 % 7)), 0, (i / 2) * 8.0f - 28);
            Add(cyl, trunk, base + Vector3(0, 0.75f, 0), {0.4f, 1.5f, 0.4f});
            Add(cone, leaves, base + Vector3(0, 1.5f, 0), {2.2f, 3.5f, 2.2f});
        }
        // Sides alternate while z grows by 4 each time, so barriers on one side are 8 apart, from
        // z = -20 up to 136.
        for (int i = 0; i < 40; ++i)
            Add(rounded, stripe, {(i % 2 ? 3.2f : -3.2f), 0.5f, i * 4.0f - 20}, {0.4f, 1, 2});  // 270
        // Three abreast at x = -1.2, 0 and 1.2, in eight rows from z = 20 to 34.
        for (int i = 0; i < 24; ++i)
            Add(cone, orange, {(i % 3) * 1.2f - 1.2f, 0, 20.0f + (i / 3) * 2.0f}, {0.4f, 0.7f, 0.4f});  // 294
        Add(rounded, truckRed, {0, 1.4f, 0}, {2.4f, 2.2f, 2.6f});                                       // cab
        Add(box, pole, {0, 0.7f, 0.4f}, {2.2f, 0.5f, 4});
        Add(box, trailerGrey, {0, 1.8f, -6}, {2.5f, 2.6f, 8});
        // Turning the cylinder 90 degrees about z lays its 2.6 length across the vehicle. Add only
        // takes a yaw, so the rotation is replaced afterwards on the object it returns. The three
        // lie at z = -1.5, -4.5 and -7.5.
        for (int i = 0; i < 3; ++i)
            Add(cyl, pole, {0, 0.5f, -1.5f - i * 3.0f}, {1, 2.6f, 1}, 0)
                ->GetTransform()
                ->SetEulerAngles({0, 0, 90});

        GameObject* smoke = GameObject::Create("EngineSmoke");
        smoke->GetTransform()->SetPosition({0.9f, 2.8f, -0.8f});
        smoke->GetTransform()->SetEulerAngles({-90, 0, 0});
        auto* ps = smoke->AddComponent<ParticleSystem>();
        ps->settings.rateOverTime = 25;
        ps->settings.startLifetime = {1.5f, 2};
        ps->settings.startSpeed = {1, 1.5f};
        ps->settings.startSize = {0.4f, 0.7f};
        ps->settings.startColor = Color(0.4f, 0.4f, 0.4f, 0.6f);
        // Both ends of the start colour are the same, so it has no spread.
        ps->settings.startColorMax = ps->settings.startColor;
        ps->settings.sizeOverLifetime = AnimationCurve::Linear(0, 0.6f, 1, 2);
        ps->settings.colorOverLifetime = ColorGradient::FadeOut(Color::white());
        ++objects;

        GameObject* cam = GameObject::Create("GameMainCamera");
        cam->GetTransform()->SetPosition({0, 9, -18});
        cam->GetTransform()->LookAt({0, 0, 4});
        Camera* camera = cam->AddComponent<Camera>();
        camera->SetFieldOfView(55);
        // The last buildings, centred at z = 173, are about 180 deep as seen from this camera, so
        // a far plane of 200 does not cut them off.
        camera->SetFarClipPlane(200);
        camera->SetBackgroundColor({0.6f, 0.75f, 0.9f, 1});
        GameObject* sun = GameObject::Create("Sun");
        sun->GetTransform()->SetEulerAngles({50, -30, 0});
        // The one light here that is asked for shadows; the lamp lights leave that setting alone.
        sun->AddComponent<Light>()->SetShadows(LightShadows::Soft);
    }

    std::unique_ptr<Application> app_;
    std::unique_ptr<RenderSystem> render_;
};

// Copies the pipeline's own statistics into the benchmark's counters. It is called after the timed
// loop, so it adds nothing to the measured time.
void Report(benchmark::State& state, LevelScene& scene) {
    const RenderStats& stats = scene.Render().Pipeline().Stats();
    state.counters["main_draws"] = stats.mainDrawCalls;
    state.counters["shadow_draws"] = stats.shadowDrawCalls;
    state.counters["visible"] = stats.visibleRenderers;
    state.counters["objects"] = scene.objects;
}

void BM_LevelFrame_Recording(benchmark::State& state) {
    LevelScene scene(RenderBackend::Recording);
    auto& pipeline = scene.Render().Pipeline();
    // Only the pipeline runs in the loop. The application is not stepped, so its objects stay as
    // the constructor left them.
    for (auto _ : state) pipeline.RenderFrame(0, 540, 960);
    Report(state, scene);
}
BENCHMARK(BM_LevelFrame_Recording)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame_SoftwareGL(benchmark::State& state) {
    LevelScene scene(RenderBackend::Offscreen);
    // Room for the four bytes of one pixel, allocated once so that the loop does not pay for it.
    std::vector<uint8_t> pixel(4);
    for (auto _ : state) {
        scene.Render().Pipeline().RenderFrame(0, 540, 960);
        // Reading a pixel waits for the driver to finish the frame.
        scene.Render().Device().ReadPixels(0, 0, 1, 1, pixel.data());
    }
    // Reported before the optional picture below, so that extra render cannot change the counters.
    Report(state, scene);
    // HITCH_RENDER_OUT=<folder> keeps the picture, to look at.
    if (const char* dir = std::getenv("HITCH_RENDER_OUT"))
        scene.Render().RenderScreenToTexture(1)->SaveToPNG(std::string(dir) + "/level.png");
}
BENCHMARK(BM_LevelFrame_SoftwareGL)->Unit(benchmark::kMillisecond);

}  // namespace
