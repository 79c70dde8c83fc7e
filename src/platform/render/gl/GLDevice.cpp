/*
 * Draws meshes, full-screen copies and debug lines through OpenGL and hands out integer handles
 * for programs, meshes, textures and render targets. SetFrameConstants and UploadInstances supply
 * the shared data; Draw then picks a program variant, uploads the constants that program has not
 * yet received, sets blend and depth state and issues one instanced call. Program, mesh and target
 * handles come from one counter, while texture handles are the GL names themselves. A current GL
 * context is needed throughout; once abandoned_ is set, the delete paths only drop their
 * bookkeeping. Code that binds a program must keep currentProgram_ in step, because Draw skips the
 * bind when the two agree.
 */
#include "platform/render/gl/GLDevice.h"

#include "platform/render/gl/GLApi.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/core/Debug.h"

namespace hitch::platform {

// A linked GL program with its uniform locations. A location of -1 means the linked program has no
// active uniform of that name, so one upload routine can serve shaders with very different sets of
// uniforms.
struct GLDevice::Program {
    GLuint id = 0;
    ShaderLighting lighting = ShaderLighting::Lit;
    // The constantsVersion_ last uploaded here. Uniform values belong to the GL program object, so
    // every variant has to track its own.
    uint64_t constantsVersion = 0;
    // A shader's program compiles one variant per set of the switches its source tests (those
    // in kVariantSwitches), on first use: a fragment stage without the code a draw does not
    // need is cheaper on a software rasteriser, and one that never discards keeps its early
    // depth test. `variants` holds them under their key; the program itself is key `ownKey`.
    std::string name, vertexSource, fragmentSource;
    uint32_t variantMask = 0;  ///< the key bits the source reads
    // Stays 0, because CreateProgram builds the base program with all switches at 0.
    uint32_t ownKey = 0;
    // Few keys occur per shader, so Variant searches this list linearly. A null pointer marks a
    // key whose build failed.
    std::vector<std::pair<uint32_t, std::unique_ptr<Program>>> variants;
    bool failed = false;  ///< a variant that did not compile (reported once, then skipped)
    GLint uViewProj = -1, uCameraPos = -1, uBaseColor = -1, uBaseMapST = -1, uAlphaCutoff = -1,
          uEmission = -1;
    GLint uMainLightDir = -1, uMainLightColor = -1, uAmbient = -1;
    GLint uShadowStrength = -1, uShadowMatrix = -1, uShadowTexel = -1, uShadowNormalBias = -1;
    GLint uPointCount = -1, uPointPosRange = -1, uPointColor = -1, uFogColor = -1, uFogParams = -1;
    GLint uToneMap = -1, uTint = -1;
};

struct GLDevice::MeshBuffers {
    GLuint vao = 0, vbo = 0, ebo = 0;
    // Allocated storage rather than bytes in use: a dynamic mesh that shrinks keeps its larger
    // buffer.
    size_t vboBytes = 0, eboBytes = 0;
};

// A framebuffer and its attachments; a name of 0 means that attachment was not made.
struct GLDevice::Target {
    GLuint fbo = 0, color = 0, depth = 0;  // depth: renderbuffer, or texture for depth-only targets
    bool depthIsTexture = false;
    uint32_t textureHandle = 0;  // the handle TargetTexture gives out
};

namespace {

// Key bits of a program variant and the macro each sets: the material's alpha test; the main
// light's shadow (0 none, 1 one tap, 2 filtered); any point light; the fog mode (0-3); a base
// map (without one the texture fetch of a white texel is left out).
constexpr uint32_t kAlphaTestBit = 1u, kShadowShift = 1, kShadowBits = 3u << kShadowShift;
constexpr uint32_t kPointLightsBit = 1u << 3, kFogShift = 4, kFogBits = 3u << kFogShift;
constexpr uint32_t kBaseMapBit = 1u << 6;
// One macro and the key bits that hold its value; `shift` must be the position of the lowest bit
// in `bits`, so that (key & bits) >> shift gives the plain number.
struct VariantSwitch {
    const char* macro;
    uint32_t bits;
    int shift;
};
constexpr VariantSwitch kVariantSwitches[] = {{"HITCH_ALPHA_TEST", kAlphaTestBit, 0},
                                              {"HITCH_SHADOWS", kShadowBits, kShadowShift},
                                              {"HITCH_POINT_LIGHTS", kPointLightsBit, 3},
                                              {"HITCH_FOG", kFogBits, kFogShift},
                                              {"HITCH_BASE_MAP", kBaseMapBit, 6}};

// Writes a #define for every switch, including those at 0, so a source can test the value with
// #if. Key 85 (64 + 16 + 4 + 1) gives alpha test 1, shadows (85 & 6) >> 1 = 2, point lights 0, fog
// (85 & 48) >> 4 = 1 and base map 1.
std::string VariantDefines(uint32_t key) {
    std::string defines;
    for (const VariantSwitch& v : kVariantSwitches)
        defines += "#define " + std::string(v.macro) + " " + std::to_string((key & v.bits) >> v.shift) + "\n";
    return defines;
}

// Needs no vertex buffer: gl_VertexID 0, 1, 2 gives p = (0,0), (2,0), (0,2), so the corners land
// on (-1,-1), (3,-1), (-1,3). The part inside the viewport has vUV running from 0 to 1 on both
// axes.
const char* const kBlitVertex = R"(
out vec2 vUV;
void main() {
    // One triangle covering the viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The excess over 0.8 is squeezed into the remaining 0.2: an input of 1.0 gives 0.8 + 0.2 / (1 +
// 1) = 0.9, and 2.0 gives about 0.97. The curve has slope 1 at the knee, so no edge shows there.
// The tint is applied before the tone map, and alpha is left out of it.
const char* const kBlitFragment = R"(
in vec2 vUV;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uBaseMap;
uniform int uToneMap;
uniform vec4 uTint;
// Authored colours pass unchanged up to the knee; brighter light rolls off towards 1
// instead of clipping, so lamps and sunlit faces keep their hue.
vec3 ToneMap(vec3 x) {
    vec3 over = max(x - vec3(0.8), vec3(0.0));
    return min(x, vec3(0.8)) + over / (vec3(1.0) + over / 0.2);
}
void main() {
    vec4 c = texture(uBaseMap, vUV) * uTint;
    if (uToneMap == 1) c.rgb = ToneMap(c.rgb);
    fragColor = c;
}
)";

// Uses the same uViewProj as the other programs, so the frame constants must hold the light's
// matrix while shadow casters are drawn.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 6) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPosition, 1.0); }
)";

// Depth is written by the fixed pipeline, so the stage has nothing to compute.
const char* const kShadowFragment = R"(
void main() {}
)";

