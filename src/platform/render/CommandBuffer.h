#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace hitch::platform {

class Material;
class Mesh;
class RenderTexture;
class Texture;

/// A colour target named in commands: a render texture, or the colour target of the camera
/// being rendered (`CameraTarget`).
struct RenderTargetIdentifier {
    RenderTexture* texture = nullptr;
    bool cameraTarget = false;
    static RenderTargetIdentifier CameraTarget() { return {nullptr, true}; }
    RenderTargetIdentifier() = default;
    RenderTargetIdentifier(RenderTexture* t) : texture(t) {}
    RenderTargetIdentifier(RenderTexture* t, bool camera) : texture(t), cameraTarget(camera) {}
};

/// Recorded commands, executed later by the render context: blit a texture, clear, set
/// the target, draw a mesh.
class CommandBuffer {
public:
    explicit CommandBuffer(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// Copies `source` over the whole of `dest` (stretching), optionally through a material.
    void Blit(Texture* source, RenderTargetIdentifier dest, Material* material = nullptr);
    void SetRenderTarget(RenderTargetIdentifier target);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color color);
    void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMesh = 0);
    void Clear() { commands_.clear(); }
    bool Empty() const { return commands_.empty(); }

    enum class Kind { Blit, SetTarget, ClearTarget, DrawMesh };
    struct Command {
        Kind kind = Kind::Blit;
        Texture* source = nullptr;
        RenderTargetIdentifier target;
        Material* material = nullptr;
        Mesh* mesh = nullptr;
        Matrix4x4 matrix;
        int subMesh = 0;
        bool clearDepth = false, clearColor = false;
        Color color;
    };
    const std::vector<Command>& Commands() const { return commands_; }

private:
    std::string name_;
    std::vector<Command> commands_;
};

/// Reuses command buffers so passes allocate nothing per frame.
class CommandBufferPool {
public:
    static CommandBuffer* Get(const std::string& name);
    static void Release(CommandBuffer* buffer);
};

}  // namespace hitch::platform
