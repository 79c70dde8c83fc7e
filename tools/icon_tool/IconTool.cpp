// Draws the game's icon, a gold steering wheel on a blue rounded square, as PNGs in the sizes a
// desktop asks for: icon_tool <out-dir> writes <out-dir>/<N>x<N>/hitch.png.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct Rgba {
    float r, g, b, a;
};

constexpr Rgba kBlue{0.18f, 0.53f, 0.87f, 1}, kGold{0.95f, 0.76f, 0.19f, 1}, kNone{0, 0, 0, 0};
constexpr float kPi = 3.14159265f;

// The colour at (x, y) in the unit square, centre (0.5, 0.5).
Rgba Sample(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    // Rounded square: corner radius 0.18 of the side, with a small margin.
    const float half = 0.46f, corner = 0.18f;
    const float qx = std::max(std::fabs(dx) - (half - corner), 0.0f);
    const float qy = std::max(std::fabs(dy) - (half - corner), 0.0f);
    if (std::sqrt(qx * qx + qy * qy) > corner) return kNone;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r > 0.27f && r < 0.35f) return kGold;  // rim
    if (r < 0.08f) return kGold;               // hub
    if (r < 0.28f) {
        // Three spokes: left, right and down (screen y grows downwards).
        const float angle = std::atan2(dy, dx);
        for (float spoke : {0.0f, kPi, kPi / 2}) {
            float d = std::fabs(angle - spoke);
            d = std::min(d, 2 * kPi - d);
            if (r * std::sin(std::min(d, kPi / 2)) < 0.035f && d < kPi / 2) return kGold;
        }
    }
    return kBlue;
}

bool Write(const std::filesystem::path& dir, int size) {
    constexpr int kSub = 4;  // 4 x 4 samples per pixel smooth the edges
    std::vector<unsigned char> pixels(static_cast<size_t>(size * size * 4));
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgba c = Sample((px + (sx + 0.5f) / kSub) / size, (py + (sy + 0.5f) / kSub) / size);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            unsigned char* p = &pixels[static_cast<size_t>((py * size + px) * 4)];
            const float n = kSub * kSub;
            p[0] = static_cast<unsigned char>(std::lround(a > 0 ? 255 * r / a : 0));
            p[1] = static_cast<unsigned char>(std::lround(a > 0 ? 255 * g / a : 0));
            p[2] = static_cast<unsigned char>(std::lround(a > 0 ? 255 * b / a : 0));
            p[3] = static_cast<unsigned char>(std::lround(255 * a / n));
        }
    const std::filesystem::path out = dir / (std::to_string(size) + "x" + std::to_string(size));
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const std::string file = (out / "hitch.png").string();
    if (ec || !stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "icon_tool: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_tool <out-dir>\n");
        return 2;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
        if (!Write(argv[1], size)) return 1;
    return 0;
}