// Points arrive in world space; no model matrix is applied.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 5) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Must match the layout(location = ...) numbers in the shader sources. kModel is a mat4 and so
// takes four slots, 6 to 9; a new attribute cannot use 7, 8 or 9.
enum Attribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kTangent = 2,
    kUV0 = 3,
    kUV1 = 4,
    kColor = 5,
    kModel = 6
};

GLint WrapOf(TextureWrapMode w) {
    return w == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}
// Neither result is a mipmap filter, which matters because textures here have level 0 only and
// would be incomplete with one.
GLint FilterOf(FilterMode f) {
    return f == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
}

// Fetches the compile or link log of a shader or program. GL counts the terminating null in the
// length, so trailing nulls and newlines are trimmed before the text goes into an exception
// message.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

}  // namespace

// Expects the context to be current already. Checks its version, builds the built-in programs and
// shared objects, then sets the GL state that later calls take for granted. Throws
// std::runtime_error when the context is too old or a built-in shader does not build.
GLDevice::GLDevice() {
    const gl::ContextInfo info = gl::CurrentContextInfo();
    gles_ = info.gles;
    const int version = info.version;
    // Versions are major * 10 + minor: ES 3.0 (30) passes, desktop 3.2 (32) is refused and desktop
    // 3.3 (33) passes.
    if (version < 30 || (!gles_ && version < 33))
        throw std::runtime_error("OpenGL ES 3.0 or OpenGL 3.3 is needed, the context offers " +
                                 std::to_string(version / 10) + "." + std::to_string(version % 10));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    version_ = std::string(v ? v : "?") + " on " + (r ? r : "?");
    // ES 3.0 renders to half floats only with an extension; desktop 3.3 always can.
    floatTargets_ = !gles_ || gl::HasExtension("GL_EXT_color_buffer_half_float") ||
                    gl::HasExtension("GL_EXT_color_buffer_float");

    // Programs made through Compile keep variantMask 0, so Draw uses them as they are and never
    // looks for a variant.
    shadowProgram_ = Compile("Hitch/ShadowCaster", kShadowVertex, kShadowFragment);
    blitProgram_ = Compile("Hitch/Blit", kBlitVertex, kBlitFragment);
    lineProgram_ = Compile("Hitch/DebugLines", kLineVertex, kLineFragment);
    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes; Blit binds this empty one.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(kPosition);
    // Each line vertex is seven floats, three for position and four for colour: a stride of 28
    // bytes with the colour at byte 12. DrawLines must fill the buffer in this layout. The vertex
    // array remembers lineVbo_, so refilling that buffer later needs no new pointers.
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 28, nullptr);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(12));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // Handle 0 asks for a new texture. It joins textures_, so the destructor's loop frees it along
    // with the others.
    whiteTexture_ = UploadTexture(0, 1, 1, white, FilterMode::Point, TextureWrapMode::Clamp);
    // A lit depth texel so shadow samplers always have a complete depth texture bound.
    glGenTextures(1, &dummyShadow_);
    glBindTexture(GL_TEXTURE_2D, dummyShadow_);
    // All bits set is depth 1.0, the far plane. With the LEQUAL comparison below, every reference
    // depth from 0 to 1 passes, which reads as unshadowed.
    const GLuint far = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A sampler2DShadow gives defined results only from a depth texture with comparison switched
    // on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    // Left-handed world, GL clip space: front faces wind clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// Frees the GL objects while the context still exists. When abandoned_ is set no GL call is made,
