#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/GpuSlot.h"

namespace hitch::platform {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

/// Base of sampled images: 2D textures and render textures.
class Texture : public Object {
public:
    ~Texture() override;
    int Width() const { return width_; }
    int Height() const { return height_; }
    FilterMode GetFilterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) {
        filterMode_ = mode;
        ++version_;
    }
    TextureWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) {
        wrapMode_ = mode;
        ++version_;
    }

    /// Device texture to sample (uploads on first use). 0 without a device.
    virtual uint32_t DeviceTexture() = 0;

protected:
    Texture() = default;
    void OnDestroyRequested() override;
    /// Frees the device side (destroy, or the object going away).
    virtual void ReleaseDevice() = 0;

    int width_ = 0, height_ = 0;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
    uint64_t version_ = 1;
};

/// An RGBA8 image in memory, uploaded to the device on first use after a change (Apply).
/// Rows are stored bottom row first, as the device reads them.
class Texture2D final : public Texture {
public:
    Texture2D(int width, int height);
    ~Texture2D() override;

    /// Decodes PNG (or JPEG/TGA) bytes, replacing size and pixels. False on bad data.
    bool LoadImage(const std::vector<uint8_t>& encoded);
    /// Loads an image file; throws std::runtime_error naming the file and the problem.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path);
    /// A 1 × 1 texture of one colour.
    static std::shared_ptr<Texture2D> FromColor(Color c);
    static const std::shared_ptr<Texture2D>& White();

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void SetPixels(const std::vector<Color>& colors);
    /// Raw RGBA8, bottom row first.
    const std::vector<uint8_t>& RawData() const { return pixels_; }
    void SetRawData(std::vector<uint8_t> rgba8, int width, int height);
    /// Makes the changes visible to rendering.
    void Apply() { ++version_; }
    void Resize(int width, int height);

    /// Copies pixels of the active render texture (or the screen when none is active) in
    /// `source` (pixels, origin bottom left) to (destX, destY) of this texture; Apply afterwards.
    void ReadPixels(Rect source, int destX, int destY);

    /// PNG file bytes (top row first, as image files store them).
    std::vector<uint8_t> EncodeToPNG() const;
    /// Writes a PNG file; throws std::runtime_error naming the file when it cannot be written.
    void SaveToPNG(const std::string& path) const;

    uint32_t DeviceTexture() override;

protected:
    void ReleaseDevice() override;

private:
    std::vector<uint8_t> pixels_;
    GpuSlot gpu_;
};

}  // namespace hitch::platform
