// Writes the low-poly meshes of the moving barriers and the danger radar (JSON mesh files)
// and the radar's three warning textures (PNG). Everything is computed here, so the build
// gives the same bytes every time.
//
// usage: hitch_prop_tool OUTPUT_DIR

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>

namespace {

struct V3 {
    float x, y, z;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 Normalised(V3 a) {
    const float n = std::sqrt(Dot(a, a));
    return n > 0 ? a * (1 / n) : a;
}

using Rgba = std::array<float, 4>;

Rgba Hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f};
}

// Flat-shaded geometry: every face has its own vertices, normal and colour.
struct MeshBuilder {
    std::vector<float> vertices, normals, uv, colors;
    std::vector<int> triangles;

    int Vertex(V3 p, V3 n, float u, float v, const Rgba& c) {
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
        normals.insert(normals.end(), {n.x, n.y, n.z});
        uv.insert(uv.end(), {u, v});
        colors.insert(colors.end(), c.begin(), c.end());
        return static_cast<int>(vertices.size() / 3 - 1);
    }
    // A convex polygon facing `outward`; wound clockwise seen from the front (left-handed).
    void Face(const std::vector<V3>& points, V3 outward, const Rgba& c,
              const std::vector<std::array<float, 2>>* uvs = nullptr) {
        const V3 n = Normalised(outward);
        std::vector<int> ids;
        for (size_t i = 0; i < points.size(); ++i)
            ids.push_back(Vertex(points[i], n, uvs ? (*uvs)[i][0] : 0, uvs ? (*uvs)[i][1] : 0, c));
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            int a = ids[0], b = ids[i], d = ids[i + 1];
            // In a left-handed world a clockwise triangle's cross product points at the viewer.
            if (Dot(Cross(points[i] - points[0], points[i + 1] - points[0]), n) < 0) std::swap(b, d);
            triangles.insert(triangles.end(), {a, b, d});
        }
    }
    // An axis-aligned box from `lo` to `hi`.
    void Box(V3 lo, V3 hi, const Rgba& c) {
        const V3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                         {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        Face({p[0], p[1], p[2], p[3]}, {0, 0, -1}, c);
        Face({p[5], p[4], p[7], p[6]}, {0, 0, 1}, c);
        Face({p[4], p[0], p[3], p[7]}, {-1, 0, 0}, c);
        Face({p[1], p[5], p[6], p[2]}, {1, 0, 0}, c);
        Face({p[3], p[2], p[6], p[7]}, {0, 1, 0}, c);
        Face({p[4], p[5], p[1], p[0]}, {0, -1, 0}, c);
    }
    // A prism of `sides` sides about the y axis from y0 to y1, with a cap on top.
    void Prism(float radius, float y0, float y1, int sides, const Rgba& c, bool cap) {
        std::vector<V3> top;
        for (int i = 0; i < sides; ++i) {
            const float a0 = 2 * std::numbers::pi_v<float> * i / sides;
            const float a1 = 2 * std::numbers::pi_v<float> * (i + 1) / sides;
            const V3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)};
            const V3 p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
            Face({p0 + V3{0, y0, 0}, p1 + V3{0, y0, 0}, p1 + V3{0, y1, 0}, p0 + V3{0, y1, 0}},
                 (p0 + p1) * 0.5f, c);
            top.push_back(p0 + V3{0, y1, 0});
        }
        if (cap) Face(top, {0, 1, 0}, c);
    }

    nlohmann::json Json() const {
        return {{"vertices", vertices},
                {"normals", normals},
                {"uv", uv},
                {"colors", colors},
                {"triangles", triangles}};
    }
};

const Rgba kDarkGrey = Hex(0x3A3D44), kYellow = Hex(0xF2C230), kRed = Hex(0xD22B2B), kWhite = Hex(0xF4F4F0),
           kSteel = Hex(0x8C9099);

// The bollard post: 0.9 m of octagonal steel from its base up, a reflective band near the top.
MeshBuilder BollardPost() {
    MeshBuilder m;
    m.Prism(0.16f, 0.0f, 0.62f, 8, kSteel, false);
    m.Prism(0.16f, 0.62f, 0.76f, 8, kYellow, false);
    m.Prism(0.16f, 0.76f, 0.9f, 8, kSteel, true);
    return m;
}