// and the maps just release their own memory.
GLDevice::~GLDevice() {
    if (abandoned_) return;
    for (auto& [id, p] : programs_) DeleteProgram(*p);
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ebo);
    }
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t->fbo);
        if (t->color) glDeleteTextures(1, &t->color);
        // Textures and renderbuffers have separate name spaces, so the flag has to choose the
        // matching delete call.
        if (t->depthIsTexture)
            glDeleteTextures(1, &t->depth);
        else if (t->depth)
            glDeleteRenderbuffers(1, &t->depth);
    }
    for (GLuint t : textures_) glDeleteTextures(1, &t);
    glDeleteTextures(1, &dummyShadow_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &lineVbo_);
}

// An ES version string already begins with "OpenGL ES"; a desktop one begins with the number, so
// the API name is put in front.
std::string GLDevice::Name() const {
    return gles_ ? version_ : "OpenGL " + version_;
}

// Compiles both stages, links them, looks up the uniform locations and ties the samplers to their
// texture units. On failure it deletes the GL objects made so far and throws with the driver's
// log. It leaves no program bound.
std::unique_ptr<GLDevice::Program> GLDevice::Build(const std::string& name, const std::string& vertex,
                                                   const std::string& fragment) {
    // #version has to come first in the text, so the sources and the variant defines must not
    // bring their own. ES has no default precision for floats in fragment shaders or for
    // sampler2DShadow, hence the extra lines there.
    const std::string prefix = gles_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                       "precision highp sampler2DShadow;\n"
                                     : "#version 330 core\n";
    auto stage = [&](GLenum type, const std::string& source) {
        GLuint s = glCreateShader(type);
        const std::string full = prefix + source;
        const char* text = full.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            std::string log = InfoLog(s, false);
            glDeleteShader(s);
            throw std::runtime_error("Shader " + name + ": the " +
                                     (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                     " stage does not compile: " + log);
        }
        return s;
    };
    GLuint vs = stage(GL_VERTEX_SHADER, vertex);
    GLuint fs = 0;
    // The vertex shader already exists at this point and would leak if the fragment stage threw
    // past it.
    try {
        fs = stage(GL_FRAGMENT_SHADER, fragment);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked by this call; GL frees them once the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(program, true);
        glDeleteProgram(program);
        throw std::runtime_error("Shader " + name + " does not link: " + log);
    }
    auto p = std::make_unique<Program>();
    p->id = program;
    auto loc = [program](const char* n) { return glGetUniformLocation(program, n); };
    p->uViewProj = loc("uViewProj");
    p->uCameraPos = loc("uCameraPos");
    p->uBaseColor = loc("uBaseColor");
    p->uBaseMapST = loc("uBaseMapST");
    p->uAlphaCutoff = loc("uAlphaCutoff");
    p->uEmission = loc("uEmission");
    p->uMainLightDir = loc("uMainLightDir");
    p->uMainLightColor = loc("uMainLightColor");
    p->uAmbient = loc("uAmbient");
    p->uShadowStrength = loc("uShadowStrength");
    p->uShadowMatrix = loc("uShadowMatrix");
    p->uShadowTexel = loc("uShadowTexel");
    p->uShadowNormalBias = loc("uShadowNormalBias");
    p->uPointCount = loc("uPointCount");
    p->uPointPosRange = loc("uPointPosRange");
    p->uPointColor = loc("uPointColor");
    p->uFogColor = loc("uFogColor");
    p->uFogParams = loc("uFogParams");
    p->uToneMap = loc("uToneMap");
    p->uTint = loc("uTint");
    // glUniform1i acts on the bound program, so it must be bound before the samplers are set.
    // Units 0 (base map) and 1 (shadow map) are the ones Draw binds its textures to, and they need
    // setting only once per program.
    glUseProgram(program);
    if (GLint s = loc("uBaseMap"); s >= 0) glUniform1i(s, 0);
    if (GLint s = loc("uShadowMap"); s >= 0) glUniform1i(s, 1);
    glUseProgram(0);
    // Variant can call Build in the middle of a frame. Without this reset, Draw could believe its
    // previous program was still bound and skip glUseProgram.
    currentProgram_ = 0;
    return p;
}

// Builds a program without variant switches and stores it under a new handle. If Build throws, the
// number is used up but no entry is stored.
uint32_t GLDevice::Compile(const std::string& name, const std::string& vertex, const std::string& fragment) {
    const uint32_t id = nextId_++;
    programs_[id] = Build(name, vertex, fragment);
    return id;
}

