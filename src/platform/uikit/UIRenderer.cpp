/*
 * Draws canvases as batches of triangles in an overlay pass that is registered from construction
 * to destruction. Render lays out and sorts the canvases, and DrawCanvas turns graphics into
 * world-space vertices that pile up in shared vectors. Flush copies the pile into a pooled mesh,
 * draws it and empties the vectors. Pending vertices belong to the current texture, material and
 * scissor, so a flush has to come before one of these changes, and before the particle effects
 * that go on top.
 */
#include "platform/uikit/UIRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RectMask2D.h"
#include "platform/uikit/UIShaders.h"

namespace hitch::platform {

namespace {
UIRenderer* current = nullptr;
}

// The pass captures this, so the renderer has to stay at one address until the destructor removes
// the pass. The newest renderer becomes the one Current() returns.
UIRenderer::UIRenderer(RenderSystem& renderSystem) : renderSystem_(renderSystem) {
    UIShaders::Register();
    pass_ = renderSystem_.AddOverlayPass(
        [this](RenderDevice& device, uint32_t target, int w, int h) { Render(device, target, w, h); });
    current = this;
}

UIRenderer::~UIRenderer() {
    renderSystem_.RemoveOverlayPass(pass_);
    renderSystem_.AbandonDeviceIfWindowClosed();  // the batch meshes go next
    // A renderer built later may have taken the slot, which then must stay set.
    if (current == this) current = nullptr;
}

UIRenderer* UIRenderer::Current() {
    return current;
}

// Hands out pooled meshes in order, so a batch never overwrites one drawn earlier in the same
// frame. The pool grows to the largest number of flushes a frame has needed and is reused from the
// start when Render resets meshesUsed_.
Mesh& UIRenderer::NextMesh() {
    if (meshesUsed_ == meshes_.size()) {
        auto m = std::make_shared<Mesh>("UI batch");
        m->MarkDynamic();
        meshes_.push_back(std::move(m));
    }
    return *meshes_[meshesUsed_++];
}

void UIRenderer::Render(RenderDevice& device, uint32_t target, int width, int height) {
    drawCalls_ = 0;
    meshesUsed_ = 0;
    if (!device.ProducesPixels()) return;  // nothing to see: skip the mesh work
    device.SetTarget(target);
    Canvas::UpdateAllLayouts();
    Canvas::SortedForDrawing(canvases_);
    for (Canvas* canvas : canvases_) DrawCanvas(device, *canvas, width, height);
}

void UIRenderer::DrawCanvas(RenderDevice& device, Canvas& canvas, int width, int height) {
    FrameConstants constants;
    if (Camera* cam = canvas.EventCamera()) {
        // The camera's rect is a fraction of the target: x 0.5 and width 0.5 on a target 1280
        // pixels wide give a viewport that starts at 640 and is 640 wide.
        const Rect r = cam->GetRect();
        device.SetViewport(
            static_cast<int>(std::lround(r.x * width)), static_cast<int>(std::lround(r.y * height)),
            static_cast<int>(std::lround(r.width * width)), static_cast<int>(std::lround(r.height * height)));
        constants.viewProjection = cam->ViewProjectionMatrix();
        constants.cameraPosition = cam->GetTransform()->Position();
    } else {
        // Pixel space of the screen, drawn into a target of any size.
        const float sw = static_cast<float>(Application::ScreenWidth());
        const float sh = static_cast<float>(Application::ScreenHeight());
        device.SetViewport(0, 0, width, height);
        constants.viewProjection = Matrix4x4::Ortho(0, sw, 0, sh, -100000, 100000);
    }
    device.SetScissor(0, 0, 0, 0);
    device.SetFrameConstants(constants);
    const Matrix4x4 identity;
    device.UploadInstances(&identity, 1);

    const std::shared_ptr<Material>& defaultMaterial = UIShaders::DefaultMaterial();
    // Masks are in screen pixels; the target may be drawn at another size.
    const float toTargetX =
        static_cast<float>(width) / static_cast<float>(std::max(1, Application::ScreenWidth()));
    const float toTargetY =
        static_cast<float>(height) / static_cast<float>(std::max(1, Application::ScreenHeight()));
    bool scissorOn = false;
    int scissor[4] = {0, 0, 0, 0};
    for (Graphic* g : canvas.CollectGraphics()) {
        Rect clip;
        const bool clipped = RectMask2D::ClipRect(g->GetTransform(), canvas.EventCamera(), clip);
        int box[4] = {0, 0, 0, 0};
        if (clipped) {
            // Rounds outwards so partly covered edge pixels stay visible: at half scale a clip
            // from 101 to 203 becomes 50.5 to 101.5, hence 50 to 102, a box 52 wide.
            const int x0 = static_cast<int>(std::floor(clip.xMin() * toTargetX));
            const int y0 = static_cast<int>(std::floor(clip.yMin() * toTargetY));
            const int x1 = static_cast<int>(std::ceil(clip.xMax() * toTargetX));
            const int y1 = static_cast<int>(std::ceil(clip.yMax() * toTargetY));
            if (x1 <= x0 || y1 <= y0) continue;  // wholly masked
            box[0] = x0, box[1] = y0, box[2] = x1 - x0, box[3] = y1 - y0;
        }
        // Pending vertices must be drawn under the old box, hence the flush before SetScissor. An
        // unclipped graphic has a zero box, which switches the scissor off.
        if (clipped != scissorOn || (clipped && !std::equal(box, box + 4, scissor))) {
            Flush(device);
            scissorOn = clipped;
            std::copy(box, box + 4, scissor);
            device.SetScissor(box[0], box[1], box[2], box[3]);
        }
        g->PopulateMesh(vh_);
        // An empty graphic leaves the batch's texture and material alone, so its neighbours can
        // still share a draw.
        if (vh_.CurrentIndexCount() == 0) continue;
        const std::shared_ptr<Texture> texture = g->MainTexture();
        const Material* material = g->GetMaterial() ? g->GetMaterial().get() : defaultMaterial.get();
        // Only neighbours merge, which keeps hierarchy order: textures A, A, B, A take three
        // draws.
        if (!indices_.empty() && (texture != batchTexture_ || material != batchMaterial_)) Flush(device);
        batchTexture_ = texture;
        batchMaterial_ = material;
        Color tint = Color::white();
        // Only a button on the graphic's own object that targets this graphic tints it; white
        // leaves the vertex colours as they are.
        if (auto* button = g->GetComponent<Button>(); button && button->TargetGraphic() == g)
            tint = button->CurrentTint();
        const Matrix4x4& m = g->GetTransform()->LocalToWorldMatrix();
        // Indices are local to each graphic: with 4 vertices pending, a quad's 0, 1, 2 become 4,
        // 5, 6.
        const auto base = static_cast<uint32_t>(positions_.size());
        for (const UIVertex& v : vh_.Vertices()) {
            positions_.push_back(m.MultiplyPoint3x4(v.position));
            uvs_.push_back(v.uv0);
            colors_.push_back(v.color * tint);
            // The shape travels in the normal slot, which holds three values: kind, parameter and,
            // from w, the aspect.
            shapes_.push_back({v.shape.x, v.shape.y, v.shape.w});
        }
        for (uint32_t i : vh_.Indices()) indices_.push_back(base + i);
    }
    // The last batch goes out under its own scissor; the effects are then drawn unclipped.
    Flush(device);
    if (scissorOn) device.SetScissor(0, 0, 0, 0);
    DrawEffects(device, canvas);
}

void UIRenderer::DrawEffects(RenderDevice& device, Canvas& canvas) {
    // Bursts inside a form (a heart breaking) show above the form's graphics.
    Camera* camera = canvas.EventCamera();
    effects_.clear();
    canvas.GetGameObject()->GetComponentsInChildren<ParticleSystem>(effects_, false);
    for (ParticleSystem* effect : effects_) {
        effect->SetDrawnByCanvas(true);
        if (!camera || !effect->IsActiveAndEnabled()) continue;
        Mesh* mesh = effect->BuildBillboards(*camera);
        const Material* material = effect->DrawMaterial();
        if (!mesh || !material || !material->GetShader()) continue;
        DrawItem item;
        item.program = material->GetShader()->DeviceProgram();
        item.lighting = ShaderLighting::Particle;
        item.mesh = mesh->DeviceMesh();
        mesh->SubMeshRange(0, item.firstIndex, item.indexCount);
        item.material = material;
        item.texture = material->MainTexture() ? material->MainTexture()->DeviceTexture() : 0;
        item.receiveShadows = false;
        device.Draw(item);
        ++drawCalls_;
    }
}

void UIRenderer::Flush(RenderDevice& device) {
    if (indices_.empty()) return;
    Mesh& mesh = NextMesh();
    mesh.EditVertices().assign(positions_.begin(), positions_.end());
    mesh.EditNormals().assign(shapes_.begin(), shapes_.end());
    mesh.EditUV().assign(uvs_.begin(), uvs_.end());
    mesh.EditColors().assign(colors_.begin(), colors_.end());
    mesh.EditIndices(0).assign(indices_.begin(), indices_.end());
    mesh.MarkChanged();
    // The vectors run in parallel, so they empty together; the batch texture and material stay, as
    // the draw below needs them.
    positions_.clear();
    shapes_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();

    DrawItem item;
    const Material* material = batchMaterial_;
    item.program = material->GetShader() ? material->GetShader()->DeviceProgram() : 0;
    item.lighting = ShaderLighting::UI;
    item.mesh = mesh.DeviceMesh();
    mesh.SubMeshRange(0, item.firstIndex, item.indexCount);
    item.material = material;
    item.texture = batchTexture_ ? batchTexture_->DeviceTexture() : 0;
    item.receiveShadows = false;
    device.Draw(item);
    ++drawCalls_;
}

}  // namespace hitch::platform
