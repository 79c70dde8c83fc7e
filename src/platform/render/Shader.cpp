/*
 * Holds the GLSL text of the built-in shaders and a process-wide table that maps names to shader
 * objects. Find fills the table on demand, Register adds or replaces entries, and one mutex guards
 * both. A Shader starts as plain source text; its device program is created at the first
 * DeviceProgram call and kept in a slot together with the device generation it belongs to. A
 * handle from another generation is forgotten, not destroyed.
 */
#include "platform/render/Shader.h"

#include <map>
#include <mutex>

#include "platform/render/RenderDevice.h"
#include "platform/render/ShaderPrelude.h"

namespace hitch::platform {

namespace {

// Shared vertex stage of the built-in shaders.
const std::string kVertex = std::string(kShaderVertexInputs) + R"(out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    // Inverse transpose keeps normals right under non-uniform scale.
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUV = aUV0 * uBaseMapST.xy + uBaseMapST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// HITCH_FOG picks the curve when the shader is compiled: 0 none, 1 linear, 2 exponential, other
// values exponential squared. The factor f is the share of surface colour that remains. In the
// linear case with uFogParams.x = 10 and y = 50, a fragment at distance 20 keeps (50 - 20) / 40 =
// 0.75. The max() avoids a division by zero when both distances are equal.
const char* const kFogFunction = R"(
#if HITCH_FOG != 0
uniform vec3 uFogColor;
uniform vec4 uFogParams;
uniform vec3 uCameraPos;
#endif
vec3 ApplyFog(vec3 color, vec3 worldPos) {
#if HITCH_FOG == 0
    return color;
#else
    float d = length(worldPos - uCameraPos);
#if HITCH_FOG == 1
    float f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
#elif HITCH_FOG == 2
    float f = exp(-uFogParams.z * d);
#else
    float f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
#endif
    return mix(uFogColor, color, f);
#endif
}
)";

// A point outside the shadow map counts as lit, so geometry beyond its reach does not go dark. As
// a check of the four-tap filter, f = 0 gives weights 2/3 and 1/3: the first tap sits on the
// border of texels i-1 and i, the second on the centre of i+1, so each texel weighs 1/3. Point
// lights fade as (1 - r²)², which is 0.5625 at half the range and 0 at its end. The loop limit of
// 8 must match the sizes of the two uniform arrays.
const std::string kLitFragment = std::string(R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform vec4 uBaseColor;
uniform sampler2D uBaseMap;
uniform float uAlphaCutoff;
uniform vec4 uEmission;
uniform vec3 uMainLightDir;
uniform vec3 uMainLightColor;
uniform vec3 uAmbient;
#if HITCH_SHADOWS != 0
uniform float uShadowStrength;
uniform mat4 uShadowMatrix;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowNormalBias;
#endif
#if HITCH_POINT_LIGHTS != 0
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
#endif
)") + kFogFunction + R"(
float MainShadow(vec3 n, float ndl) {
#if HITCH_SHADOWS == 0
    return 1.0;
#else
    // Offset along the normal, more on grazing surfaces, against acne.
    vec3 p = vWorldPos + n * uShadowNormalBias * (1.0 + 2.0 * (1.0 - ndl));
    vec4 s = uShadowMatrix * vec4(p, 1.0);
    vec3 c = s.xyz / s.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
#if HITCH_SHADOWS == 2
    // The mean of 3 x 3 filtered taps one texel apart, in four filtered taps: per axis the
    // nine weigh texels i-1 .. i+2 as (1-f, 1, 1, f) / 3, which two taps placed inside the
    // pairs (i-1, i) and (i+1, i+2) and weighted by each pair's share give exactly.
    vec2 t = c.xy / uShadowTexel - 0.5;
    vec2 i = floor(t);
    vec2 f = t - i;
    vec2 wa = (2.0 - f) / 3.0, wb = (1.0 + f) / 3.0;
    vec2 a = (i - 0.5 + 1.0 / (2.0 - f)) * uShadowTexel;
    vec2 b = (i + 1.5 + f / (1.0 + f)) * uShadowTexel;
    float lit = wa.x * wa.y * texture(uShadowMap, vec3(a.x, a.y, c.z)) +
                wb.x * wa.y * texture(uShadowMap, vec3(b.x, a.y, c.z)) +
                wa.x * wb.y * texture(uShadowMap, vec3(a.x, b.y, c.z)) +
                wb.x * wb.y * texture(uShadowMap, vec3(b.x, b.y, c.z));
#else
    float lit = texture(uShadowMap, c);
#endif
    return mix(1.0, lit, uShadowStrength);
#endif
}
void main() {
#if HITCH_BASE_MAP
    vec4 base = uBaseColor * texture(uBaseMap, vUV) * vColor;
#else
    vec4 base = uBaseColor * vColor;
#endif
#if HITCH_ALPHA_TEST
    if (base.a < uAlphaCutoff) discard;
#endif
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uMainLightDir), 0.0);
    vec3 light = uAmbient + uMainLightColor * ndl * MainShadow(n, ndl);
#if HITCH_POINT_LIGHTS != 0
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPosRange[i].xyz - vWorldPos;
        float dist = length(d);
        float r = dist / max(uPointPosRange[i].w, 0.0001);
        float atten = clamp(1.0 - r * r, 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * atten * atten;
    }
#endif
    vec3 color = base.rgb * light + uEmission.rgb;
    fragColor = vec4(ApplyFog(color, vWorldPos), base.a);
}
)";

