#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace hitch::platform {

enum class RenderTextureFormat {
    Default,     ///< RGBA8
    DefaultHDR,  ///< RGBA16F where the device can render to it, else RGBA8
    ARGB32,      ///< RGBA8
};

/// An off-screen colour target with an optional depth buffer, created on first use and
/// freed by Release or Destroy. Cameras render into it; materials sample it.
class RenderTexture final : public Texture {
public:
    /// depthBits: 0, 16, 24 or 32 (32 is served by a 24-bit buffer where that is the most).
    RenderTexture(int width, int height, int depthBits = 24,
                  RenderTextureFormat format = RenderTextureFormat::Default);
    ~RenderTexture() override;

    int DepthBits() const { return depthBits_; }
    RenderTextureFormat Format() const { return format_; }
    /// Changes the size; the device side is made again on next use.
    void SetSize(int width, int height);

    bool Create();
    bool IsCreated() const;
    void Release();

    /// Target that ReadPixels, clears and the helpers that draw "into the active target" use.
    /// Null is the screen.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

    /// Reads the colour back as RGBA8, bottom row first (zeros on the null device).
    void ReadPixels(std::vector<uint8_t>& rgba8);
    /// Reads the colour into a new texture of the same size.
    std::shared_ptr<Texture2D> ToTexture2D();
    /// Clears colour and depth now.
    void Clear(bool clearDepth, bool clearColor, Color color);

    uint32_t DeviceTexture() override;
    /// Device render target (framebuffer), made on first use. 0 without a device.
    uint32_t DeviceTarget();

protected:
    void ReleaseDevice() override;

private:
    int depthBits_;
    RenderTextureFormat format_;
    GpuSlot target_;
};

}  // namespace hitch::platform