// Finds which switches the shader's text mentions and builds the variant with all of them at 0;
// Variant makes the rest on demand. The search is plain text, so a macro named only in a comment
// also counts, at the price of extra identical variants. Build errors reach the caller.
uint32_t GLDevice::CreateProgram(const Shader& shader) {
    uint32_t mask = 0;
    for (const VariantSwitch& v : kVariantSwitches)
        if (shader.VertexSource().find(v.macro) != std::string::npos ||
            shader.FragmentSource().find(v.macro) != std::string::npos)
            mask |= v.bits;
    // The variant without any switch on builds now, so a broken source fails where it is made.
    const std::string defines = VariantDefines(0);
    auto p = Build(shader.Name(), defines + shader.VertexSource(), defines + shader.FragmentSource());
    p->lighting = shader.Lighting();
    p->name = shader.Name();
    p->variantMask = mask;
    // Without switches there is nothing to rebuild, so the sources are not kept.
    if (mask) {
        p->vertexSource = shader.VertexSource();
        p->fragmentSource = shader.FragmentSource();
    }
    const uint32_t id = nextId_++;
    programs_[id] = std::move(p);
    return id;
}

// Returns the program for `key`, compiling it on first use, or null if that build failed. Callers
// mask the key with variantMask first; otherwise keys differing only in bits the source ignores
// would compile the same code again.
GLDevice::Program* GLDevice::Variant(Program& program, uint32_t key) {
    if (key == program.ownKey) return &program;
    for (auto& [k, variant] : program.variants)
        if (k == key) return variant.get();
    std::unique_ptr<Program> variant;
    try {
        const std::string defines = VariantDefines(key);
        variant = Build(program.name, defines + program.vertexSource, defines + program.fragmentSource);
        variant->lighting = program.lighting;
    } catch (const std::exception& e) {
        Debug::LogError(e.what());  // kept as null: draws needing it are left out, reported once
    }
    // Failures are stored too, so a broken variant is neither recompiled nor logged on each draw.
    // The list may reallocate, but the programs stay in place behind their unique_ptr, so pointers
    // returned earlier remain valid.
    program.variants.emplace_back(key, std::move(variant));
    return program.variants.back().second.get();
}

// Turns the item and the current frame constants into variant bits. An item with no alpha test, a
// hard shadow, two point lights, no fog and a texture gives 2 + 8 + 64 = 74.
uint32_t GLDevice::VariantKey(const DrawItem& item) const {
    const FrameConstants& c = constants_;
    uint32_t key = 0;
    if (item.material && item.material->AlphaCutoff() > 0) key |= kAlphaTestBit;
    // Shadow code is compiled in only when the frame has shadows, a shadow texture exists and the
    // item receives them.
    if (c.shadows && c.shadowTexture && item.receiveShadows) key |= (c.softShadows ? 2u : 1u) << kShadowShift;
    if (c.pointLightCount > 0) key |= kPointLightsBit;
    // The clamp keeps the mode within its two bits. Unclamped, mode 5 would shift to 80 = 64 + 16
    // and switch the base map bit on as well.
    key |= static_cast<uint32_t>(std::clamp(c.fogMode, 0, 3)) << kFogShift;
    if (item.texture) key |= kBaseMapBit;
    return key;
}

// Deletes the GL program and, by recursion, its variants, skipping those that failed to build.
// Removing the map entry is left to the caller.
void GLDevice::DeleteProgram(Program& program) {
    if (abandoned_) return;
    glDeleteProgram(program.id);
    // GL may hand the same name to a later program; a stale value here would make Draw skip
    // binding it.
    if (currentProgram_ == program.id) currentProgram_ = 0;
    for (auto& [key, variant] : program.variants)
        if (variant) DeleteProgram(*variant);
}

void GLDevice::DestroyProgram(uint32_t handle) {
    auto it = programs_.find(handle);
    if (it == programs_.end()) return;
    DeleteProgram(*it->second);
    programs_.erase(it);
}

