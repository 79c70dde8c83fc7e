/*
 * Wraps a FreeType face that is scaled once at load and then renders glyphs as 8-bit coverage.
 * FromFile reads the bytes and passes them to FromBytes, which opens the face, checks its metrics,
 * sets the size and fills in ascent and descent. Load problems come back as warning text, and a
 * glyph that cannot be rendered as false. Glyph indices from GlyphIndex are what RenderGlyph and
 * Kerning expect, and they mean nothing to another face.
 */
#include "platform/uikit/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace hitch::platform {

struct FontFace::Impl {
    std::vector<uint8_t> bytes;  // FreeType reads the face from them for its whole life
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float scale = 1;  // font units to pixels

    // The face goes first, because closing the library also frees the faces it owns. Either may be
    // null after a failed load.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

std::string Describe(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text ? text : "error " + std::to_string(error);
}

}  // namespace

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

FontFace::~FontFace() = default;

FontFace::LoadResult FontFace::FromBytes(std::vector<uint8_t> bytes, const std::string& name,
                                         float bakeSize) {
    LoadResult result;
    if (bytes.empty()) {
        result.warning = "Font file " + name + " is empty";
        return result;
    }
    auto impl = std::make_unique<Impl>();
    // Moved into the Impl before the face is opened, so the pointer FreeType gets stays valid as
    // long as the face.
    impl->bytes = std::move(bytes);
    if (FT_Error e = FT_Init_FreeType(&impl->library)) {
        impl->library = nullptr;
        result.warning =
            "Font file " + name + " cannot be read: the font engine did not start (" + Describe(e) + ")";
        return result;
    }
    if (FT_Error e = FT_New_Memory_Face(impl->library, impl->bytes.data(),
                                        static_cast<FT_Long>(impl->bytes.size()), 0, &impl->face)) {
        // Keeps the destructor from releasing a face that was never opened.
        impl->face = nullptr;
        result.warning =
            "Font file " + name + " is not a usable TrueType or OpenType font (" + Describe(e) + ")";
        return result;
    }
    FT_Face face = impl->face;
    // The descender is normally negative, so this adds the two extents. A height of zero or less
    // would make the scale below infinite or negative.
    const int height = static_cast<int>(face->ascender) - static_cast<int>(face->descender);
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || height <= 0) {
        result.warning = "Font file " + name + " is damaged: its metrics are missing";
        return result;
    }
    // As tall as `bakeSize` from descent to ascent, unhinted: the same shapes at any size.
    impl->scale = bakeSize / static_cast<float>(height);
    // FreeType wants the em size in 1/64 points, and at 72 dpi a point is a pixel. With ascender
    // 1900, descender -500, 2048 units per em and bakeSize 96, the scale is 0.04, the em 81.92
    // pixels and the size passed 5243.
    const double pixelsPerEm = static_cast<double>(face->units_per_EM) * impl->scale;
    if (FT_Error e =
            FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelsPerEm * 64)), 72, 72)) {
        result.warning = "Font file " + name + " is damaged: it cannot be sized (" + Describe(e) + ")";
        return result;
    }
    // The constructor is private, so make_unique cannot be used. The raw `face` stays valid, as
    // only ownership of the Impl moves.
    result.face.reset(new FontFace(std::move(impl)));
    result.face->ascent_ = static_cast<float>(face->ascender) * result.face->impl_->scale;
    result.face->descent_ = static_cast<float>(face->descender) * result.face->impl_->scale;
    return result;
}

FontFace::LoadResult FontFace::FromFile(const std::string& path, float bakeSize) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "Font file " + path + " cannot be read"};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {nullptr, "Font file " + path + " cannot be read"};
    return FromBytes(std::move(bytes), path, bakeSize);
}

uint32_t FontFace::GlyphIndex(uint32_t codepoint) const {
    return FT_Get_Char_Index(impl_->face, codepoint);
}

bool FontFace::RenderGlyph(uint32_t glyphIndex, GlyphBitmap& out) {
    out = GlyphBitmap{};
    FT_Face face = impl_->face;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    FT_GlyphSlot slot = face->glyph;
    // A damaged outline can claim a glyph thousands of pixels wide: rendering it would take
    // seconds and a glyph that size has no place in the atlas, so it counts as damaged.
    const double largest = std::max(64.0, 8.0 * static_cast<double>(ascent_ - descent_));
    if (slot->metrics.width / 64.0 > largest || slot->metrics.height / 64.0 > largest) return false;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The copy below takes one byte per pixel, so other pixel layouts are refused unless the
    // bitmap is empty.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0 && bitmap.width > 0) return false;
    // The linear advance is 16.16 fixed point and keeps its fraction: 3604480 becomes 55 pixels.
    out.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
    if (!std::isfinite(out.advance) || out.advance < 0) out.advance = 0;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    // FreeType gives the top edge above the baseline; a top of 70 with 75 rows puts the bottom at
    // -5.
    out.bottom = slot->bitmap_top - out.height;
    // Blank glyphs succeed with their advance and no coverage.
    if (out.width <= 0 || out.height <= 0) {
        out.width = out.height = 0;
        return true;
    }
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        // Rows can be padded, so they are copied one by one. A negative pitch means the bottom row
        // is stored first: with 3 rows and pitch -16, the top row is read from offset 32.
        if (bitmap.pitch < 0)
            src = bitmap.buffer + static_cast<std::ptrdiff_t>(out.height - 1 - row) * -bitmap.pitch;
        std::memcpy(&out.coverage[static_cast<size_t>(row) * static_cast<size_t>(out.width)], src,
                    static_cast<size_t>(out.width));
    }
    return true;
}

float FontFace::Kerning(uint32_t leftGlyph, uint32_t rightGlyph) const {
    if (!FT_HAS_KERNING(impl_->face)) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(impl_->face, leftGlyph, rightGlyph, FT_KERNING_UNSCALED, &delta)) return 0;
    // Unscaled kerning is in font units; at a scale of 0.04, -50 units become -2 pixels.
    return static_cast<float>(delta.x) * impl_->scale;
}

}  // namespace hitch::platform
