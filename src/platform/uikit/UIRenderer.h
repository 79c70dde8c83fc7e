#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/uikit/VertexHelper.h"

namespace hitch::platform {

class Canvas;
class Material;
class Mesh;
class ParticleSystem;
class RenderDevice;
class RenderSystem;
class Texture;

/// Draws the canvases over the cameras' picture, as an overlay pass of the render system:
/// root canvases in drawing order (ascending sorting order, farther planes first), each
/// graphic's mesh in hierarchy order, batched while texture and material stay the same.
/// Camera canvases are drawn through their camera's view in its viewport; canvases without
/// a camera in pixel space over the whole target.
class UIRenderer {
public:
    explicit UIRenderer(RenderSystem& renderSystem);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;
    static UIRenderer* Current();

    /// Draw calls of the last frame.
    int DrawCalls() const { return drawCalls_; }
    /// Draws every canvas into `target` (the pass the render system runs).
    void Render(RenderDevice& device, uint32_t target, int width, int height);

private:
    struct Batch;
    void DrawCanvas(RenderDevice& device, Canvas& canvas, int width, int height);
    void Flush(RenderDevice& device);
    /// The particle effects inside `canvas`, over its graphics.
    void DrawEffects(RenderDevice& device, Canvas& canvas);
    Mesh& NextMesh();

    RenderSystem& renderSystem_;
    int pass_ = 0;
    VertexHelper vh_;
    std::vector<Canvas*> canvases_;
    std::vector<std::shared_ptr<Mesh>> meshes_;
    size_t meshesUsed_ = 0;
    // The batch being built.
    std::vector<Vector3> positions_, shapes_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<uint32_t> indices_;
    std::shared_ptr<Texture> batchTexture_;
    const Material* batchMaterial_ = nullptr;
    int drawCalls_ = 0;
    std::vector<ParticleSystem*> effects_;  ///< of the canvas being drawn; kept to reuse its storage
};

}  // namespace hitch::platform
