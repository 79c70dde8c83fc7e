/*
 * Checks the noise stage of a virtual camera and the one-dimensional noise function beneath it.
 * The stage writes its shake into the position and orientation corrections of the camera state, so
 * the tests compare those corrections, the final pose and the untouched transform after each
 * frame. Repeatability is tested by running whole apps from scratch with chosen seeds and
 * comparing the recorded paths.
 */
#include <vector>

#include "VcamTestSupport.h"
#include "platform/core/Random.h"
#include "platform/vcam/PerlinNoise.h"

namespace perlin_noise_test {

using namespace hitch::platform;
using test::ExpectNear;

namespace {

class PerlinNoiseTest : public test::VcamFixture {
protected:
    PerlinNoiseTest() {
        camera = StaticCamera("Shaky", {1, 2, 3}, Quaternion::Euler(10, 20, 0));
        noise = camera->GetGameObject()->AddComponent<PerlinNoise>();
    }
    VirtualCamera* camera = nullptr;
    PerlinNoise* noise = nullptr;
};

// Final positions of a noisy camera over some frames, in a fresh run.
std::vector<Vector3> Shake(uint64_t appSeed, uint32_t noiseSeed) {
    AppConfig config;
    config.seed = appSeed;
    test::HeadlessApp app(config);
    // The global random state is set before the noise component is created, so runs with equal
    // seeds start alike.
    Random::InitState(appSeed);
    GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
    auto* camera = GameObject::Create("Shaky")->AddComponent<VirtualCamera>();
    auto* noise = camera->GetGameObject()->AddComponent<PerlinNoise>();
    noise->SetSeed(noiseSeed);
    noise->SetAmplitudeGain(3);
    std::vector<Vector3> out;
    for (int i = 0; i < 20; ++i) {
        app.Frames(1);
        // Adding the turned forward vector makes a shake of the orientation alone show up in the
        // recorded point too.
        out.push_back(camera->State().FinalPosition() +
                      camera->State().FinalOrientation() * Vector3::forward());
    }
    return out;
}

}  // namespace

TEST_F(PerlinNoiseTest, ZeroGainChangesNothing) {
    noise->SetAmplitudeGain(0);
    for (int i = 0; i < 30; ++i) {
        app.Frames(1);
        // Compared exactly: a gain of zero must leave no remainder at all, not just a small one.
        EXPECT_EQ(camera->State().positionCorrection, Vector3::zero());
        EXPECT_TRUE(camera->State().orientationCorrection == Quaternion::identity());
        ExpectNear(CameraPosition(), {1, 2, 3}, 0);
    }
    EXPECT_TRUE(CameraRotation() == Quaternion::Euler(10, 20, 0));
}

TEST_F(PerlinNoiseTest, GainScalesTheShakeAndNeverMovesTheUnshakenPose) {
    noise->SetAmplitudeGain(1);
    float largest = 0;
    for (int i = 0; i < 120; ++i) {
        app.Frames(1);
        largest = std::max(largest,
                           Quaternion::Angle(camera->State().orientationCorrection, Quaternion::identity()));
        // The shake stays in the state's correction. Written back to the transform, it would add
        // up from frame to frame.
        ExpectNear(camera->GetTransform()->Position(), {1, 2, 3}, 1e-5f);
    }
    // The lower bound proves that there is a shake at all, the upper one that a gain of 1 keeps it
    // to a few degrees.
    EXPECT_GT(largest, 0.05f);
    EXPECT_LT(largest, 5.0f);

    Vector3 p1, r1, p2, r2;
    noise->Sample(3.7, p1, r1);
    noise->SetAmplitudeGain(2);
    noise->Sample(3.7, p2, r2);  // the raw profile does not depend on the gain
    ExpectNear(p1, p2, 0);
    ExpectNear(r1, r2, 0);
}

TEST_F(PerlinNoiseTest, FrequencyGainSpeedsUpNoiseTime) {
    noise->SetFrequencyGain(2.5f);
    app.Frames(60);
    // 60 frames hold 59 steps of 1/60 s, which at a gain of 2.5 gives about 2.458.
    EXPECT_NEAR(noise->NoiseTime(), 2.5 * (59.0 / 60.0), 1e-4);  // the first frame starts the clock
}

TEST(PerlinNoiseSeed, TheSameSeedRepeatsAndAnotherSeedDiffers) {
    const auto a = Shake(7, 0);
    const auto b = Shake(7, 0);
    // Against the first run, this one changes only the noise seed and the next one only the app
    // seed; either must be enough to change the path.
    const auto c = Shake(7, 1);
    const auto d = Shake(8, 0);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].x, b[i].x) << i;
    float diffSeed = 0, diffApp = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Summed over all frames, because two different paths may come close to each other in a
        // single one.
        diffSeed += Vector3::Distance(a[i], c[i]);
        diffApp += Vector3::Distance(a[i], d[i]);
    }
    EXPECT_GT(diffSeed, 1e-3f);
    EXPECT_GT(diffApp, 1e-3f);
}

TEST(NoiseProfileTest, PerlinIsSmoothBoundedAndZeroOnTheLattice) {
    float previous = NoiseProfile::Perlin(0);
    EXPECT_EQ(previous, 0.0f);
    float lo = 0, hi = 0;
    // Steps of 0.02 from 0 to 256, which is one full period of the noise.
    for (int i = 1; i <= 256 * 50; ++i) {
        const float x = i / 50.0f;
        const float v = NoiseProfile::Perlin(x);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // 0.1 over a step of 0.02 limits the slope to 5, so a jump at a lattice point would be
        // caught.
        EXPECT_LT(std::fabs(v - previous), 0.1f) << x;
        previous = v;
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LE(hi, 1.0f);
    // Staying within -1 and 1 would also hold for a flat line, so the noise must reach out to both
    // sides.
    EXPECT_LT(lo, -0.3f);
    EXPECT_GT(hi, 0.3f);
    EXPECT_EQ(NoiseProfile::Perlin(17), 0.0f);
    EXPECT_NEAR(NoiseProfile::Perlin(3.3f), NoiseProfile::Perlin(3.3f + 256), 1e-4f);
}

}  // namespace perlin_noise_test
