/*
 * Keeps RGBA8 pixels in main memory and copies them to the device when DeviceTexture finds its
 * copy out of date. The link between the two is version_: an upload records it, and a different
 * value later triggers another upload. Resize, LoadImage and SetRawData raise it themselves,
 * whereas SetPixel, SetPixels and ReadPixels leave that to Apply, so many edits cost one upload.
 * Device handles are tied to a device generation and are discarded when it changes.
 */
#include "platform/render/Texture.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/render/RenderDevice.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderTexture.h"

// Private copies of stb so other modules may use their own without clashing symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace hitch::platform {

namespace {

// Clamps to 0..1, then adds one half so that the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 =
// 128.
uint8_t ToByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Output callback for the PNG writer; context is the destination vector. Appending keeps the
// result right even if the data arrives in several pieces.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// Device memory cannot be freed here: by this point the derived part is gone and ReleaseDevice is
// pure virtual. Derived classes therefore release it in their own destructors.
Texture::~Texture() = default;

void Texture::OnDestroyRequested() {
    MarkDestroyed();
    ReleaseDevice();
}

Texture2D::Texture2D(int width, int height) {
    SetName("Texture2D");
    Resize(width, height);
}

Texture2D::~Texture2D() {
    ReleaseDevice();
}

void Texture2D::Resize(int width, int height) {
    if (width < 0 || height < 0) throw std::invalid_argument("Texture2D size must not be negative");
    width_ = width;
    height_ = height;
    // Old pixels are not kept; the new image is opaque white. Widening to size_t before
    // multiplying avoids int overflow on large sizes. A 2 × 3 image takes 24 bytes.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    ++version_;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& encoded) {
    if (encoded.empty()) return false;
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);  // our rows run bottom to top
    // The final 4 makes the decoder deliver RGBA whatever the file holds; n receives the file's
    // own channel count. Members are assigned after the null check, so a failed decode leaves the
    // texture as it was.
    uint8_t* data = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &n, 4);
    if (!data) return false;
    width_ = w;
    height_ = h;
    pixels_.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    ++version_;
    return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open image " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<Texture2D>(0, 0);
    // LoadImage returns before reaching the decoder when the input is empty, so there would be no
    // matching failure reason to read; that case gets its own text.
    if (!texture->LoadImage(bytes))
        throw std::runtime_error("Cannot decode image " + path + ": " +
                                 (bytes.empty() ? std::string("the file is empty") : stbi_failure_reason()));
    // "art/grass.dry.png" gives the name "grass.dry". With no separator, npos + 1 wraps to 0 and
    // the whole path is used; with no dot, substr(0, npos) keeps everything.
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    texture->SetName(name.substr(0, name.find_last_of('.')));
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromColor(Color c) {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetPixel(0, 0, c);
    t->Apply();
    return t;
}

// All callers share this one texture, so a change made through it shows up everywhere it is used.
const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> white = FromColor(Color::white());
    return white;
}

// Coordinates outside the image are clamped to the nearest edge pixel, whereas SetPixel ignores
// them. In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
Color Texture2D::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0) return Color::clear();
    x = x < 0 ? 0 : (x >= width_ ? width_ - 1 : x);
    y = y < 0 ? 0 : (y >= height_ ? height_ - 1 : y);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_))
        throw std::invalid_argument("SetPixels needs width × height colours");
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, colors[static_cast<size_t>(y) * width_ + x]);
}

void Texture2D::SetRawData(std::vector<uint8_t> rgba8, int width, int height) {
    // The size is checked before anything is assigned, so a mismatch throws with the texture
    // unchanged.
    if (rgba8.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("SetRawData needs width × height × 4 bytes");
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba8);
    ++version_;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    const int sw = static_cast<int>(source.width), sh = static_cast<int>(source.height);
    if (sw <= 0 || sh <= 0) return;
    // Zero-filled, so without a pipeline the target area receives transparent black.
    std::vector<uint8_t> read(static_cast<size_t>(sw) * sh * 4, 0);
    if (auto* pipeline = RenderPipeline::Current()) {
        // Binding comes first so that the device reads from the active render target.
        pipeline->BindTexture(RenderTexture::Active());
        pipeline->Device().ReadPixels(sx, sy, sw, sh, read.data());
    }
    // The copy is clipped pixel by pixel. With destX = -2 and a source 5 wide, source columns 0
    // and 1 are skipped and columns 2 to 4 land in 0 to 2.
    for (int y = 0; y < sh; ++y) {
        const int ty = destY + y;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < sw; ++x) {
            const int tx = destX + x;
            if (tx < 0 || tx >= width_) continue;
            std::memcpy(&pixels_[(static_cast<size_t>(ty) * width_ + tx) * 4],
                        &read[(static_cast<size_t>(y) * sw + x) * 4], 4);
        }
    }
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) return out;
    // Image files store the top row first.
    const int stride = width_ * 4;
    // Starting at the last row with a negative stride writes the rows in reverse without a flipped
    // copy. For a 4 × 3 image the stride is 16, and rows are read from offsets 32, 16 and 0.
    const uint8_t* lastRow = pixels_.data() + static_cast<size_t>(height_ - 1) * stride;
    stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, lastRow, -stride);
    return out;
}

void Texture2D::SaveToPNG(const std::string& path) const {
    // Encoding precedes opening the file, so an empty texture throws before an existing file is
    // truncated.
    std::vector<uint8_t> png = EncodeToPNG();
    if (png.empty()) throw std::runtime_error("Cannot write " + path + ": the texture is empty");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot write " + path);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) throw std::runtime_error("Cannot write " + path);
}

uint32_t Texture2D::DeviceTexture() {
    RenderDevice* device = RenderDevice::Current();
    if (!device || width_ == 0 || height_ == 0) return 0;
    if (gpu_.generation != device->Generation()) gpu_ = {0, device->Generation(), 0};
    // Filter and wrap setters also raise version_, so changing either sends the pixels again along
    // with the new modes. The current handle is passed in, 0 meaning there is none yet.
    if (gpu_.handle == 0 || gpu_.uploadedVersion != version_) {
        gpu_.handle =
            device->UploadTexture(gpu_.handle, width_, height_, pixels_.data(), filterMode_, wrapMode_);
        gpu_.uploadedVersion = version_;
    }
    return gpu_.handle;
}

void Texture2D::ReleaseDevice() {
    RenderDevice* device = RenderDevice::Current();
    if (device && gpu_.handle && gpu_.generation == device->Generation()) device->DestroyTexture(gpu_.handle);
    // Cleared in every case, so the destructor can follow a destroy request without freeing twice,
    // and a later DeviceTexture call starts from an empty slot.
    gpu_ = {};
}

}  // namespace hitch::platform
