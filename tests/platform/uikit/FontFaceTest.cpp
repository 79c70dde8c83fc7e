/*
 * Checks that bad font data is refused with a warning while the rest of the text code keeps
 * working, from single faces made by FontFace::FromBytes up to a Font that picks among several
 * files. The first two tests need system fonts and are skipped without them; the last reads fonts
 * kept beside the source assets. Damaged input is a good file cut short or altered in memory,
 * written to a temporary file where a path is needed. FontFace returns its warning in the result,
 * while Font logs it, which LogLines catches.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Debug.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/FontFace.h"

namespace font_face_test {

using namespace hitch::platform;

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kDejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

// A file that cannot be opened gives an empty vector, not an error, so a wrong path shows up later
// as a font that fails to load.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = ::testing::TempDir() + "hitch-font-" + name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is returned. A file left by an earlier run is overwritten.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Collects warnings and errors while alive.
struct LogLines {
    std::vector<std::string> lines;
    Debug::Listener previous;
    LogLines() {
        // The listener points at this object, so the object must not be copied or moved while
        // installed. Collectors that overlap must end in reverse order, since each puts back the
        // listener it found.
        previous = Debug::SetListener([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) lines.emplace_back(line);
        });
    }
    ~LogLines() { Debug::SetListener(previous); }
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST(FontFaceTest, DamagedFontBytesGiveAWarningNamingTheFont) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::vector<uint8_t> good = ReadAll(kDejaVu);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> flipped = good;
    // Starts after the 12-byte header, so the file still begins like a good font and the damage
    // shows only when its tables are looked up.
    for (size_t i = 12; i < 400 && i < flipped.size(); ++i) flipped[i] ^= 0x5A;  // the table directory
    const Case cases[] = {
        {"empty", {}},
        {"cut to 2,000 bytes", {good.begin(), good.begin() + 2000}},
        {"cut in half", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
        {"four bytes", {0, 1, 0, 0}},
        {"not a font", std::vector<uint8_t>(5000, 0x41)},
        {"scrambled tables", flipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontFace::LoadResult r = FontFace::FromBytes(c.bytes, "Fonts/Test.ttf", Font::kBakeSize);
        // Two outcomes pass: no face and a warning that names the font, or a face that opened in
        // spite of the damage and is then tried out below.
        if (!r.face) {
            EXPECT_NE(r.warning.find("Fonts/Test.ttf"), std::string::npos) << r.warning;
            continue;
        }
        // A face that opened over damaged bytes still renders every glyph or refuses it.
        FontFace::GlyphBitmap bitmap;
        // Either result of RenderGlyph passes, so it is not checked; each call only has to return.
        for (uint32_t cp : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{'W'}, uint32_t{'0'}, 0x4E2Du})
            r.face->RenderGlyph(r.face->GlyphIndex(cp), bitmap);
    }
    FontFace::LoadResult ok = FontFace::FromBytes(good, kDejaVu, Font::kBakeSize);
    ASSERT_NE(ok.face, nullptr) << ok.warning;
    // The bake size is the span from descent to ascent, not the size of the em square.
    EXPECT_NEAR(ok.face->Ascent() - ok.face->Descent(), Font::kBakeSize, 0.01f);
    FontFace::GlyphBitmap a;
    ASSERT_TRUE(ok.face->RenderGlyph(ok.face->GlyphIndex('A'), a));
    EXPECT_GT(a.width, 30);
    EXPECT_GT(a.height, 50);
    EXPECT_GT(a.advance, 40);
    EXPECT_EQ(a.bottom, 0);  // 'A' stands on the baseline
}

TEST(FontFaceTest, ADamagedMainFontFallsBackAndADamagedCjkFontCostsOnlyItsGlyphs) {
    if (!std::filesystem::exists(kDejaVu) || !std::filesystem::exists(kDejaVuRegular))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::vector<uint8_t> good = ReadAll(kDejaVu);
    const std::string empty = WriteTemp("empty.ttf", {});
    const std::string cut = WriteTemp("cut.ttf", {good.begin(), good.begin() + 2000});
    const std::string emptyCjk = WriteTemp("empty.ttc", {});
    {
        // Lives in its own block so that its listener is removed before the second collector below
        // is installed.
        LogLines log;
        // The candidates are tried in order. The first two fail, each with a warning that names
        // its file, and the third becomes the font's path.
        std::shared_ptr<Font> font = Font::FromFiles({empty, cut, kDejaVuRegular}, emptyCjk);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Path(), kDejaVuRegular);
        EXPECT_TRUE(log.Has(empty));
        EXPECT_TRUE(log.Has(cut));
        EXPECT_TRUE(log.Has("falls back to " + std::string(kDejaVuRegular)));
        EXPECT_TRUE(font->GetGlyph('H').valid);
        EXPECT_FALSE(font->GetGlyph(0x6E05).valid);  // 清: the CJK font is damaged
        EXPECT_TRUE(log.Has(emptyCjk));
        EXPECT_FALSE(font->GetGlyph(0x7A7A).valid);  // and warned of once
    }
    LogLines log;
    // With no usable candidate there is no font at all, so callers of FromFiles must be ready for
    // null.
    EXPECT_EQ(Font::FromFiles({empty, cut}, ""), nullptr);
    EXPECT_TRUE(log.Has("No usable UI font"));
    // Runs only where the CJK font is installed. The character refused above with the damaged file
    // must be valid with a good one.
    if (std::filesystem::exists(kCjk)) {
        std::shared_ptr<Font> font = Font::FromFiles({kDejaVu}, kCjk);
        EXPECT_TRUE(font->GetGlyph(0x6E05).valid);
    }
}

// A font whose metrics make every glyph thousands of pixels tall: rendering them took seconds
// and filled memory; such glyphs count as damaged and the face stays usable.
TEST(FontFaceTest, GlyphsFarLargerThanTheBakeSizeCountAsDamaged) {
    const std::string path = std::string(HITCH_SOURCE_ASSETS_DIR) + "/../fuzz/corpus/FontFuzz/TallGlyphs.ttf";
    FontFace::LoadResult loaded = FontFace::FromBytes(ReadAll(path), path, 32);
    // The face itself must open: the damage counts per glyph, not for the whole font.
    ASSERT_TRUE(loaded.face) << loaded.warning;
    for (uint32_t codepoint : {U'H', U'I', U'0', U'!'}) {
        const uint32_t glyph = loaded.face->GlyphIndex(codepoint);
        // A character the font lacks would have index 0 and could fail to render for that reason,
        // so this shows that the refusal below concerns a real glyph.
        ASSERT_NE(glyph, 0u) << codepoint;
        FontFace::GlyphBitmap bitmap;
        EXPECT_FALSE(loaded.face->RenderGlyph(glyph, bitmap)) << codepoint;
        EXPECT_TRUE(bitmap.coverage.empty());
    }
    // A glyph of the ordinary font at the same size still renders.
    const std::string good =
        std::string(HITCH_SOURCE_ASSETS_DIR) + "/../fuzz/corpus/FontFuzz/DejaVuSansBoldSubset.ttf";
    // Loaded at the same size of 32, so the refusals above come from the tall font's metrics and
    // not from the size asked for.
    FontFace::LoadResult ordinary = FontFace::FromBytes(ReadAll(good), good, 32);
    ASSERT_TRUE(ordinary.face) << ordinary.warning;
    FontFace::GlyphBitmap bitmap;
    EXPECT_TRUE(ordinary.face->RenderGlyph(ordinary.face->GlyphIndex(U'H'), bitmap));
    EXPECT_GT(bitmap.width, 0);
}

}  // namespace font_face_test