// Fills the buffers of an existing mesh, or makes a new one when the handle is 0 or unknown. In
// the latter case the returned handle is a new number, so callers must keep the result.
uint32_t GLDevice::UploadMesh(uint32_t handle, const Mesh& mesh) {
    MeshBuffers* m;
    if (handle && meshes_.count(handle)) {
        m = meshes_[handle].get();
    } else {
        handle = nextId_++;
        auto fresh = std::make_unique<MeshBuffers>();
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ebo);
        m = fresh.get();
        meshes_[handle] = std::move(fresh);
    }
    const size_t n = mesh.Vertices().size();
    // Streams laid one after the other in one buffer; missing ones read a constant.
    const bool hasN = mesh.Normals().size() == n, hasT = mesh.Tangents().size() == n;
    const bool hasUV = mesh.UV().size() == n, hasUV2 = mesh.UV2().size() == n,
               hasC = mesh.Colors().size() == n;
    // Each offset is the end of the previous stream, and a missing stream adds nothing. Four
    // vertices with normals and UV only give offN 48, offT 96, offUV 96, offUV2 128, offC 128 and
    // a total of 128 bytes.
    const size_t offN = n * 12, offT = offN + (hasN ? n * 12 : 0), offUV = offT + (hasT ? n * 16 : 0);
    const size_t offUV2 = offUV + (hasUV ? n * 8 : 0), offC = offUV2 + (hasUV2 ? n * 8 : 0);
    const size_t total = offC + (hasC ? n * 16 : 0);
    const GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // Bound first because the attribute pointers and the index buffer binding below are recorded
    // in the bound vertex array.
    glBindVertexArray(m->vao);
    glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
    // A dynamic mesh keeps its storage while the data fits, so vboBytes is its high-water mark. A
    // static mesh gets storage of the exact size on each upload.
    if (total > m->vboBytes || !mesh.IsDynamic()) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, usage);
        m->vboBytes = total;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * 12), mesh.Vertices().data());
    if (hasN)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offN), static_cast<GLsizeiptr>(n * 12),
                        mesh.Normals().data());
    if (hasT)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offT), static_cast<GLsizeiptr>(n * 16),
                        mesh.Tangents().data());
    if (hasUV)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offUV), static_cast<GLsizeiptr>(n * 8),
                        mesh.UV().data());
    if (hasUV2)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offUV2), static_cast<GLsizeiptr>(n * 8),
                        mesh.UV2().data());
    if (hasC)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offC), static_cast<GLsizeiptr>(n * 16),
                        mesh.Colors().data());
    // A pointer call records the buffer bound at that moment, here m->vbo; stride 0 means tightly
    // packed. The offsets depend on the vertex count, so they are set again on every upload.
    auto attrib = [](GLuint index, bool present, GLint size, size_t offset) {
        if (present) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(offset));
        } else {
            // A mesh uploaded earlier with this stream still has it enabled and would read from an
            // outdated offset.
            glDisableVertexAttribArray(index);
        }
    };
    attrib(kPosition, true, 3, 0);
    attrib(kNormal, hasN, 3, offN);
    attrib(kTangent, hasT, 4, offT);
    attrib(kUV0, hasUV, 2, offUV);
    attrib(kUV1, hasUV2, 2, offUV2);
    attrib(kColor, hasC, 4, offC);
    // Sub-meshes one after the other, in a reused buffer (particles and UI upload every frame).
    std::vector<uint32_t>& indices = indexScratch_;
    indices.clear();
    // The order fixes where each sub-mesh starts: after a first one of 6 indices, the second
    // begins at firstIndex 6, which is byte 24. Index values are copied unchanged, since all
    // sub-meshes share the same vertices.
    for (int i = 0; i < mesh.SubMeshCount(); ++i) {
        const auto& sub = mesh.GetTriangles(i);
        indices.insert(indices.end(), sub.begin(), sub.end());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ebo);
    const size_t ib = indices.size() * 4;
    if (ib > m->eboBytes || !mesh.IsDynamic()) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), nullptr, usage);
        m->eboBytes = ib;
    }
    if (ib) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indices.data());
    // Unbound so that a later index buffer binding elsewhere cannot change this mesh's vertex
    // array.
    glBindVertexArray(0);
    return handle;
}

void GLDevice::DestroyMesh(uint32_t handle) {
    auto it = meshes_.find(handle);
    if (it == meshes_.end()) return;
    if (!abandoned_) {
        glDeleteVertexArrays(1, &it->second->vao);
        glDeleteBuffers(1, &it->second->vbo);
        glDeleteBuffers(1, &it->second->ebo);
    }
    meshes_.erase(it);
}

// Replaces the whole image, size included. Handle 0 creates a texture; any other value is used
// directly as a GL name, without a lookup in textures_. The data is tightly packed, width * height
// * 4 bytes.
uint32_t GLDevice::UploadTexture(uint32_t handle, int width, int height, const uint8_t* rgba8,
                                 FilterMode filter, TextureWrapMode wrap) {
    GLuint tex = handle;
    if (!tex) {
        glGenTextures(1, &tex);
        textures_.push_back(tex);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba8);
    SetTextureSampling(tex, filter, wrap);
    return tex;
}

// The counts include the device's own objects, namely the white texture and the three built-in
// programs. A program's variants are not counted separately, and textures belonging to targets
// appear only under targets.
DeviceResourceCounts GLDevice::LiveResources() const {
    DeviceResourceCounts c;
    c.meshes = static_cast<int>(meshes_.size());
    c.textures = static_cast<int>(textures_.size());
    c.programs = static_cast<int>(programs_.size());
    c.targets = static_cast<int>(targets_.size());
    return c;
}

// Only textures made by UploadTexture are listed here, so a handle from TargetTexture is ignored;
// DestroyTarget owns that one.
void GLDevice::DestroyTexture(uint32_t handle) {
    auto it = std::find(textures_.begin(), textures_.end(), handle);
    if (it == textures_.end()) return;
    textures_.erase(it);
    if (!abandoned_) {
        GLuint t = handle;
        glDeleteTextures(1, &t);
    }
}

