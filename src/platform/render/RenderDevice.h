#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace hitch::platform {

enum class TargetColorFormat { None, RGBA8, RGBA16F };

struct TargetDesc {
    int width = 0, height = 0;
    TargetColorFormat color = TargetColorFormat::RGBA8;
    int depthBits = 24;         ///< 0, 16 or 24
    bool depthTexture = false;  ///< depth readable as a comparison texture (shadow maps)
};

constexpr int kMaxPointLights = 8;

/// What every draw of one camera pass shares: matrices, the main light and its shadow map,
/// point lights, ambient light and fog.
struct FrameConstants {
    Matrix4x4 viewProjection;
    Vector3 cameraPosition;
    Vector3 mainLightDirection{0, -1, 0};   ///< direction the light travels
    Color mainLightColor = Color::black();  ///< colour × intensity
    Color ambient = Color::black();
    bool shadows = false;
    bool softShadows = false;
    float shadowStrength = 1;
    Matrix4x4 shadowMatrix;  ///< world to shadow-map uv and depth (0..1)
    uint32_t shadowTexture = 0;
    float shadowTexelSize = 0;   ///< 1 / resolution
    float shadowNormalBias = 0;  ///< metres
    int pointLightCount = 0;
    Vector4 pointLightPosRange[kMaxPointLights];  ///< xyz position, w range (metres)
    Color pointLightColor[kMaxPointLights];
    int fogMode = 0;  ///< 0 off, 1 linear, 2 exp, 3 exp²
    Color fogColor;
    Vector4 fogParams;  ///< start, end, density
};

/// One draw: a sub-mesh with a material's state, instanced over consecutive model matrices
/// of the pass's instance buffer.
struct DrawItem {
    uint32_t program = 0;
    ShaderLighting lighting = ShaderLighting::Lit;
    uint32_t mesh = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    MeshTopology topology = MeshTopology::Triangles;
    uint32_t firstInstance = 0, instanceCount = 1;
    const Material* material = nullptr;  ///< colour, texture, blend and depth state
    uint32_t texture = 0;                ///< the material's base map (0: white)
    bool receiveShadows = true;
    bool shadowCaster = false;  ///< depth-only draw into a shadow map
};

/// Device objects alive now, by kind, the device's own included. On GL a mesh is a vertex
/// array with a vertex and an index buffer, and a target a framebuffer with its attachments.
struct DeviceResourceCounts {
    int meshes = 0;
    int textures = 0;  ///< uploaded textures; a target's attachments count with the target
    int programs = 0;
    int targets = 0;
    bool operator==(const DeviceResourceCounts&) const = default;
};

/// The backend: resources and the few commands the pipeline needs. GL implements it for
/// real; the null device keeps handles only; the recording device also logs every command.
class RenderDevice {
public:
    RenderDevice();
    virtual ~RenderDevice();
    static RenderDevice* Current();

    virtual std::string Name() const = 0;
    /// True when commands produce pixels.
    virtual bool ProducesPixels() const = 0;
    virtual bool SupportsHDRTargets() const = 0;
    /// Changes whenever a device is made, so resources of an older device upload again.
    uint32_t Generation() const { return generation_; }

    virtual uint32_t UploadMesh(uint32_t handle, const Mesh& mesh) = 0;
    virtual void DestroyMesh(uint32_t handle) = 0;
    virtual uint32_t UploadTexture(uint32_t handle, int width, int height, const uint8_t* rgba8,
                                   FilterMode filter, TextureWrapMode wrap) = 0;
    virtual void DestroyTexture(uint32_t handle) = 0;
    /// Throws std::runtime_error naming the shader on a compile or link error.
    virtual uint32_t CreateProgram(const Shader& shader) = 0;
    virtual void DestroyProgram(uint32_t handle) = 0;
    virtual uint32_t CreateTarget(const TargetDesc& desc) = 0;
    virtual void DestroyTarget(uint32_t handle) = 0;
    /// Colour (or, for depth-only targets, depth) texture of a target.
    virtual uint32_t TargetTexture(uint32_t target) const = 0;
    virtual void SetTextureSampling(uint32_t texture, FilterMode filter, TextureWrapMode wrap) = 0;
    /// What has been made and not yet destroyed (leak checks).
    virtual DeviceResourceCounts LiveResources() const = 0;

    /// 0 is the screen (the window's framebuffer).
    virtual void SetTarget(uint32_t target) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    /// A zero-sized rect turns scissoring off.
    virtual void SetScissor(int x, int y, int width, int height) = 0;
    virtual void Clear(bool color, Color c, bool depth) = 0;
    virtual void SetFrameConstants(const FrameConstants& constants) = 0;
    /// Model matrices that draws index by firstInstance until the next upload.
    virtual void UploadInstances(const Matrix4x4* matrices, uint32_t count) = 0;
    virtual void Draw(const DrawItem& item) = 0;
    /// Draws a texture over the viewport; toneMap applies the HDR curve; material (may be
    /// null) tints.
    virtual void Blit(uint32_t sourceTexture, bool toneMap, const Material* material) = 0;
    /// RGBA8 pixels of the current target, bottom row first.
    virtual void ReadPixels(int x, int y, int width, int height, uint8_t* out) = 0;
    /// Lines in world space with a colour each (debug drawing).
    virtual void DrawLines(const std::vector<Vector3>& points, const std::vector<Color>& colors,
                           bool depthTest) = 0;
    /// Called once a frame after the cameras have drawn.
    virtual void EndFrame() {}

private:
    uint32_t generation_;
};

}  // namespace hitch::platform
