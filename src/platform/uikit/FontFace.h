#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hitch::platform {

/// One face of a font file, read by FreeType, which is made to survive damaged files. Sizes
/// are pixels at the bake size: `bakeSize` pixels from descent to ascent.
class FontFace {
public:
    /// A face, or why there is none.
    struct LoadResult {
        std::unique_ptr<FontFace> face;
        std::string warning;  ///< names the font and the problem; empty when `face` is set
    };

    /// A rendered glyph: coverage rows top first, offsets from the pen with y up.
    struct GlyphBitmap {
        float advance = 0;
        int left = 0, bottom = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;
    };

    /// Reads the first face of font bytes (".ttf", ".otf", or a ".ttc" collection). `name`
    /// names the font in the warning. Never throws for bad bytes.
    static LoadResult FromBytes(std::vector<uint8_t> bytes, const std::string& name, float bakeSize);
    /// The same from a file; a file that cannot be read is a warning too.
    static LoadResult FromFile(const std::string& path, float bakeSize);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    float Ascent() const { return ascent_; }    ///< pixels
    float Descent() const { return descent_; }  ///< pixels (negative)
    /// The glyph of a codepoint, 0 when the face has none.
    uint32_t GlyphIndex(uint32_t codepoint) const;
    /// Renders a glyph; false (and `out` empty) when the glyph's data is damaged.
    bool RenderGlyph(uint32_t glyphIndex, GlyphBitmap& out);
    /// Kerning between two glyphs, pixels.
    float Kerning(uint32_t leftGlyph, uint32_t rightGlyph) const;

    struct Impl;

private:
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    float ascent_ = 0, descent_ = 0;
};

}  // namespace hitch::platform