// Leaves the texture bound to unit 0, which CreateTarget and UploadTexture already use for their
// own work.
void GLDevice::SetTextureSampling(uint32_t texture, FilterMode filter, TextureWrapMode wrap) {
    if (!texture) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterOf(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, FilterOf(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(wrap));
}

// Builds a framebuffer with an optional colour texture and either a depth texture or a depth
// renderbuffer; depthTexture wins when depthBits is set too. It ends with the default framebuffer
// bound, so the caller must select its target again with SetTarget. Throws when the driver rejects
// the combination.
uint32_t GLDevice::CreateTarget(const TargetDesc& desc) {
    auto t = std::make_unique<Target>();
    glGenFramebuffers(1, &t->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    // Kept as a lambda because the fallback below may have to make the colour texture a second
    // time in another format.
    auto makeColor = [&](TargetColorFormat format) {
        glGenTextures(1, &t->color);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t->color);
        if (format == TargetColorFormat::RGBA16F)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, desc.width, desc.height, 0, GL_RGBA, GL_HALF_FLOAT,
                         nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
        SetTextureSampling(t->color, FilterMode::Bilinear, TextureWrapMode::Clamp);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color, 0);
    };
    if (desc.color != TargetColorFormat::None) makeColor(desc.color);
    if (desc.depthTexture) {
        t->depthIsTexture = true;
        glGenTextures(1, &t->depth);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t->depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, desc.width, desc.height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // With comparison on, linear filtering lets the hardware blend the results of neighbouring
        // depth tests, which softens shadow edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t->depth, 0);
    } else if (desc.depthBits > 0) {
        glGenRenderbuffers(1, &t->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              desc.depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, desc.width,
                              desc.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
    }
    // Without a colour attachment, desktop GL can report the framebuffer incomplete unless drawing
    // and reading colour are both turned off. The setting is stored in this framebuffer and does
    // not affect others.
    if (desc.color == TargetColorFormat::None) {
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE && desc.color == TargetColorFormat::RGBA16F) {
        // Some drivers list the extension but refuse the format: fall back to 8 bits.
        glDeleteTextures(1, &t->color);
        makeColor(TargetColorFormat::RGBA8);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        floatTargets_ = false;
        Debug::LogWarning("Float render targets are not supported here; HDR is off");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("Cannot create a " + std::to_string(desc.width) + " x " +
                                 std::to_string(desc.height) + " render target (framebuffer status " +
                                 std::to_string(status) + ")");
    // A target with colour exposes its colour texture even if its depth is a texture too.
    t->textureHandle = t->color ? t->color : t->depth;
    const uint32_t id = nextId_++;
    targets_[id] = std::move(t);
    return id;
}

void GLDevice::DestroyTarget(uint32_t handle) {
    auto it = targets_.find(handle);
    if (it == targets_.end()) return;
    if (!abandoned_) {
        Target& t = *it->second;
        glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depthIsTexture)
            glDeleteTextures(1, &t.depth);
        else if (t.depth)
            glDeleteRenderbuffers(1, &t.depth);
    }
    targets_.erase(it);
}

// Returns 0 for an unknown target, which Blit and Draw replace with the white texture.
uint32_t GLDevice::TargetTexture(uint32_t target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second->textureHandle;
}

// A handle that names no target selects the default framebuffer. The viewport does not follow and
// has to be set separately.
void GLDevice::SetTarget(uint32_t target) {
    auto it = targets_.find(target);
    glBindFramebuffer(GL_FRAMEBUFFER, it == targets_.end() ? 0 : it->second->fbo);
}

void GLDevice::SetViewport(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
}

// An empty rectangle turns clipping off; it does not clip everything away.
void GLDevice::SetScissor(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
}

void GLDevice::Clear(bool color, Color c, bool depth) {
    GLbitfield bits = 0;
    if (color) {
        // glClear obeys the write masks, and ApplyState, Blit or DrawLines may have left depth
        // writes off, so the masks are opened first. An enabled scissor still limits the cleared
        // area.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

// Makes no GL call; raising the version causes each program to upload the values the next time it
// draws. It can therefore be called between passes, for example once with the light's matrix and
// once with the camera's.
void GLDevice::SetFrameConstants(const FrameConstants& constants) {
    constants_ = constants;
    ++constantsVersion_;
}

// `p` must be the bound program, since glUniform calls act on whichever is bound. Returns at once
// if this program already has the current version.
void GLDevice::UploadConstants(Program& p) {
    if (p.constantsVersion == constantsVersion_) return;
    p.constantsVersion = constantsVersion_;
    const FrameConstants& c = constants_;
    if (p.uViewProj >= 0) glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, c.viewProjection.m);
    if (p.uCameraPos >= 0)
        glUniform3f(p.uCameraPos, c.cameraPosition.x, c.cameraPosition.y, c.cameraPosition.z);
    if (p.uMainLightDir >= 0)
        glUniform3f(p.uMainLightDir, c.mainLightDirection.x, c.mainLightDirection.y, c.mainLightDirection.z);
    if (p.uMainLightColor >= 0)
        glUniform3f(p.uMainLightColor, c.mainLightColor.r, c.mainLightColor.g, c.mainLightColor.b);
    if (p.uAmbient >= 0) glUniform3f(p.uAmbient, c.ambient.r, c.ambient.g, c.ambient.b);
    if (p.uShadowStrength >= 0) glUniform1f(p.uShadowStrength, c.shadowStrength);
    if (p.uShadowMatrix >= 0) glUniformMatrix4fv(p.uShadowMatrix, 1, GL_FALSE, c.shadowMatrix.m);
    if (p.uShadowTexel >= 0) glUniform1f(p.uShadowTexel, c.shadowTexelSize);
    if (p.uShadowNormalBias >= 0) glUniform1f(p.uShadowNormalBias, c.shadowNormalBias);
    if (p.uPointCount >= 0) glUniform1i(p.uPointCount, c.pointLightCount);
    // With no lights the arrays are left alone; uPointCount is 0 then.
    if (p.uPointPosRange >= 0 && c.pointLightCount > 0)
        glUniform4fv(p.uPointPosRange, c.pointLightCount, &c.pointLightPosRange[0].x);
    if (p.uPointColor >= 0 && c.pointLightCount > 0) {
        // The colours carry an alpha that the vec3 array has no room for, so they are repacked:
        // light 1 starts at rgb[3]. pointLightCount must not exceed kMaxPointLights.
        float rgb[kMaxPointLights * 3];
        for (int i = 0; i < c.pointLightCount; ++i) {
            rgb[i * 3] = c.pointLightColor[i].r;
            rgb[i * 3 + 1] = c.pointLightColor[i].g;
            rgb[i * 3 + 2] = c.pointLightColor[i].b;
        }
        glUniform3fv(p.uPointColor, c.pointLightCount, rgb);
    }
    if (p.uFogColor >= 0) glUniform3f(p.uFogColor, c.fogColor.r, c.fogColor.g, c.fogColor.b);
    if (p.uFogParams >= 0)
        glUniform4f(p.uFogParams, c.fogParams.x, c.fogParams.y, c.fogParams.z, c.fogParams.w);
}

// Replaces all instance matrices; the firstInstance of later draws counts into this array. Call it
// before the draws that use the matrices.
void GLDevice::UploadInstances(const Matrix4x4* matrices, uint32_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = static_cast<size_t>(count) * sizeof(Matrix4x4);
    if (bytes > instanceCapacity_) {
        // Twice the need is reserved so that a slowly growing scene does not enlarge the buffer
        // every frame: 10 matrices of 64 bytes (640) reserve 1280, enough for 20.
        instanceCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for draws still reading it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices);
}

// Points the model matrix attributes at the given first instance. ES 3.0 has no base-instance draw
// call, so the offset goes into the pointers instead: with 64-byte matrices, instance 3 and column
// 2 start at 3 * 64 + 2 * 16 = 224. The mesh's vertex array must be bound, as it records these
// settings.
void GLDevice::BindInstances(uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kModel + i);
        glVertexAttribPointer(
            kModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
            reinterpret_cast<void*>(static_cast<size_t>(firstInstance) * sizeof(Matrix4x4) + i * 16));
        // Advances once per instance rather than once per vertex, so all vertices of a copy share
        // one matrix.
        glVertexAttribDivisor(kModel + i, 1);
    }
}