// The pole's pedestal: a 1 m post with a yellow housing for the hinge at 0.9 m.
MeshBuilder PolePedestal() {
    MeshBuilder m;
    m.Box({-0.2f, 0.0f, -0.2f}, {0.2f, 0.8f, 0.2f}, kDarkGrey);
    m.Box({-0.25f, 0.8f, -0.25f}, {0.25f, 1.05f, 0.25f}, kYellow);
    return m;
}

// The arm: 9.6 m from the hinge along -x (across a road and its kerbs), striped red and white.
MeshBuilder PoleArm() {
    MeshBuilder m;
    constexpr int kStripes = 16;
    constexpr float kStripe = 0.6f, kHalf = 0.07f;
    for (int i = 0; i < kStripes; ++i)
        m.Box({-(i + 1) * kStripe, -kHalf, -kHalf}, {-i * kStripe, kHalf, kHalf}, i % 2 ? kWhite : kRed);
    return m;
}

// The radar marker: a flat arrow in the xy plane facing -z, pointing along +y, 1 m long;
// its uv spans the square around it.
MeshBuilder RadarArrow() {
    MeshBuilder m;
    const std::vector<V3> head = {{-0.5f, 0.0f, 0}, {0.0f, 0.5f, 0}, {0.5f, 0.0f, 0}};
    const std::vector<V3> shaft = {{-0.2f, -0.5f, 0}, {-0.2f, 0.0f, 0}, {0.2f, 0.0f, 0}, {0.2f, -0.5f, 0}};
    auto uvs = [](const std::vector<V3>& points) {
        std::vector<std::array<float, 2>> out;
        for (const V3& p : points) out.push_back({p.x + 0.5f, p.y + 0.5f});
        return out;
    };
    const auto headUv = uvs(head), shaftUv = uvs(shaft);
    m.Face(head, {0, 0, -1}, kWhite, &headUv);
    m.Face(shaft, {0, 0, -1}, kWhite, &shaftUv);
    return m;
}

// A warning texture: the level's colour with as many white chevrons as the level number.
bool WarningTexture(const std::filesystem::path& file, int level) {
    constexpr int kSize = 64;
    const uint32_t colours[3] = {0xF2C230, 0xF07F1E, 0xE02424};
    const uint32_t c = colours[level - 1];
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Chevrons pointing up (towards +v, where the arrow points), stacked from the top.
            const float u = (x + 0.5f) / kSize - 0.5f, v = 1 - (y + 0.5f) / kSize;
            bool white = false;
            for (int i = 0; i < level; ++i) {
                const float tip = 0.9f - i * 0.18f;
                const float d = tip - std::fabs(u) * 0.8f - v;
                if (d >= 0 && d < 0.08f && std::fabs(u) < 0.35f) white = true;
            }
            uint8_t* p = &pixels[static_cast<size_t>((y * kSize + x) * 4)];
            const uint32_t rgb = white ? 0xFFFFFF : c;
            p[0] = static_cast<uint8_t>(rgb >> 16);
            p[1] = static_cast<uint8_t>(rgb >> 8);
            p[2] = static_cast<uint8_t>(rgb);
            p[3] = 255;
        }
    return stbi_write_png(file.string().c_str(), kSize, kSize, 4, pixels.data(), kSize * 4) != 0;
}

bool WriteMesh(const std::filesystem::path& file, const MeshBuilder& mesh) {
    std::ofstream out(file, std::ios::binary);
    out << mesh.Json().dump() << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hitch_prop_tool OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = WriteMesh(dir / "BollardPost.mesh", BollardPost()) &&
              WriteMesh(dir / "PolePedestal.mesh", PolePedestal()) &&
              WriteMesh(dir / "PoleArm.mesh", PoleArm()) && WriteMesh(dir / "RadarArrow.mesh", RadarArrow());
    for (int level = 1; level <= 3 && ok; ++level)
        ok = WarningTexture(dir / ("RadarWarning" + std::to_string(level) + ".png"), level);
    if (!ok) {
        std::fprintf(stderr, "hitch_prop_tool: cannot write into %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}
