/*
 * Bakes glyphs into a one-byte-per-texel atlas on first use and hands out their metrics and atlas
 * coordinates. GetGlyph picks the main or fallback face, renders the glyph, gets room from Place
 * and copies the coverage in. The atlas never shrinks or evicts; it doubles in height when full.
 * Every bitmap added raises atlasVersion_, which AtlasTexture compares with the version it last
 * uploaded. FromFiles and Default turn the constructor's exception into a null result.
 */
#include "platform/uikit/Font.h"

#include <sys/stat.h>

#include <cstring>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/render/Texture.h"
#include "platform/uikit/FontFace.h"

namespace hitch::platform {

struct Font::Face {
    std::unique_ptr<FontFace> face;
};

namespace {

std::unique_ptr<Font::Face> LoadFace(const std::string& path) {
    FontFace::LoadResult loaded = FontFace::FromFile(path, Font::kBakeSize);
    // Turns FontFace's warning text into an exception, which FromFiles and GetGlyph catch and log.
    if (!loaded.face) throw std::runtime_error(loaded.warning);
    auto face = std::make_unique<Font::Face>();
    face->face = std::move(loaded.face);
    return face;
}

bool Exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

Font::Font(const std::string& path, const std::string& fallbackPath)
    : path_(path), fallbackPath_(fallbackPath) {
    // Only the main face is loaded here; GetGlyph opens the fallback the first time a codepoint
    // needs it.
    main_ = LoadFace(path);
    ascent_ = main_->face->Ascent();
    descent_ = main_->face->Descent();
    atlas_.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasHeight_), 0);
}

// Defined here because the unique_ptr members need the complete Face type to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromFiles(const std::vector<std::string>& mainPaths,
                                      const std::string& fallbackPath) {
    std::string tried;
    for (const std::string& path : mainPaths) {
        // A missing file is skipped silently; only files that exist but fail to load are listed in
        // `tried` and cause the fallback warning.
        if (!Exists(path)) continue;
        try {
            auto font = std::make_shared<Font>(path, fallbackPath);
            if (!tried.empty()) Debug::LogWarning("The UI font falls back to " + path);
            return font;
        } catch (const std::exception& e) {
            // A damaged font costs its glyphs, never the game: the next candidate is tried.
            Debug::LogWarning(std::string(e.what()) + "; its glyphs are not drawn");
            tried += (tried.empty() ? "" : ", ") + path;
        }
    }
    Debug::LogError("No usable UI font: text is not drawn (install fonts-dejavu-core" +
                    (tried.empty() ? std::string(")") : "; damaged: " + tried + ")"));
    return nullptr;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (tried) return font;
    // Set before loading, so a failure is remembered too and the error is not logged on every
    // call.
    tried = true;
    const std::vector<std::string> mains = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    const char* fallbacks[] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                               "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
    std::string fallbackPath;
    // The fallback is chosen by existence alone; it is not parsed at this point.
    for (const char* p : fallbacks)
        if (Exists(p)) {
            fallbackPath = p;
            break;
        }
    font = FromFiles(mains, fallbackPath);
    return font;
}

// Reserves a w by h spot, filling shelves left to right and stacking them upwards with a one-texel
// gap between glyphs. With shelfX_ 980, a glyph 50 wide would need 1031 columns, so a new shelf
// starts; if the old one began at row 1 and was 80 high, the new one begins at row 82. False when
// the glyph is too wide or the height limit is reached.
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
    // Rows lie one after another and the width is fixed, so appending rows leaves existing texels
    // in place. A glyph on rows 64 to 128 of 256 had v 0.25 to 0.5; at height 512 that becomes
    // 0.125 to 0.25. Coordinates a caller copied earlier are not updated.
    atlas_.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasHeight_), 0);
    // v coordinates are fractions of the height: rescale those handed out so far.
    for (auto& [cp, g] : glyphs_) {
        g.v0 *= 0.5f;
        g.v1 *= 0.5f;
    }
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    // The entry is stored before rendering, so a missing or damaged glyph is cached as invalid and
    // not tried again. The reference survives later insertions, since unordered_map does not move
    // its elements.
    Glyph& g = glyphs_[codepoint];
    FontFace* face = main_->face.get();
    uint32_t index = face->GlyphIndex(codepoint);
    if (index == 0 && codepoint > 0x7F) {
        if (!fallbackTried_ && !fallbackPath_.empty()) {
            // Set before the attempt, so a damaged fallback is loaded and warned about only once.
            fallbackTried_ = true;
            try {
                fallback_ = LoadFace(fallbackPath_);
            } catch (const std::exception& e) {
                Debug::LogWarning(std::string(e.what()) + "; text is drawn without its glyphs (CJK)");
            }
        }
        if (fallback_) {
            const uint32_t fi = fallback_->face->GlyphIndex(codepoint);
            // Glyph indices belong to one face, so face and index must change together.
            if (fi != 0) face = fallback_->face.get(), index = fi;
        }
    }
    if (index == 0 && codepoint != ' ') return g;
    FontFace::GlyphBitmap& bitmap = bitmap_;
    if (!face->RenderGlyph(index, bitmap)) {
        if (!glyphWarned_) {
            glyphWarned_ = true;
            Debug::LogWarning("Font file " + (face == main_->face.get() ? path_ : fallbackPath_) +
                              " holds damaged glyphs (the first: code point " + std::to_string(codepoint) +
                              "); they are not drawn");
        }
        return g;
    }
    g.advance = bitmap.advance;
    g.valid = true;
    const int w = bitmap.width, h = bitmap.height;
    // A blank glyph such as a space is valid with an advance but no bitmap; it takes no atlas room
    // and leaves the version alone.
    if (w <= 0 || h <= 0) return g;
    int ax = 0, ay = 0;
    if (!Place(w, h, ax, ay)) return g;
    // The bitmap is top row first; the atlas stores bottom row first.
    for (int row = 0; row < h; ++row) {
        // With h = 3 and ay = 10, bitmap row 0 goes to atlas row 12 and row 2 to row 10.
        const int atlasRow = ay + (h - 1 - row);
        std::memcpy(&atlas_[static_cast<size_t>(atlasRow) * kAtlasWidth + static_cast<size_t>(ax)],
                    &bitmap.coverage[static_cast<size_t>(row) * static_cast<size_t>(w)],
                    static_cast<size_t>(w));
    }
    g.x0 = static_cast<float>(bitmap.left);
    g.y0 = static_cast<float>(bitmap.bottom);
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
    g.u0 = static_cast<float>(ax) / kAtlasWidth;
    g.u1 = static_cast<float>(ax + w) / kAtlasWidth;
    // Must come after Place, which may have changed atlasHeight_.
    g.v0 = static_cast<float>(ay) / static_cast<float>(atlasHeight_);
    g.v1 = static_cast<float>(ay + h) / static_cast<float>(atlasHeight_);
    ++atlasVersion_;
    return g;
}

float Font::Kerning(uint32_t a, uint32_t b) {
    const uint32_t ia = main_->face->GlyphIndex(a);
    const uint32_t ib = main_->face->GlyphIndex(b);
    // Only pairs found in the main face are kerned; a codepoint drawn from the fallback gives 0.
    if (ia == 0 || ib == 0) return 0;
    return main_->face->Kerning(ia, ib);
}

std::shared_ptr<Texture2D> Font::AtlasTexture() {
    if (!texture_ || texture_->Height() != atlasHeight_) {
        texture_ = std::make_shared<Texture2D>(kAtlasWidth, atlasHeight_);
        // atlasVersion_ starts at 1, so 0 forces an upload into the new texture.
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
