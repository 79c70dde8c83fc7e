#pragma once
#include <memory>
#include <string>

#include "platform/uikit/Graphic.h"

namespace hitch::platform {

class FieldReader;

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A graphic showing UTF-8 text in its rectangle: one quad per glyph from the font's atlas,
/// lines broken at '\n' and, when `wrap` is on, between words that overflow the width.
class Text : public Graphic {
public:
    static void Read(Text& component, FieldReader& reader);

    Text();
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }

    float fontSize = 48;    ///< canvas units from descent to ascent
    float lineSpacing = 1;  ///< multiple of the font size
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;

    /// Width and height the text takes when laid out without wrapping, canvas units.
    float PreferredWidth();

    std::shared_ptr<Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::string text_;
    std::shared_ptr<Font> font_;
};

}  // namespace hitch::platform
