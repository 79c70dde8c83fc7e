// The font loader behind every text: the system's main font and its fallbacks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/uikit/FontFace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using hitch::platform::FontFace;
    FontFace::LoadResult loaded =
        FontFace::FromBytes(std::vector<uint8_t>(data, data + size), "Fuzz/Input.ttf", 32);
    // Either a face or a warning, never both nor neither.
    if (!loaded.face == loaded.warning.empty()) std::abort();
    if (!loaded.face) return 0;
    // Everything the text renderer asks of a face, on the letters the game draws.
    uint32_t previous = 0;
    for (uint32_t codepoint : {U'H', U'I', U'0', U'!', U'A', U'V', U' ', U'关', U'\uFFFF'}) {
        const uint32_t glyph = loaded.face->GlyphIndex(codepoint);
        FontFace::GlyphBitmap bitmap;
        if (loaded.face->RenderGlyph(glyph, bitmap) &&
            bitmap.coverage.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height))
            std::abort();
        if (previous) (void)loaded.face->Kerning(previous, glyph);
        previous = glyph;
    }
    return 0;
}
