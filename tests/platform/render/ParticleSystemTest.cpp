/*
 * Checks particle systems from emission to drawing. Most tests start from the burst built by the
 * fixture, override some settings, play it and step whole frames, so the expected counts follow
 * from time at 60 frames per second. Tests that only count particles, meshes or positions use the
 * null backend; the two that read pixels start the default one. The last test builds its system
 * from a JSON template instead and measures the shape of the drawn sprite.
 */
#include <nlohmann/json.hpp>
#include "RenderTestSupport.h"

#include "platform/assets/ObjectLoader.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderDevice.h"

namespace hitch::platform::test {

class ParticleSystemTest : public RenderFixture {
protected:
    // Builds a one-shot effect that stays quiet until Play: no play on awake, no loop and no
    // steady rate, only one burst of 30 at time 0. Each particle lives exactly 2 seconds, which
    // makes the counts predictable. Callers change the settings before they play it.
    ParticleSystem* MakeBurst(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->settings.playOnAwake = false;
        ps->settings.looping = false;
        ps->settings.duration = 1;
        ps->settings.rateOverTime = 0;
        // The fields are time, count, number of cycles and interval; a cycle count of 0 repeats
        // the burst until the system's cycle ends.
        ps->settings.bursts = {{0, 30, 1, 0.1f}};
        ps->settings.startLifetime = {2, 2};
        ps->settings.startSpeed = {0.5f, 1};
        ps->settings.startSize = {0.6f, 0.6f};
        ps->settings.shape = ParticleShape::Sphere;
        ps->settings.shapeRadius = 0.3f;
        ps->settings.colorOverLifetime = ColorGradient::FadeOut(Color::white());
        return ps;
    }
    // Counts pixels whose red is above 0.25. The particles are white, so they count while they are
    // opaque enough; the background has to be darker than that.
    int BrightPixels() {
        auto px = Screen();
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (Pixel(px, x, y).r > 0.25f) ++n;
        return n;
    }
};

TEST_F(ParticleSystemTest, ParticlesAppearAfterPlayAndAreGoneAfterStopAndClear) {
    Start();
    MakeCamera({0, 0, -4});
    ParticleSystem* ps = MakeBurst("Firework");
    Frame();
    // The empty picture is checked first, so that bright pixels counted later can only come from
    // the particles.
    EXPECT_EQ(BrightPixels(), 0);
    ps->Play();
    // Three frames are about 0.05 seconds, far less than the 2 second lifetime, so all 30 are
    // still there.
    app_->Frames(3);
    Keep("particles");
    EXPECT_EQ(ps->ParticleCount(), 30);
    EXPECT_GT(BrightPixels(), 20);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    Frame();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(BrightPixels(), 0);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFadeOutAndReachesChildren) {
    Start(RenderBackend::Null);
    ParticleSystem* smoke = MakeBurst("Smoke");
    // A looping system with a rate and no burst would emit forever, so an end of emission can only
    // come from Stop.
    smoke->settings.looping = true;
    smoke->settings.rateOverTime = 20;
    smoke->settings.bursts.clear();
    ParticleSystem* child = MakeBurst("Sparks", smoke->GetTransform());
    child->settings.looping = true;
    child->settings.rateOverTime = 20;
    child->settings.bursts.clear();
    smoke->Play();  // children included
    // Half a second at 20 per second gives about 10 particles, comfortably above the 5 asked for
    // below.
    app_->Frames(30);
    EXPECT_TRUE(child->IsPlaying());
    const int alive = smoke->ParticleCount();
    EXPECT_GT(alive, 5);
    smoke->Stop();  // stop emitting: what lives goes on until its lifetime ends
    Frame();
    EXPECT_FALSE(smoke->IsEmitting());
    EXPECT_FALSE(child->IsEmitting());
    EXPECT_GT(smoke->ParticleCount(), 0);
    EXPECT_TRUE(smoke->IsAlive());
    // 130 frames are about 2.17 seconds, so even a particle born just before the stop has run out
    // its 2 seconds.
    app_->Frames(130);  // > 2 s lifetime
    EXPECT_EQ(smoke->ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_FALSE(smoke->IsAlive());
}

TEST_F(ParticleSystemTest, PlayOnAwakeLoopingRateAndBursts) {
    Start(RenderBackend::Null);
    GameObject* go = GameObject::Create("Engine");
    // The object stays inactive while it is set up, so the system wakes with its settings already
    // in place.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->settings.rateOverTime = 30;
    ps->settings.duration = 1;
    ps->settings.bursts = {{0.5f, 7, 1, 0.1f}};
    // Ten seconds outlast the two simulated ones, so no particle dies and the count equals
    // everything emitted.
    ps->settings.startLifetime = {10, 10};
    go->SetActive(true);  // plays at the first update
    app_->Frames(60);
    EXPECT_TRUE(ps->IsPlaying());  // one second at 60 frames per second
    // 30 by rate plus the burst of 7; the burst fires again in the next cycle.
    EXPECT_NEAR(ps->ParticleCount(), 37, 1);
    app_->Frames(60);
    // Two full cycles: 2 * (30 + 7) = 74.
    EXPECT_NEAR(ps->ParticleCount(), 74, 2);

    // Play on awake switched off before the first update: nothing starts.
    auto* idle = GameObject::Create("Idle")->AddComponent<ParticleSystem>();
    idle->settings.playOnAwake = false;
    app_->Frames(5);
    EXPECT_FALSE(idle->IsPlaying());
    EXPECT_EQ(idle->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, AFinishedEffectGivesBackItsDeviceMeshAndDrawsAgainWhenReplayed) {
    Start(RenderBackend::Null);
    MakeCamera({0, 0, -4});
    ParticleSystem* ps = MakeBurst("Firework");
    Frame();
    // The baseline is taken after a frame with the idle system, so the checks below see only the
    // mesh that playing adds.
    const int idle = RenderDevice::Current()->LiveResources().meshes;
    // The second round shows that a system that gave its mesh back can get one again.
    for (int play = 0; play < 2; ++play) {
        ps->Play();
        app_->Frames(3);
        // All 30 particles share a single device mesh.
        EXPECT_EQ(RenderDevice::Current()->LiveResources().meshes, idle + 1) << "play " << play;
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        app_->Frames(2);
        EXPECT_EQ(RenderDevice::Current()->LiveResources().meshes, idle) << "play " << play;
    }
}

TEST_F(ParticleSystemTest, PeakParticlesBoundsWhatTheSettingsKeepAlive) {
    Start(RenderBackend::Null);
    ParticleSystem* ps = MakeBurst("Burst");
    EXPECT_EQ(ps->PeakParticles(), 30);  // one burst, no rate
    ps->settings.rateOverTime = 14;
    ps->settings.startLifetime = {0.5f, 2};
    // The longest lifetime counts, not the shortest: 14 per second * 2 seconds = 28, with one more
    // on top.
    EXPECT_EQ(ps->PeakParticles(), 30 + 28 + 1);
    ps->settings.looping = true;  // lives outlast the one-second cycle: three cycles' bursts
    // With lives of 2 seconds and cycles of 1, particles from the two previous cycles can overlap
    // the current one: 3 * 30 = 90.
    EXPECT_EQ(ps->PeakParticles(), 90 + 28 + 1);
    ps->settings.bursts = {{0, 5, 0, 0.25f}};  // every quarter second for the whole cycle
    // The burst fires at 0, 0.25, 0.5, 0.75 and 1, five times counting both ends. With 5 particles
    // each over three cycles that makes 75, and 104 in all.
    EXPECT_EQ(ps->PeakParticles(), 5 * 5 * 3 + 28 + 1);
    ps->settings.maxParticles = 48;
    // The cap of 48 wins over the computed 104.
    EXPECT_EQ(ps->PeakParticles(), 48);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDownAndSizeFollowsTheCurve) {
    Start(RenderBackend::Null);
    ParticleSystem* ps = MakeBurst("Drop");
    // No start speed and a point shape leave gravity as the only cause of movement, so the first
    // particle can speak for all of them.
    ps->settings.startSpeed = {0, 0};
    ps->settings.shape = ParticleShape::Point;
    ps->settings.gravityModifier = 1;
    ps->settings.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    ps->Play();
    app_->Frames(60);
    ASSERT_EQ(ps->ParticleCount(), 30);
    // About half of g·t² after one second.
    EXPECT_NEAR(ps->Particles()[0].position.y, -4.9f, 0.3f);
    // At half its life the size of 0.6 has shrunk to 0.3, which still reaches 0.15 to either side
    // of the centre.
    EXPECT_GT(ps->WorldBounds().extents.y, 0.1f);
}

// A template's particle material written in place, with or without a shader, draws the soft
// round sprite: a particle is a disc, its quad's corners show nothing.
TEST_F(ParticleSystemTest, ATemplatesParticleMaterialDrawsASoftRoundSprite) {
    for (const char* material :
         {R"({"color": [1, 1, 1, 1], "blend": "Alpha"})",
          R"({"shader": "Hitch/Unlit", "color": [1, 1, 1, 1], "blend": "Additive"})"}) {
        SCOPED_TRACE(material);
        Start();
        MakeCamera({0, 0, -4});
        // One motionless particle in front of the camera, large and long-lived, so that its
        // outline can be measured. Speed, lifetime and size are plain numbers here, although the
        // settings hold ranges.
        const nlohmann::json prefab = {{"name", "Puff"},
                                       {"components",
                                        {{{"type", "ParticleSystem"},
                                          {"fields",
                                           {{"looping", false},
                                            {"playOnAwake", false},
                                            {"rateOverTime", 0},
                                            {"startSpeed", 0},
                                            {"startLifetime", 10},
                                            {"startSize", 2.5},
                                            {"shape", "Point"},
                                            {"bursts", {{{"time", 0}, {"count", 1}}}},
                                            {"material", nlohmann::json::parse(material)}}}}}}};
        GameObject* go = ObjectLoader::Instantiate({{"root", prefab}}, "Puff.prefab");
        auto* ps = go->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        ASSERT_EQ(ps->SharedMaterials().size(), 1u);
        // Neither material names a texture, so the sprite has to be supplied while the template is
        // loaded.
        EXPECT_EQ(ps->SharedMaterials()[0]->MainTexture(), ParticleSystem::SoftRoundSprite());
        ps->Play();
        app_->Frames(2);
        ASSERT_EQ(ps->ParticleCount(), 1);
        const auto px = Screen();
        const int cx = Width() / 2, cy = Height() / 2;
        EXPECT_GT(Pixel(px, cx, cy).r, 0.8f);
        // Where it fades out along the horizontal, and the same reach along the diagonal, where a
        // square sprite would still be lit.
        int edge = 1;
        while (cx + edge < Width() - 1 && Pixel(px, cx + edge, cy).r > 0.02f) ++edge;
        // The edge must be some pixels out, or the comparison below would mean little, and it must
        // lie inside the screen, or it would not be the particle's own edge.
        ASSERT_GT(edge, 8);
        ASSERT_LT(cx + edge, Width() - 1) << "the particle fills the screen";
        // With an edge of 50 the reach is 40. The point (40, 40) is about 56.6 from the centre,
        // outside a disc of radius 50 but still inside a square of that half width.
        const int reach = edge * 4 / 5;
        EXPECT_GT(Pixel(px, cx + reach, cy).r, 0.02f);
        EXPECT_LT(Pixel(px, cx + reach, cy + reach).r, 0.02f) << "a square corner";
        // The next material needs a fresh start. Gtest calls TearDown once more after the body, so
        // it has to cope with being called again.
        TearDown();
    }
}

}  // namespace hitch::platform::test