// The alpha test runs before fog, and fog changes rgb alone, so alpha reaches blending unaltered.
// It pairs with the same vertex stage as the lit shader and simply leaves vNormal unread.
const std::string kUnlitFragment = std::string(R"(
in vec3 vWorldPos;
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform vec4 uBaseColor;
uniform sampler2D uBaseMap;
uniform float uAlphaCutoff;
)") + kFogFunction + R"(
void main() {
#if HITCH_BASE_MAP
    vec4 c = uBaseColor * texture(uBaseMap, vUV) * vColor;
#else
    vec4 c = uBaseColor * vColor;
#endif
#if HITCH_ALPHA_TEST
    if (c.a < uAlphaCutoff) discard;
#endif
    fragColor = vec4(ApplyFog(c.rgb, vWorldPos), c.a);
}
)";

// Unlike the lit and unlit stages, this one samples the map without a HITCH_BASE_MAP switch, so
// even an untextured draw depends on what is bound to uBaseMap.
const std::string kParticleFragment = std::string(kShaderFlatFragmentInputs) + R"(uniform float uAlphaCutoff;
void main() {
    vec4 c = uBaseColor * texture(uBaseMap, vUV) * vColor;
#if HITCH_ALPHA_TEST
    if (c.a < uAlphaCutoff) discard;
#endif
    fragColor = c;
}
)";

// The three weights add up to 1, so white stays white while pure green becomes 0.587. Tint and
// vertex colour are applied before the conversion, so they affect brightness but not hue.
const std::string kUIGrayFragment = std::string(kShaderFlatFragmentInputs) + R"(void main() {
    vec4 c = uBaseColor * texture(uBaseMap, vUV) * vColor;
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(g, g, g, c.a);
}
)";

// The table shares ownership, so a shader in it stays alive after its last outside user lets go.
struct Library {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Shader>> shaders;
};

// A function-local static is built on the first call, under the language's own thread-safe
// initialisation, so the table is ready even for a caller that runs during start-up.
Library& Lib() {
    static Library lib;
    return lib;
}

// Makes a new object on every call; sharing comes from Find, which stores the result. The UI
// shader reuses the particle fragment source and differs in its ShaderLighting value.
std::shared_ptr<Shader> BuiltIn(const std::string& name) {
    if (name == "Hitch/Lit")
        return std::make_shared<Shader>(name, kVertex, kLitFragment, ShaderLighting::Lit);
    if (name == "Hitch/Unlit")
        return std::make_shared<Shader>(name, kVertex, kUnlitFragment, ShaderLighting::Unlit);
    if (name == "Hitch/Particle")
        return std::make_shared<Shader>(name, kVertex, kParticleFragment, ShaderLighting::Particle);
    if (name == "Hitch/UI")
        return std::make_shared<Shader>(name, kVertex, kParticleFragment, ShaderLighting::UI);
    if (name == "Hitch/UIGray")
        return std::make_shared<Shader>(name, kVertex, kUIGrayFragment, ShaderLighting::UI);
    return nullptr;
}

}  // namespace

// Stores the sources without compiling them, so a shader can be created before there is a device.
Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               ShaderLighting lighting)
    : vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      lighting_(lighting) {
    SetName(std::move(name));
}

Shader::~Shader() {
    RenderDevice* device = RenderDevice::Current();
    // Handle numbers mean something only within their own generation. Without this comparison, a
    // stale number could delete a program that a newer generation had created.
    if (device && gpu_.handle && gpu_.generation == device->Generation()) device->DestroyProgram(gpu_.handle);
}

void Shader::OnDestroyRequested() {
    MarkDestroyed();
    RenderDevice* device = RenderDevice::Current();
    if (device && gpu_.handle && gpu_.generation == device->Generation()) device->DestroyProgram(gpu_.handle);
    // Emptying the slot keeps the destructor from destroying the same program a second time.
    gpu_ = {};
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    Library& lib = Lib();
    // The lock covers both lookup and creation, so two threads asking for the same name at once
    // receive one shared object.
    std::lock_guard lock(lib.mutex);
    auto it = lib.shaders.find(name);
    if (it != lib.shaders.end()) return it->second;
    auto shader = BuiltIn(name);
    // The table is searched before the built-ins, so a registered shader with a built-in name
    // wins. Unknown names are not stored, which lets a later Register make them findable.
    if (shader) lib.shaders[name] = shader;
    return shader;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // An existing entry of that name is replaced, while holders of the old shader keep it. The
    // name is still readable here because std::move is just a cast; the pointer is emptied inside
    // the assignment.
    lib.shaders[shader->Name()] = std::move(shader);
}

uint32_t Shader::DeviceProgram() {
    RenderDevice* device = RenderDevice::Current();
    if (!device || IsDestroyed()) return 0;
    // After a generation change the old handle is dropped without a destroy call, and the next
    // line creates the program anew.
    if (gpu_.generation != device->Generation()) gpu_ = {0, device->Generation(), 0};
    // If CreateProgram throws, the handle stays 0 and the next call tries again.
    if (gpu_.handle == 0) gpu_.handle = device->CreateProgram(*this);
    return gpu_.handle;
}

}  // namespace hitch::platform
