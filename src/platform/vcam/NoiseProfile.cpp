/*
 * Builds camera shake by summing waves, each either gradient noise or a cosine. Evaluate goes
 * through the layers and adds one wave per axis, and Perlin supplies the noise from a fixed table.
 * Nothing is stored between calls, so the same layers, phases and time give the same result.
 */
#include "platform/vcam/NoiseProfile.h"

#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace hitch::platform {

namespace {

// Ken Perlin's permutation: a fixed table keeps the noise the same on every machine.
constexpr uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Gradient in -1..1 for a lattice point.
float Gradient(int i) {
    // The mask wraps negative points too: -1 reads entry 255. This is what makes the noise repeat
    // every 256 units.
    const uint8_t h = kPermutation[i & 255];
    // Maps 0 to -1 and 255 to +1.
    return static_cast<float>(h) / 127.5f - 1.0f;
}

float Wave(const NoiseComponent& c, float phase, double time) {
    if (c.amplitude == 0) return 0;
    // Both waves repeat every 256 input units, so folding keeps float precision in long runs.
    const float x = static_cast<float>(std::fmod(time * c.frequency, 256.0)) + phase;
    // The cosine repeats at every whole x, so a phase of 0.25 shifts it by a quarter of a cycle.
    return c.amplitude * (c.constant ? std::cos(x * 2.0f * Mathf::PI) : NoiseProfile::Perlin(x));
}

}  // namespace

float NoiseProfile::Perlin(float x) {
    // Floor, not a plain cast, keeps f in 0..1 below zero: -0.25 lies in cell -1 with f = 0.75,
    // whereas a cast would give cell 0.
    const float cell = std::floor(x);
    const int i = static_cast<int>(cell);
    const float f = x - cell;
    const float n0 = Gradient(i) * f;
    // Measured from the right-hand point, so it is zero or points backwards; at a whole x both n0
    // and u are 0, and so is the result.
    const float n1 = Gradient(i + 1) * (f - 1.0f);
    // This fade has zero slope at 0 and 1, so neighbouring cells join without a visible kink.
    const float u = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // Gradients of at most 1 keep the raw value within ±0.5.
    return 2.0f * (n0 + (n1 - n0) * u);
}

Vector3 NoiseProfile::Evaluate(const std::vector<NoiseChannel>& layers, const Vector3* phases, double time) {
    Vector3 sum;
    for (size_t i = 0; i < layers.size(); ++i) {
        const NoiseChannel& c = layers[i];
        // Null means no phase shift; otherwise the array needs at least one entry per layer.
        const Vector3 p = phases ? phases[i] : Vector3::zero();
        sum.x += Wave(c.x, p.x, time);
        sum.y += Wave(c.y, p.y, time);
        sum.z += Wave(c.z, p.z, time);
    }
    return sum;
}

NoiseProfile NoiseProfile::Handheld() {
    NoiseProfile p;
    p.positionNoise = {
        {{0.3f, 0.02f, false}, {0.35f, 0.02f, false}, {0.25f, 0.01f, false}},
    };
    // Layers add up, so pitch can reach at most 0.6 + 0.12 = 0.72 degrees either way.
    p.orientationNoise = {
        {{0.25f, 0.6f, false}, {0.2f, 0.8f, false}, {0.15f, 0.3f, false}},   // slow wander
        {{1.7f, 0.12f, false}, {1.5f, 0.15f, false}, {1.9f, 0.05f, false}},  // jitter
    };
    return p;
}

}  // namespace hitch::platform