// Sets blending, depth and culling in full on each call, so a draw does not depend on what Blit,
// DrawLines or the previous item left behind. `m` may be null only for shadow casters, which never
// read it.
void GLDevice::ApplyState(const Material* m, bool shadowCaster) {
    if (shadowCaster) {
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        // Both sides of a surface write depth, so open or single-sided meshes cast shadows from
        // either direction.
        glDisable(GL_CULL_FACE);
        return;
    }
    switch (m->Blend()) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target collects coverage: 0.5 drawn over 0.5
            // gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light to the colour but keeps the target's alpha unchanged.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The source colour is already multiplied by its alpha, so it is added at full weight.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
    if (m->DepthTest())
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(m->DepthWrite() ? GL_TRUE : GL_FALSE);
    if (m->Cull() == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(m->Cull() == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

// Draws one index range of a mesh, instanced. Unknown meshes or programs, empty ranges and
// variants that failed to compile are skipped without an error. Shadow casters use the built-in
// shadow program, whatever item.program says.
void GLDevice::Draw(const DrawItem& item) {
    auto mit = meshes_.find(item.mesh);
    if (mit == meshes_.end() || item.indexCount == 0 || item.instanceCount == 0) return;
    auto pit = programs_.find(item.shadowCaster ? shadowProgram_ : item.program);
    if (pit == programs_.end()) return;
    Program* chosen = pit->second.get();
    // Masking drops the bits this source does not test. For key 74 and a source that tests only
    // shadows and the base map (mask 6 + 64 = 70), 74 & 70 = 66, so point lights do not lead to
    // another variant.
    if (!item.shadowCaster && chosen->variantMask)
        chosen = Variant(*chosen, VariantKey(item) & chosen->variantMask);
    if (!chosen) return;
    Program& p = *chosen;
    if (currentProgram_ != p.id) {
        glUseProgram(p.id);
        currentProgram_ = p.id;
    }
    // Has to follow the bind above, since it writes to the bound program.
    UploadConstants(p);
    ApplyState(item.material, item.shadowCaster);
    if (!item.shadowCaster && item.material) {
        const Material& m = *item.material;
        const Color c = m.GetColor();
        if (p.uBaseColor >= 0) glUniform4f(p.uBaseColor, c.r, c.g, c.b, c.a);
        if (p.uBaseMapST >= 0) {
            const Vector2 s = m.MainTextureScale(), o = m.MainTextureOffset();
            // Scale goes in xy and offset in zw.
            glUniform4f(p.uBaseMapST, s.x, s.y, o.x, o.y);
        }
        if (p.uAlphaCutoff >= 0) glUniform1f(p.uAlphaCutoff, m.AlphaCutoff());
        if (p.uEmission >= 0) {
            const Color e = m.Emission();
            glUniform4f(p.uEmission, e.r, e.g, e.b, e.a);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, item.texture ? item.texture : whiteTexture_);
        // Having uShadowMatrix marks a program that samples shadows. Its shadow sampler needs a
        // comparison depth texture on unit 1 even while shadows are off, hence the dummy.
        if (p.uShadowMatrix >= 0) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, constants_.shadows && constants_.shadowTexture
                                             ? constants_.shadowTexture
                                             : dummyShadow_);
            glActiveTexture(GL_TEXTURE0);
        }
    }
    glBindVertexArray(mit->second->vao);
    BindInstances(item.firstInstance);
    // Streams a mesh lacks read these constants.
    glVertexAttrib3f(kNormal, 0, 1, 0);
    // GL's own default for a missing attribute is black (0, 0, 0, 1), so white has to be set
    // explicitly.
    glVertexAttrib4f(kColor, 1, 1, 1, 1);
    glVertexAttrib2f(kUV0, 0, 0);
    glDrawElementsInstanced(item.topology == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES,
                            static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(item.firstIndex) * 4),
                            static_cast<GLsizei>(item.instanceCount));
    glBindVertexArray(0);
}

