#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/uikit/FontFace.h"

namespace hitch::platform {

class Texture2D;

/// A TrueType or OpenType font (read by FreeType) with a glyph atlas filled on demand. Glyphs are rasterised
/// once at `kBakeSize` pixels and scaled when drawn. A fallback face (for CJK) answers codepoints the main
/// face lacks. The atlas is white with the glyph coverage in alpha.
class Font {
public:
    static constexpr float kBakeSize = 96;  ///< pixels from descent to ascent when baked
    static constexpr int kAtlasWidth = 1024;

    struct Glyph {
        bool valid = false;
        float advance = 0;                     ///< at bake size, pixels
        float x0 = 0, y0 = 0;                  ///< bitmap offset from the pen, y up, at bake size
        float width = 0, height = 0;           ///< bitmap size, pixels
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas coordinates (v up)
    };

    /// Loads font files (".ttf", or the first face of a ".ttc"); the fallback may be empty.
    /// Throws std::runtime_error naming the file when it cannot be read or parsed. A damaged
    /// fallback, or damaged glyphs, are a warning once: those glyphs are not drawn.
    Font(const std::string& path, const std::string& fallbackPath = "");
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The game's font: DejaVu Sans Bold with Noto Sans CJK as fallback, from the system's
    /// font folders. Null (and an error logged once) when the files are missing.
    static std::shared_ptr<Font> Default();
    /// The first of `mainPaths` that loads, with `fallbackPath` for what it lacks. Each
    /// damaged candidate is a warning naming it; none usable is an error, and null.
    static std::shared_ptr<Font> FromFiles(const std::vector<std::string>& mainPaths,
                                           const std::string& fallbackPath);

    const Glyph& GetGlyph(uint32_t codepoint);
    /// Kerning between two codepoints at bake size, pixels.
    float Kerning(uint32_t a, uint32_t b);
    float Ascent() const { return ascent_; }    ///< at bake size, pixels
    float Descent() const { return descent_; }  ///< at bake size, pixels (negative)

    int AtlasHeight() const { return atlasHeight_; }
    /// Coverage per texel, bottom row first.
    const std::vector<uint8_t>& AtlasAlpha() const { return atlas_; }
    /// Changes whenever glyphs are added.
    uint64_t AtlasVersion() const { return atlasVersion_; }
    /// The atlas as a texture, refreshed when glyphs were added since the last call.
    std::shared_ptr<Texture2D> AtlasTexture();

    const std::string& Path() const { return path_; }

    struct Face;

private:
    bool Place(int w, int h, int& x, int& y);
    void GrowAtlas();

    std::string path_;
    std::unique_ptr<Face> main_, fallback_;
    std::string fallbackPath_;
    bool fallbackTried_ = false;
    bool glyphWarned_ = false;
    FontFace::GlyphBitmap bitmap_;  ///< reused for each new glyph
    float ascent_ = 0, descent_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::vector<uint8_t> atlas_;
    int atlasHeight_ = 256;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    uint64_t atlasVersion_ = 1;
    std::shared_ptr<Texture2D> texture_;
    uint64_t textureVersion_ = 0;
};

}  // namespace hitch::platform
