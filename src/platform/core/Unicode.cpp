/*
 * Converts between UTF-8 and UTF-16, and classifies, changes case, trims and measures text by code
 * point, with the character data taken from utf8proc. Malformed input never fails a conversion:
 * broken bytes and lone surrogates become U+FFFD. CodePointAt and AppendUtf16 are the pair that
 * reads and writes UTF-16, and the conversions and case mapping are loops over them.
 */
#include "platform/core/Unicode.h"

#include <utf8proc.h>

namespace hitch::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

void AppendUtf8(std::string& out, char32_t c) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

utf8proc_category_t Category(char32_t c) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(c));
}

}  // namespace

std::u16string Unicode::ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: a sequence of one to three bytes gives one unit, four bytes give two,
    // and a broken byte gives one.
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
    auto left = static_cast<utf8proc_ssize_t>(utf8.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        // Each broken byte yields its own replacement character. Stepping by 1 also keeps the loop
        // moving, since n is zero or negative here.
        if (n <= 0) {
            cp = kReplacement;
            n = 1;
        }
        AppendUtf16(out, static_cast<char32_t>(cp));
        p += n;
        left -= n;
    }
    return out;
}

std::string Unicode::ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size();) {
        size_t units = 1;
        AppendUtf8(out, CodePointAt(utf16, i, units));
        i += units;
    }
    return out;
}

// The index must lie inside the text. `units` tells the caller how far to advance: 2 for a valid
// surrogate pair, otherwise 1.
char32_t Unicode::CodePointAt(std::u16string_view text, size_t index, size_t& units) {
    units = 1;
    const char16_t u = text[index];
    if (IsHighSurrogate(u)) {
        if (index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
            units = 2;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[index + 1] - 0xDC00);
        }
        return kReplacement;
    }
    return IsLowSurrogate(u) ? kReplacement : u;
}

void Unicode::AppendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        // The reverse of CodePointAt: 0x1F600 leaves 0xF600, whose upper bits 0x3D and lower ten
        // bits 0x200 give D83D DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

bool Unicode::IsLetter(char32_t c) {
    switch (Category(c)) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
            return true;
        default:
            return false;
    }
}

bool Unicode::IsDigit(char32_t c) {
    // Decimal digits of any script count; superscripts and Roman numeral characters have other
    // categories and do not.
    return Category(c) == UTF8PROC_CATEGORY_ND;
}

bool Unicode::IsLetterOrDigit(char32_t c) {
    return IsLetter(c) || IsDigit(c);
}

bool Unicode::IsWhiteSpace(char32_t c) {
    // Tab, the line breaks and U+0085 are control characters in Unicode's categories, so the
    // separator test below would miss them.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    const utf8proc_category_t cat = Category(c);
    return cat == UTF8PROC_CATEGORY_ZS || cat == UTF8PROC_CATEGORY_ZL || cat == UTF8PROC_CATEGORY_ZP;
}

char32_t Unicode::ToUpper(char32_t c) {
    // Maps one code point to one, so a letter whose full uppercase form is several characters is
    // never expanded.
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

char32_t Unicode::ToLower(char32_t c) {
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

namespace {

std::u16string MapCase(std::u16string_view text, char32_t (*map)(char32_t)) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t units = 1;
        // kReplacement comes back both for a lone surrogate and for a real U+FFFD in the text;
        // comparing with the source unit tells them apart.
        const char32_t c = Unicode::CodePointAt(text, i, units);
        // A lone surrogate stays as it is: it has no case, and keeping it keeps the length.
        if (c == kReplacement && text[i] != kReplacement)
            out += text[i];
        else
            Unicode::AppendUtf16(out, map(c));
        i += units;
    }
    return out;
}

}  // namespace

std::u16string Unicode::ToUpper(std::u16string_view text) {
    return MapCase(text, [](char32_t c) { return Unicode::ToUpper(c); });
}

std::u16string Unicode::ToLower(std::u16string_view text) {
    return MapCase(text, [](char32_t c) { return Unicode::ToLower(c); });
}

bool Unicode::EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    // Comparing uppercase forms also matches lowercase letters that share one, such as the two
    // Greek small sigmas.
    return ToUpper(a) == ToUpper(b);
}

std::u16string_view Unicode::Trim(std::u16string_view text) {
    // Testing single units is enough: no white space lies above U+FFFF, and surrogates are not
    // white space. The result is a view into the caller's text and lives only as long as that
    // does.
    size_t begin = 0, end = text.size();
    while (begin < end && IsWhiteSpace(text[begin])) ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Counts the bytes of the one user-perceived character at `start`, which must be the first byte of
// a code point. An "e" followed by the combining accent U+0301 gives 1 + 2 = 3.
size_t Unicode::GraphemeLength(std::string_view text, size_t start) {
    if (start >= text.size()) return 0;
    const auto* base = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_int32_t state = 0;
    // Negative until a first code point has been read, so no break is looked for in front of it.
    utf8proc_int32_t previous = -1;
    size_t at = start;
    while (at < text.size()) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n =
            utf8proc_iterate(base + at, static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
        if (n <= 0) {  // a broken byte is a character of its own
            if (previous >= 0) break;
            return 1;
        }
        // The state carries over between calls because some breaks depend on more than two
        // neighbours, as in a row of flags, where the indicators pair up.
        if (previous >= 0 && utf8proc_grapheme_break_stateful(previous, cp, &state)) break;
        previous = cp;
        at += static_cast<size_t>(n);
    }
    return at - start;
}

}  // namespace hitch::platform
