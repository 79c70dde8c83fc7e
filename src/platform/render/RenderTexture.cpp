/*
 * An off-screen target whose device side is made lazily: DeviceTarget creates it on demand, and
 * the other methods that touch the GPU go through it. The handle is stored with the generation of
 * the device that made it, so a handle from an earlier device is recognised and dropped. Resizing
 * or releasing only gives up the device side, and the next use builds it again.
 */
#include "platform/render/RenderTexture.h"

#include <stdexcept>

#include "platform/render/RenderDevice.h"
#include "platform/render/RenderPipeline.h"

namespace hitch::platform {

namespace {
RenderTexture* activeTexture = nullptr;
}

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : depthBits_(depthBits), format_(format) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("RenderTexture size must be positive, got " + std::to_string(width) +
                                    " x " + std::to_string(height));
    if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32)
        throw std::invalid_argument("RenderTexture depth must be 0, 16, 24 or 32 bits");
    width_ = width;
    height_ = height;
    SetName("RenderTexture");
}

// Clears the active pointer so that Active() cannot return a dead object. The device side is
// released here because the base destructor can no longer reach this class's override.
RenderTexture::~RenderTexture() {
    if (activeTexture == this) activeTexture = nullptr;
    ReleaseDevice();
}

void RenderTexture::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("RenderTexture size must be positive");
    // An unchanged size keeps the target and its contents.
    if (width == width_ && height == height_) return;
    ReleaseDevice();
    width_ = width;
    height_ = height;
}

bool RenderTexture::Create() {
    // Without a device this still succeeds, as creation is merely put off until first use; with
    // one, it fails if no target results.
    return IsDestroyed() ? false : (DeviceTarget() != 0 || !RenderDevice::Current());
}

// Only looks, never creates; a handle from an earlier device counts as not created.
bool RenderTexture::IsCreated() const {
    RenderDevice* device = RenderDevice::Current();
    return device && target_.handle != 0 && target_.generation == device->Generation();
}

void RenderTexture::Release() {
    ReleaseDevice();
}

RenderTexture* RenderTexture::Active() {
    return activeTexture && !activeTexture->IsDestroyed() ? activeTexture : nullptr;
}

void RenderTexture::SetActive(RenderTexture* texture) {
    activeTexture = texture;
}

uint32_t RenderTexture::DeviceTarget() {
    RenderDevice* device = RenderDevice::Current();
    if (!device || IsDestroyed()) return 0;
    // The old handle is forgotten, not destroyed: on the new device the same number could belong
    // to another target.
    if (target_.generation != device->Generation()) target_ = {0, device->Generation(), 0};
    if (target_.handle == 0) {
        TargetDesc desc;
        desc.width = width_;
        desc.height = height_;
        desc.color = format_ == RenderTextureFormat::DefaultHDR && device->SupportsHDRTargets()
                         ? TargetColorFormat::RGBA16F
                         : TargetColorFormat::RGBA8;
        // Depth is capped at 24 bits: 32 becomes 24, while 0 and 16 pass through.
        desc.depthBits = depthBits_ > 24 ? 24 : depthBits_;
        target_.handle = device->CreateTarget(desc);
        device->SetTextureSampling(device->TargetTexture(target_.handle), filterMode_, wrapMode_);
        // Recording the version lets later calls skip the sampling setup until version_ changes;
        // then only filter and wrap are sent again and the target is kept.
        target_.uploadedVersion = version_;
    } else if (target_.uploadedVersion != version_) {
        device->SetTextureSampling(device->TargetTexture(target_.handle), filterMode_, wrapMode_);
        target_.uploadedVersion = version_;
    }
    return target_.handle;
}

uint32_t RenderTexture::DeviceTexture() {
    uint32_t target = DeviceTarget();
    return target ? RenderDevice::Current()->TargetTexture(target) : 0;
}

void RenderTexture::ReleaseDevice() {
    RenderDevice* device = RenderDevice::Current();
    if (device && target_.handle && target_.generation == device->Generation())
        device->DestroyTarget(target_.handle);
    target_ = {};
}

void RenderTexture::ReadPixels(std::vector<uint8_t>& rgba8) {
    // Sized and zeroed before the early return, so callers get a full buffer even without a
    // pipeline or device.
    rgba8.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    RenderPipeline* pipeline = RenderPipeline::Current();
    if (!pipeline || DeviceTarget() == 0) return;
    pipeline->BindTexture(this);
    pipeline->Device().ReadPixels(0, 0, width_, height_, rgba8.data());
}

std::shared_ptr<Texture2D> RenderTexture::ToTexture2D() {
    auto texture = std::make_shared<Texture2D>(width_, height_);
    std::vector<uint8_t> pixels;
    ReadPixels(pixels);
    texture->SetRawData(std::move(pixels), width_, height_);
    texture->SetName(Name());
    return texture;
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, Color color) {
    RenderPipeline* pipeline = RenderPipeline::Current();
    if (!pipeline || DeviceTarget() == 0) return;
    pipeline->BindTexture(this);
    // Depth is cleared only if this texture was made with a depth buffer.
    pipeline->Device().Clear(clearColor, color, clearDepth && depthBits_ > 0);
}

}  // namespace hitch::platform
