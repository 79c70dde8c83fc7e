/*
 * Records rendering commands as plain entries in call order and recycles the buffers that hold
 * them. Each recording method fills just the fields its kind needs and leaves the rest at their
 * defaults. Meshes, textures and materials are kept as raw pointers, so they must outlive the
 * recorded commands.
 */
#include "platform/render/CommandBuffer.h"

#include <memory>
#include <vector>

namespace hitch::platform {

void CommandBuffer::Blit(Texture* source, RenderTargetIdentifier dest, Material* material) {
    Command c;
    c.kind = Kind::Blit;
    c.source = source;
    c.target = dest;
    c.material = material;
    commands_.push_back(c);
}

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier target) {
    Command c;
    c.kind = Kind::SetTarget;
    c.target = target;
    commands_.push_back(c);
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color color) {
    Command c;
    c.kind = Kind::ClearTarget;
    c.clearDepth = clearDepth;
    c.clearColor = clearColor;
    c.color = color;
    commands_.push_back(c);
}

void CommandBuffer::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMesh) {
    Command c;
    c.kind = Kind::DrawMesh;
    c.mesh = mesh;
    c.matrix = matrix;
    c.material = material;
    c.subMesh = subMesh;
    commands_.push_back(c);
}

namespace {
struct Pool {
    std::vector<std::unique_ptr<CommandBuffer>> free;
};
Pool& ThePool() {
    static Pool pool;
    return pool;
}
}  // namespace

CommandBuffer* CommandBufferPool::Get(const std::string& name) {
    Pool& p = ThePool();
    CommandBuffer* buffer;
    if (p.free.empty()) {
        buffer = new CommandBuffer(name);
    } else {
        // Ownership leaves the pool here; the caller holds a raw pointer until it hands the buffer
        // to Release.
        buffer = p.free.back().release();
        p.free.pop_back();
        buffer->SetName(name);
    }
    buffer->Clear();
    return buffer;
}

void CommandBufferPool::Release(CommandBuffer* buffer) {
    if (!buffer) return;
    buffer->Clear();
    // The pool owns the buffer again from here, so release each buffer once and don't use it
    // afterwards.
    ThePool().free.emplace_back(buffer);
}

}  // namespace hitch::platform
