/*
 * Lays out UTF-8 text and emits a textured quad for each visible glyph. A string is decoded to
 * codepoints, split into lines measured in the font's bake pixels, then scaled to canvas units and
 * aligned in the rectangle. Measuring and drawing share these steps, and also two per-thread
 * scratch buffers that each call overwrites.
 */
#include "platform/uikit/Text.h"

#include <utf8proc.h>

#include <vector>

#include "platform/render/Texture.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/RectTransform.h"

namespace hitch::platform {

namespace {
// The range is half open: `end` is the first codepoint not drawn on this line.
struct Line {
    size_t begin = 0, end = 0;  // codepoint range
    float width = 0;            // bake pixels
};

// Consumes at least one byte per round, so malformed input cannot stall the loop: 'A', a stray
// 0xFF and 'B' decode to three codepoints, the middle one U+FFFD.
void Decode(const std::string& s, std::vector<uint32_t>& out) {
    out.clear();
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        if (n <= 0) {  // a broken byte shows as U+FFFD and is skipped
            cp = 0xFFFD;
            n = 1;
        }
        out.push_back(static_cast<uint32_t>(cp));
        p += n;
        left -= n;
    }
}

// Includes the kerning towards the next codepoint. Line breaking and drawing both step by this
// value, so measured widths match the drawn ones.
float Advance(Font& font, const std::vector<uint32_t>& cps, size_t i) {
    float a = font.GetGlyph(cps[i]).advance;
    if (i + 1 < cps.size()) a += font.Kerning(cps[i], cps[i + 1]);
    return a;
}

/// Breaks at '\n' and, with a width limit, after the last space that fits.
void BreakLines(Font& font, const std::vector<uint32_t>& cps, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    Line line;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') {
            line.end = i;
            lines.push_back(line);
            // The newline belongs to neither line. Text ending in one therefore gets a last, empty
            // line.
            line = Line{i + 1, i + 1, 0};
            lastSpace = SIZE_MAX;
            continue;
        }
        const float a = Advance(font, cps, i);
        // A space never forces a break and may hang past the edge. The first codepoint of a line
        // is accepted whatever its width, so a very narrow rectangle cannot produce endless empty
        // lines.
        if (maxWidth > 0 && line.width + a > maxWidth && i > line.begin && cps[i] != ' ') {
            if (lastSpace != SIZE_MAX) {
                lines.push_back(Line{line.begin, lastSpace, widthAtSpace});
                line.begin = lastSpace + 1;
                line.width = 0;
                // The part of the word already passed moves to the new line and is measured again.
                // With advances of 10 and a limit of 45, "aa bb" overflows at the last b: the line
                // "aa" is stored with width 20, and the new one restarts at 10 for the first b.
                for (size_t k = line.begin; k < i; ++k) line.width += Advance(font, cps, k);
            } else if (cps[i] > 0x2E80) {  // CJK text breaks between any two characters
                line.end = i;
                lines.push_back(line);
                line = Line{i, i, 0};
            }
            // The remembered space lies before the new line's start and must not be used for
            // another break.
            lastSpace = SIZE_MAX;
        }
        if (cps[i] == ' ') {
            lastSpace = i;
            // Taken before the space is added, so a space at a break does not shift centred or
            // right-aligned text.
            widthAtSpace = line.width;
        }
        line.width += a;
    }
    line.end = cps.size();
    // Runs even for empty input, so there is at least one line and `size() - 1` in OnPopulateMesh
    // cannot wrap around.
    lines.push_back(line);
}

thread_local std::vector<uint32_t> tCodepoints;
thread_local std::vector<Line> tLines;
}  // namespace

Text::Text() : font_(Font::Default()) {}

std::shared_ptr<Texture> Text::MainTexture() const {
    return font_ ? font_->AtlasTexture() : nullptr;
}

float Text::PreferredWidth() {
    if (!font_ || text_.empty()) return 0;
    Decode(text_, tCodepoints);
    // A limit of 0 turns wrapping off, leaving only newlines to split the text; the widest line
    // decides.
    BreakLines(*font_, tCodepoints, 0, tLines);
    float w = 0;
    for (auto& l : tLines) w = std::max(w, l.width);
    return w * fontSize / (font_->Ascent() - font_->Descent());
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = GetRectTransform();
    if (!rt || !font_ || text_.empty() || fontSize <= 0) return;
    Font& font = *font_;
    const Rect r = rt->GetRect();
    const float scale = fontSize / (font.Ascent() - font.Descent());
    Decode(text_, tCodepoints);
    // The limit is converted to bake pixels to match the advances: 300 canvas units at scale 0.5
    // allow 600.
    BreakLines(font, tCodepoints, wrap ? r.width / scale : 0, tLines);

    const float lineHeight = fontSize * lineSpacing;
    // The first line takes the font size and each further one a line step: size 40, spacing 1.5
    // and three lines give 40 + 2 × 60 = 160.
    const float blockHeight = fontSize + lineHeight * static_cast<float>(tLines.size() - 1);
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float top = r.yMax();
    if (row == 1)
        top = r.center().y + blockHeight * 0.5f;
    else if (row == 2)
        top = r.yMin() + blockHeight;

    UIVertex v;
    v.color = color_;
    for (size_t li = 0; li < tLines.size(); ++li) {
        const Line& line = tLines[li];
        const float width = line.width * scale;
        float x = r.xMin();
        if (column == 1)
            x = r.center().x - width * 0.5f;
        else if (column == 2)
            x = r.xMax() - width;
        const float baseline = top - font.Ascent() * scale - lineHeight * static_cast<float>(li);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = font.GetGlyph(tCodepoints[i]);
            // Glyphs without width get no quad but still move the pen below.
            if (g.width > 0) {
                const float x0 = x + g.x0 * scale, y0 = baseline + g.y0 * scale;
                const float x1 = x0 + g.width * scale, y1 = y0 + g.height * scale;
                UIVertex bl = v, tl = v, tr = v, br = v;
                bl.position = {x0, y0, 0};
                tl.position = {x0, y1, 0};
                tr.position = {x1, y1, 0};
                br.position = {x1, y0, 0};
                bl.uv0 = {g.u0, g.v0};
                tl.uv0 = {g.u0, g.v1};
                tr.uv0 = {g.u1, g.v1};
                br.uv0 = {g.u1, g.v0};
                vh.AddQuad(bl, tl, tr, br);
            }
            x += Advance(font, tCodepoints, i) * scale;
        }
    }
}

}  // namespace hitch::platform
