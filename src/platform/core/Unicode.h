#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hitch::platform {

/// Conversions between the game's UTF-8 text and UTF-16 code units, and the character
/// properties that text helpers need (invariant culture: simple case mappings, Unicode
/// categories). Broken input never throws: a byte sequence that is not UTF-8, or a surrogate
/// without its partner, becomes U+FFFD.
class Unicode {
public:
    static std::u16string ToUtf16(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
    /// The code point starting at `index` (a surrogate pair counts as one); `units` receives
    /// how many code units it takes (1 or 2). A lone surrogate reads as U+FFFD.
    static char32_t CodePointAt(std::u16string_view text, size_t index, size_t& units);
    static void AppendUtf16(std::u16string& out, char32_t codePoint);

    static bool IsLetter(char32_t c);
    static bool IsDigit(char32_t c);  ///< decimal digits of any script
    static bool IsLetterOrDigit(char32_t c);
    /// Space, line and paragraph separators, U+0009–U+000D and U+0085.
    static bool IsWhiteSpace(char32_t c);
    static char32_t ToUpper(char32_t c);
    static char32_t ToLower(char32_t c);
    static std::u16string ToUpper(std::u16string_view text);
    static std::u16string ToLower(std::u16string_view text);
    /// Equal after mapping both to upper case, code point by code point.
    static bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
    /// Without leading and trailing white space.
    static std::u16string_view Trim(std::u16string_view text);

    /// Byte length of the user-perceived character (grapheme cluster) of UTF-8 `text` that
    /// starts at byte `start`; 0 at the end.
    static size_t GraphemeLength(std::string_view text, size_t start);
};

}  // namespace hitch::platform
