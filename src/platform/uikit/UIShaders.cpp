/*
 * Builds two shader programs from shared GLSL pieces and wraps them in materials. The programs
 * differ only in whether the final colour is turned gray. A vertex carries its shape in the
 * normal, and SpriteColor either samples the texture or fills a distance field with white, which
 * uBaseColor and the vertex colour then tint. Materials can be asked for in any order, since
 * making one registers the shaders first.
 */
#include "platform/uikit/UIShaders.h"

#include <string>

#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderPrelude.h"

namespace hitch::platform {

namespace {
// Normal carries the sprite shape: x kind (see SpriteShape), y parameter, z quad aspect.
const std::string kVertex = std::string(kShaderVertexInputs) + R"(out vec2 vUV;
out vec4 vColor;
out vec3 vShape;
void main() {
    vUV = aUV0 * uBaseMapST.xy + uBaseMapST.zw;
    vColor = aColor;
    vShape = aNormal;
    gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0));
}
)";

// Kinds are told apart at half steps, so a value slightly off its whole number still picks the
// same shape: below 0.5 the texture, then circle, ring, rounded box, heart, hand, star and, from
// 6.5, open hand. On a quad of aspect 2, q spans -2..2 by -1..1 and m is 1, so a circle stays
// round with radius 1. Alpha is 0.5 - d / w, with w the change of d per pixel: 0.5 on the edge, 1
// from half a pixel inside, 0 from half a pixel outside.
const char* const kShapes = R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vShape;
layout(location = 0) out vec4 fragColor;
uniform vec4 uBaseColor;
uniform sampler2D uBaseMap;

float dot2(vec2 v) { return dot(v, v); }
float sdBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdCapsule(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
// A hand pointing up: palm, index finger, thumb and the folded fingers' knuckles.
float sdHand(vec2 p) {
    float d = sdBox(p - vec2(0.08, -0.42), vec2(0.40, 0.38), 0.16);
    d = min(d, sdCapsule(p, vec2(-0.18, -0.1), vec2(-0.18, 0.82), 0.13));
    d = min(d, sdCapsule(p, vec2(-0.30, -0.42), vec2(-0.62, -0.10), 0.11));
    d = min(d, sdCapsule(p, vec2(0.06, -0.12), vec2(0.06, 0.18), 0.12));
    d = min(d, sdCapsule(p, vec2(0.30, -0.16), vec2(0.30, 0.08), 0.11));
    return d;
}
// An open hand lifted off the wheel: palm, four spread fingers and the thumb.
float sdOpenHand(vec2 p) {
    float d = sdBox(p - vec2(0.0, -0.40), vec2(0.40, 0.34), 0.18);
    d = min(d, sdCapsule(p, vec2(-0.29, -0.15), vec2(-0.42, 0.50), 0.095));
    d = min(d, sdCapsule(p, vec2(-0.10, -0.10), vec2(-0.13, 0.78), 0.10));
    d = min(d, sdCapsule(p, vec2(0.10, -0.10), vec2(0.15, 0.72), 0.10));
    d = min(d, sdCapsule(p, vec2(0.29, -0.15), vec2(0.44, 0.44), 0.09));
    d = min(d, sdCapsule(p, vec2(-0.32, -0.52), vec2(-0.76, -0.12), 0.11));
    return d;
}
// A five-pointed star of outer radius r, one point up; rf sets how deep the notches cut.
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
// Distance in units of half the quad's height (negative inside).
float ShapeDistance(float kind, float param, float aspect) {
    vec2 q = (vUV - 0.5) * 2.0 * vec2(aspect, 1.0);
    float m = min(aspect, 1.0);
    if (kind < 1.5) return length(q) - m;
    if (kind < 2.5) {
        float t = clamp(param, 0.01, 1.0) * m;
        return abs(length(q) - (m - t * 0.5)) - t * 0.5;
    }
    if (kind < 3.5) return sdBox(q, vec2(aspect, 1.0), clamp(param, 0.0, 0.5) * 2.0 * m);
    float s = 0.62 / m;
    if (kind < 4.5) return sdHeart(q * s + vec2(0.0, 0.55)) / s;
    if (kind < 5.5) return sdHand(q / m) * m;
    if (kind < 6.5) return sdStar5(q + vec2(0.0, 0.1 * m), 0.95 * m, 0.45);
    return sdOpenHand(q / m) * m;
}
vec4 SpriteColor() {
    if (vShape.x < 0.5) return texture(uBaseMap, vUV);
    float d = ShapeDistance(vShape.x, vShape.y, max(vShape.z, 0.0001));
    float w = max(fwidth(d), 0.0001);
    return vec4(1.0, 1.0, 1.0, clamp(0.5 - d / w, 0.0, 1.0));
}
)";

const char* const kFragment = R"(
void main() {
    vec4 c = uBaseColor * SpriteColor() * vColor;
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// The weights add up to 1, so white stays white, while pure green becomes 0.587 gray. Gray is
// taken after tinting, so tints change brightness only.
const char* const kGrayFragment = R"(
void main() {
    vec4 c = uBaseColor * SpriteColor() * vColor;
    if (c.a <= 0.0) discard;
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(g, g, g, c.a);
}
)";

// Find needs the shaders registered, hence the call first. Without depth test or writes, draw
// order alone decides what is on top; without culling, a mirrored graphic still shows.
std::shared_ptr<Material> MakeMaterial(const char* shaderName) {
    UIShaders::Register();
    auto m = std::make_shared<Material>(Shader::Find(shaderName));
    m->SetBlend(BlendMode::Alpha);
    m->SetDepthTest(false);
    m->SetDepthWrite(false);
    m->SetCull(CullMode::Off);
    m->SetCastsShadows(false);
    m->SetName(shaderName);
    return m;
}
}  // namespace

void UIShaders::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    // kShapes declares what main uses, so it goes first; the std::string is needed because two
    // char pointers can't be added.
    Shader::Register(std::make_shared<Shader>("Hitch/UISprite", kVertex, std::string(kShapes) + kFragment,
                                              ShaderLighting::UI));
    Shader::Register(std::make_shared<Shader>("Hitch/UISpriteGray", kVertex,
                                              std::string(kShapes) + kGrayFragment, ShaderLighting::UI));
}

// One shared instance: UIRenderer compares materials by address, so graphics that fall back to
// this one can batch together.
const std::shared_ptr<Material>& UIShaders::DefaultMaterial() {
    static const std::shared_ptr<Material> m = MakeMaterial("Hitch/UISprite");
    return m;
}

// Each call makes a separate material, so graphics batch only if they share the returned one.
std::shared_ptr<Material> UIShaders::MakeGrayMaterial() {
    return MakeMaterial("Hitch/UISpriteGray");
}

}  // namespace hitch::platform