// Covers the viewport of the current target with a texture, multiplied by the material's colour if
// there is one. Any blend mode other than Opaque is treated as plain alpha blending. Depth writes
// and culling stay off afterwards; ApplyState sets them again on the next Draw.
void GLDevice::Blit(uint32_t sourceTexture, bool toneMap, const Material* material) {
    Program& p = *programs_[blitProgram_];
    glUseProgram(p.id);
    currentProgram_ = p.id;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (material && material->Blend() != BlendMode::Opaque) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    const Color tint = material ? material->GetColor() : Color::white();
    glUniform1i(p.uToneMap, toneMap ? 1 : 0);
    glUniform4f(p.uTint, tint.r, tint.g, tint.b, tint.a);
    glActiveTexture(GL_TEXTURE0);
    // With no source the white texture is used, so the result is a plain fill in the tint colour.
    glBindTexture(GL_TEXTURE_2D, sourceTexture ? sourceTexture : whiteTexture_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// Reads from the framebuffer that is currently bound, so call SetTarget first. `out` must hold
// width * height * 4 bytes; GL delivers the bottom row first, and the call waits until pending
// drawing has finished.
void GLDevice::ReadPixels(int x, int y, int width, int height, uint8_t* out) {
    if (width <= 0 || height <= 0) return;
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

// Draws each pair of points as a separate segment in world space, using the view-projection of the
// current frame constants. Points beyond the end of `colors` are white.
void GLDevice::DrawLines(const std::vector<Vector3>& points, const std::vector<Color>& colors,
                         bool depthTest) {
    if (points.size() < 2) return;
    lineScratch_.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        const Color c = i < colors.size() ? colors[i] : Color::white();
        // Seven floats per point, in the 28-byte layout the constructor gave lineVao_.
        lineScratch_.insert(lineScratch_.end(), {points[i].x, points[i].y, points[i].z, c.r, c.g, c.b, c.a});
    }
    Program& p = *programs_[lineProgram_];
    glUseProgram(p.id);
    currentProgram_ = p.id;
    UploadConstants(p);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // Lines may be hidden by the scene but do not write depth, so they never hide what is drawn
    // after them.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineScratch_.size() * 4), lineScratch_.data(),
                 GL_STREAM_DRAW);
    // An unpaired last point is dropped: 5 points draw 4 vertices, which is two segments.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(points.size() - points.size() % 2));
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace hitch::platform
