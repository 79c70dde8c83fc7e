#include "platform/uikit/Font.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/render/Texture.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace hitch::platform {

struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;  // font units to bake pixels
};

namespace {
std::unique_ptr<Font::Face> LoadFace(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Font file " + path + " cannot be read");
    auto face = std::make_unique<Font::Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (face->data.empty() || offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset))
        throw std::runtime_error("Font file " + path + " is not a TrueType or OpenType font");
    face->scale = stbtt_ScaleForPixelHeight(&face->info, Font::kBakeSize);
    return face;
}

bool Exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}
}  // namespace

Font::Font(const std::string& path, const std::string& fallbackPath)
    : path_(path), fallbackPath_(fallbackPath) {
    main_ = LoadFace(path);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&main_->info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * main_->scale;
    descent_ = static_cast<float>(desc) * main_->scale;
    atlas_.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasHeight_), 0);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (tried) return font;
    tried = true;
    const char* mains[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    const char* fallbacks[] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                               "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
    std::string mainPath, fallbackPath;
    for (const char* p : mains)
        if (Exists(p)) {
            mainPath = p;
            break;
        }
    for (const char* p : fallbacks)
        if (Exists(p)) {
            fallbackPath = p;
            break;
        }
    if (mainPath.empty()) {
        Debug::LogError("No UI font: install fonts-dejavu-core (looked for " + std::string(mains[0]) + ")");
        return font;
    }
    try {
        font = std::make_shared<Font>(mainPath, fallbackPath);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
    }
    return font;
}

bool Font::Place(int w, int h, int& x, int& y) {
    if (w + 2 > kAtlasWidth) return false;
    if (shelfX_ + w + 1 > kAtlasWidth) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    while (shelfY_ + h + 1 > atlasHeight_) {
        if (atlasHeight_ >= 4096) return false;
        GrowAtlas();
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

void Font::GrowAtlas() {
    atlasHeight_ *= 2;
    atlas_.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasHeight_), 0);
    // v coordinates are fractions of the height: rescale those handed out so far.
    for (auto& [cp, g] : glyphs_) {
        g.v0 *= 0.5f;
        g.v1 *= 0.5f;
    }
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Glyph& g = glyphs_[codepoint];
    Face* face = main_.get();
    int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
    if (index == 0 && codepoint > 0x7F) {
        if (!fallbackTried_ && !fallbackPath_.empty()) {
            fallbackTried_ = true;
            try {
                fallback_ = LoadFace(fallbackPath_);
            } catch (const std::exception& e) {
                Debug::LogError(e.what());
            }
        }
        if (fallback_) {
            const int fi = stbtt_FindGlyphIndex(&fallback_->info, static_cast<int>(codepoint));
            if (fi != 0) face = fallback_.get(), index = fi;
        }
    }
    if (index == 0 && codepoint != ' ') return g;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &adv, &lsb);
    g.advance = static_cast<float>(adv) * face->scale;
    g.valid = true;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBox(&face->info, index, face->scale, face->scale, &ix0, &iy0, &ix1, &iy1);
    const int w = ix1 - ix0, h = iy1 - iy0;
    if (w <= 0 || h <= 0) return g;
    int ax = 0, ay = 0;
    if (!Place(w, h, ax, ay)) return g;
    // stb draws top row first; the atlas stores bottom row first.
    std::vector<unsigned char> bitmap(static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_MakeGlyphBitmap(&face->info, bitmap.data(), w, h, w, face->scale, face->scale, index);
    for (int row = 0; row < h; ++row) {
        const int atlasRow = ay + (h - 1 - row);
        std::memcpy(&atlas_[static_cast<size_t>(atlasRow) * kAtlasWidth + static_cast<size_t>(ax)],
                    &bitmap[static_cast<size_t>(row) * static_cast<size_t>(w)], static_cast<size_t>(w));
    }
    g.x0 = static_cast<float>(ix0);
    g.y0 = static_cast<float>(-iy1);
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
    g.u0 = static_cast<float>(ax) / kAtlasWidth;
    g.u1 = static_cast<float>(ax + w) / kAtlasWidth;
    g.v0 = static_cast<float>(ay) / static_cast<float>(atlasHeight_);
    g.v1 = static_cast<float>(ay + h) / static_cast<float>(atlasHeight_);
    ++atlasVersion_;
    return g;
}

float Font::Kerning(uint32_t a, uint32_t b) {
    const int ia = stbtt_FindGlyphIndex(&main_->info, static_cast<int>(a));
    const int ib = stbtt_FindGlyphIndex(&main_->info, static_cast<int>(b));
    if (ia == 0 || ib == 0) return 0;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&main_->info, ia, ib)) * main_->scale;
}

std::shared_ptr<Texture2D> Font::AtlasTexture() {
    if (!texture_ || texture_->Height() != atlasHeight_) {
        texture_ = std::make_shared<Texture2D>(kAtlasWidth, atlasHeight_);
        textureVersion_ = 0;
    }
    if (textureVersion_ != atlasVersion_) {
        std::vector<uint8_t> rgba(atlas_.size() * 4);
        for (size_t i = 0; i < atlas_.size(); ++i) {
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = atlas_[i];
        }
        texture_->SetRawData(std::move(rgba), kAtlasWidth, atlasHeight_);
        texture_->Apply();
        textureVersion_ = atlasVersion_;
    }
    return texture_;
}

}  // namespace hitch::platform
