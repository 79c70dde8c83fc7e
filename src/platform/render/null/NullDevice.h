#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace hitch::platform {

/// A device without a GPU: hands out handles and keeps the sizes of targets, draws nothing.
/// Headless runs use it so the whole pipeline (culling, sorting, batching) still runs.
class NullDevice : public RenderDevice {
public:
    NullDevice();
    std::string Name() const override { return "null"; }
    bool ProducesPixels() const override { return false; }
    bool SupportsHDRTargets() const override { return true; }

    uint32_t UploadMesh(uint32_t handle, const Mesh&) override { return handle ? handle : Issue(Kind::Mesh); }
    void DestroyMesh(uint32_t handle) override { Retire(handle, Kind::Mesh); }
    uint32_t UploadTexture(uint32_t handle, int, int, const uint8_t*, FilterMode, TextureWrapMode) override {
        return handle ? handle : Issue(Kind::Texture);
    }
    void DestroyTexture(uint32_t handle) override { Retire(handle, Kind::Texture); }
    uint32_t CreateProgram(const Shader&) override { return Issue(Kind::Program); }
    void DestroyProgram(uint32_t handle) override { Retire(handle, Kind::Program); }
    uint32_t CreateTarget(const TargetDesc& desc) override;
    void DestroyTarget(uint32_t handle) override { targets_.erase(handle); }
    uint32_t TargetTexture(uint32_t target) const override;
    void SetTextureSampling(uint32_t, FilterMode, TextureWrapMode) override {}
    DeviceResourceCounts LiveResources() const override;

    void SetTarget(uint32_t) override {}
    void SetViewport(int, int, int, int) override {}
    void SetScissor(int, int, int, int) override {}
    void Clear(bool, Color, bool) override {}
    void SetFrameConstants(const FrameConstants&) override {}
    void UploadInstances(const Matrix4x4*, uint32_t) override {}
    void Draw(const DrawItem&) override {}
    void Blit(uint32_t, bool, const Material*) override {}
    void ReadPixels(int, int, int width, int height, uint8_t* out) override;
    void DrawLines(const std::vector<Vector3>&, const std::vector<Color>&, bool) override {}

protected:
    uint32_t next_ = 1;
    std::unordered_map<uint32_t, uint32_t> targets_;  // target → its texture handle

private:
    // What each live handle is, kept only to count them as a GPU driver would hold them. By
    // handle, with room reserved up front: a first upload mid-level allocates nothing.
    enum class Kind : uint8_t { None, Mesh, Texture, Program, Count };
    uint32_t Issue(Kind kind);
    void Retire(uint32_t handle, Kind kind);
    std::vector<Kind> kinds_;
    int live_[static_cast<int>(Kind::Count)] = {};
};

}  // namespace hitch::platform
