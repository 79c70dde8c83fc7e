#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace hitch::platform {

/// OpenGL ES 3.0 / OpenGL 3.3 core device over the context current on this thread (the
/// window's or an EGL off-screen one). Keeps to ES 3.0: instanced draws, 32-bit indices,
/// depth-texture shadow maps with hardware comparison; float targets only where the driver
/// reports they are renderable.
class GLDevice final : public RenderDevice {
public:
    GLDevice();
    ~GLDevice() override;

    std::string Name() const override;
    bool ProducesPixels() const override { return true; }
    bool SupportsHDRTargets() const override { return floatTargets_; }
    bool IsGLES() const { return gles_; }

    uint32_t UploadMesh(uint32_t handle, const Mesh& mesh) override;
    void DestroyMesh(uint32_t handle) override;
    uint32_t UploadTexture(uint32_t handle, int width, int height, const uint8_t* rgba8, FilterMode filter,
                           TextureWrapMode wrap) override;
    void DestroyTexture(uint32_t handle) override;
    uint32_t CreateProgram(const Shader& shader) override;
    void DestroyProgram(uint32_t handle) override;
    uint32_t CreateTarget(const TargetDesc& desc) override;
    void DestroyTarget(uint32_t handle) override;
    uint32_t TargetTexture(uint32_t target) const override;
    void SetTextureSampling(uint32_t texture, FilterMode filter, TextureWrapMode wrap) override;
    DeviceResourceCounts LiveResources() const override;

    void SetTarget(uint32_t target) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetScissor(int x, int y, int width, int height) override;
    void Clear(bool color, Color c, bool depth) override;
    void SetFrameConstants(const FrameConstants& constants) override;
    void UploadInstances(const Matrix4x4* matrices, uint32_t count) override;
    void Draw(const DrawItem& item) override;
    void Blit(uint32_t sourceTexture, bool toneMap, const Material* material) override;
    void ReadPixels(int x, int y, int width, int height, uint8_t* out) override;
    void DrawLines(const std::vector<Vector3>& points, const std::vector<Color>& colors,
                   bool depthTest) override;

    /// Forgets every GL object without deleting (the context is already gone).
    void Abandon() { abandoned_ = true; }

    struct Program;
    struct MeshBuffers;
    struct Target;

private:
    std::unique_ptr<Program> Build(const std::string& name, const std::string& vertex,
                                   const std::string& fragment);
    uint32_t Compile(const std::string& name, const std::string& vertex, const std::string& fragment);
    /// The program's variant for a key, compiled on first use; null if it does not compile.
    Program* Variant(Program& program, uint32_t key);
    uint32_t VariantKey(const DrawItem& item) const;
    void DeleteProgram(Program& program);
    void ApplyState(const Material* material, bool shadowCaster);
    void UploadConstants(Program& program);
    void BindInstances(uint32_t firstInstance);

    bool gles_ = true;
    bool floatTargets_ = false;
    bool abandoned_ = false;
    std::string version_;
    std::unordered_map<uint32_t, std::unique_ptr<Program>> programs_;
    std::unordered_map<uint32_t, std::unique_ptr<MeshBuffers>> meshes_;
    std::unordered_map<uint32_t, std::unique_ptr<Target>> targets_;
    std::vector<uint32_t> textures_;
    uint32_t nextId_ = 1;
    uint32_t shadowProgram_ = 0, blitProgram_ = 0, lineProgram_ = 0;
    uint32_t emptyVao_ = 0, instanceVbo_ = 0, lineVao_ = 0, lineVbo_ = 0;
    size_t instanceCapacity_ = 0;
    uint32_t whiteTexture_ = 0, dummyShadow_ = 0;
    FrameConstants constants_;
    uint64_t constantsVersion_ = 1;
    uint32_t currentProgram_ = 0;  ///< GL name of the program in use
    std::vector<float> lineScratch_;
    std::vector<uint32_t> indexScratch_;
};

}  // namespace hitch::platform
