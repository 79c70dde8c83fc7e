/*
 * Text helpers for converting, checking, cutting, hashing and encrypting strings, and for reading
 * JSON and query strings. Text comes in and goes out as UTF-8, but most work is done on a UTF-16
 * copy, so lengths and positions count UTF-16 units and not bytes. Number conversion goes through
 * NumberText, with a style chosen for each method. Missing or bad input is handled in three ways,
 * depending on the method: a default value, an empty optional or an exception, so check which one
 * applies before swapping one method for another.
 */
#include "util/StringExtensions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Regex.h"
#include "platform/core/Unicode.h"
#include "platform/sdk/Digest.h"
#include "platform/sdk/KeyStore.h"
#include "util/DateTimeFormat.h"
#include "util/NumberText.h"

namespace hitch {

using platform::Unicode;

namespace {

const char* const kLengthOutOfRange = "length cannot be higher than total string length or less than 0";

// The Unicode helpers and the regexes work on UTF-16. A character above U+FFFF takes two units
// there, a surrogate pair.
std::u16string U16(std::string_view s) {
    return Unicode::ToUtf16(s);
}
std::string U8(std::u16string_view s) {
    return Unicode::ToUtf8(s);
}

std::string Trimmed(std::string_view s) {
    return U8(Unicode::Trim(U16(s)));
}

// True for empty text as well as for text of white space alone.
bool IsBlank(std::string_view s) {
    return Unicode::Trim(U16(s)).empty();
}

/// Code-unit prefix test, optionally ignoring case.
bool HasPrefix(std::u16string_view val, std::u16string_view prefix, bool ignoreCase) {
    if (val.size() < prefix.size()) return false;
    const std::u16string_view head = val.substr(0, prefix.size());
    return ignoreCase ? Unicode::EqualsIgnoreCase(head, prefix) : head == prefix;
}

// The size check comes first because the subtraction below would wrap around for a suffix longer
// than the text. An empty suffix matches any text.
bool HasSuffix(std::u16string_view val, std::u16string_view suffix, bool ignoreCase) {
    if (val.size() < suffix.size()) return false;
    const std::u16string_view tail = val.substr(val.size() - suffix.size());
    return ignoreCase ? Unicode::EqualsIgnoreCase(tail, suffix) : tail == suffix;
}

// Each regex is built on first use and then kept, since compiling a pattern costs far more than
// returning a reference. The language guarantees a single initialisation even with several
// threads.
const platform::Regex& EmailRegex() {
    static const platform::Regex regex(StringExtensions::EmailPattern);
    return regex;
}
const platform::Regex& IPv4Regex() {
    static const platform::Regex regex(StringExtensions::IPv4Pattern);
    return regex;
}
const platform::Regex& LineFeedRegex() {
    static const platform::Regex regex(StringExtensions::LineFeedPattern);
    return regex;
}

// The separator goes between bytes, not after the last: 0x0A 0xFF in upper case with "-" gives
// "0A-FF".
std::string Hex(const std::vector<uint8_t>& bytes, bool upper, const char* separator) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) out += separator;
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// True when every code point passes the test, with spaces ignored: "ab cd" passes a letter test.
// Null, empty and blank text fail, so there must be at least one character to test.
bool AllOf(OptionalText val, bool (*test)(char32_t)) {
    if (!val || val->empty()) return false;
    // Copied into a string because the trimmed view points into a temporary that is gone after
    // this statement.
    std::u16string text(Unicode::Trim(U16(*val)));
    std::erase(text, u' ');
    if (text.empty()) return false;
    for (size_t i = 0; i < text.size();) {
        size_t units = 1;
        const char32_t c = Unicode::CodePointAt(text, i, units);
        if (c == 0xFFFD && text[i] != 0xFFFD) return false;  // a lone surrogate
        if (!test(c)) return false;
        // Steps over both halves of a surrogate pair, so the test sees one whole character.
        i += units;
    }
    return true;
}

bool IsIdentifier(std::string_view name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for bytes above 127.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // A digit is accepted only after the first position: "a1" passes and "1a" does not.
        const bool ok = std::isalpha(c) || c == '_' || (i > 0 && std::isdigit(c));
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// --- Text elements ---

TextElements::iterator::iterator(const std::string* text, size_t at) : text_(text), at_(at) {
    // length_ is the size of the element at at_, and the increment moves on by it. Both must be
    // updated together, or the next step starts inside an element.
    if (text_) length_ = Unicode::GraphemeLength(*text_, at_);
}

TextElements::iterator& TextElements::iterator::operator++() {
    at_ += length_;
    length_ = Unicode::GraphemeLength(*text_, at_);
    return *this;
}

TextElements::iterator TextElements::begin() const {
    // Null text is reported here, when iteration starts, and not when the TextElements is made.
    if (!text_) throw ArgumentNullException("val");
    // The iterator points at the string held by this object and must not outlive it.
    return iterator(&*text_, 0);
}

// --- Conversion ---

int32_t StringExtensions::ToInt32(OptionalText value) {
    // Null, malformed and out-of-range text all give 0, which the caller cannot tell from a real
    // "0". ParseInteger has applied the limits, so the cast loses nothing.
    if (!value) return 0;
    return static_cast<int32_t>(
        NumberText::ParseInteger(*value, NumberText::Integer, INT32_MIN, INT32_MAX).value_or(0));
}

int64_t StringExtensions::ToInt64(OptionalText value) {
    if (!value) return 0;
    return NumberText::ParseInteger(*value, NumberText::Integer, INT64_MIN, INT64_MAX).value_or(0);
}

int16_t StringExtensions::ToInt16(OptionalText value) {
    // The 16-bit limits apply before the cast: "40000" gives 0 and not a wrapped negative number.
    if (!value) return 0;
    return static_cast<int16_t>(
        NumberText::ParseInteger(*value, NumberText::Integer, INT16_MIN, INT16_MAX).value_or(0));
}

double StringExtensions::ToDecimal(OptionalText value) {
    if (!value) return 0;
    // The Number style takes group separators but no exponent: "1,234.5" gives 1234.5 and "1e3"
    // gives 0. ParseDouble also accepts NaN and Infinity, which the finite check below turns into
    // 0.
    const std::optional<double> v = NumberText::ParseDouble(*value, NumberText::Number);
    return v && std::isfinite(*v) ? *v : 0;
}

bool StringExtensions::ToBoolean(OptionalText value) {
    // Unlike the number conversions there is no default: blank or unknown text is an argument
    // error.
    if (!value || IsBlank(*value)) throw ArgumentException("value");
    const std::string v = U8(Unicode::ToLower(Unicode::Trim(U16(*value))));
    if (v == "true" || v == "t" || v == "yes" || v == "y") return true;
    if (v == "false" || v == "f" || v == "no" || v == "n") return false;
    throw ArgumentException("Invalid boolean", "value");
}

bool StringExtensions::IsDateTime(OptionalText data, std::string_view dateFormat) {
    DateTimeFields fields;
    return data && DateTimeFormat::TryParseExact(*data, dateFormat, fields);
}

bool StringExtensions::IsInteger(OptionalText val) {
    // Any is wider than the Integer style ToInt32 uses: "1,000", "(5)" and "1e3" count as integers
    // here, while ToInt32 gives 0 for them.
    return val && NumberText::ParseInteger(*val, NumberText::Any, INT32_MIN, INT32_MAX).has_value();
}

bool StringExtensions::IsNumeric(OptionalText val) {
    // Accepts "NaN" and "Infinity" too, since ParseDouble does.
    return val && NumberText::ParseDouble(*val, NumberText::Any).has_value();
}

std::vector<std::string> StringExtensions::Split(std::string_view str, SplitOptions options,
                                                 std::string_view separator) {
    const std::u16string text = U16(str);
    const std::u16string separators = U16(separator);
    auto isSeparator = [&](char16_t c) {
        // Each unit of separator splits on its own: ",;" splits at either character, not at the
        // pair. An empty separator means white space.
        return separators.empty() ? Unicode::IsWhiteSpace(c) : separators.find(c) != std::u16string::npos;
    };
    const bool removeEmpty =
        static_cast<unsigned>(options) & static_cast<unsigned>(SplitOptions::RemoveEmptyEntries);
    const bool trim = static_cast<unsigned>(options) & static_cast<unsigned>(SplitOptions::TrimEntries);
    std::vector<std::string> pieces;
    size_t start = 0;
    // Runs one step past the end so that the last piece is closed like the others. Thus "a,,b"
    // split at "," gives "a", "" and "b", and empty text gives one empty piece unless empties are
    // removed.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i])) continue;
        std::u16string_view piece(text.data() + start, i - start);
        // Trimming comes before the emptiness test, so with both options set a piece of blanks is
        // dropped as well.
        if (trim) piece = Unicode::Trim(piece);
        if (!(removeEmpty && piece.empty())) pieces.push_back(U8(piece));
        start = i + 1;
    }
    return pieces;
}

template <>
std::string StringExtensions::ConvertPiece<std::string>(const std::string& piece) {
    return piece;
}

namespace {
// Strict counterpart of ToInt32 and its siblings: a bad or out-of-range piece throws with the
// piece and its limits in the message, where they would give 0.
int64_t PieceInteger(const std::string& piece, int64_t min, int64_t max) {
    const std::optional<int64_t> v = NumberText::ParseInteger(piece, NumberText::Integer, min, max);
    if (!v)
        throw FormatException("'" + piece + "' is not an integer in " + std::to_string(min) + " … " +
                              std::to_string(max));
    return *v;
}
}  // namespace

template <>
int32_t StringExtensions::ConvertPiece<int32_t>(const std::string& piece) {
    return static_cast<int32_t>(PieceInteger(piece, INT32_MIN, INT32_MAX));
}
template <>
int64_t StringExtensions::ConvertPiece<int64_t>(const std::string& piece) {
    return PieceInteger(piece, INT64_MIN, INT64_MAX);
}
template <>
int16_t StringExtensions::ConvertPiece<int16_t>(const std::string& piece) {
    return static_cast<int16_t>(PieceInteger(piece, INT16_MIN, INT16_MAX));
}
template <>
double StringExtensions::ConvertPiece<double>(const std::string& piece) {
    // Takes exponents and group separators. The comma is never a decimal point, so "1,5" reads as
    // 15.
    const std::optional<double> v =
        NumberText::ParseDouble(piece, NumberText::Float | NumberText::AllowThousands);
    if (!v) throw FormatException("'" + piece + "' is not a number");
    return *v;
}
template <>
float StringExtensions::ConvertPiece<float>(const std::string& piece) {
    return static_cast<float>(ConvertPiece<double>(piece));
}
template <>
bool StringExtensions::ConvertPiece<bool>(const std::string& piece) {
    // Only the two full words pass, in any case; the short forms ToBoolean knows, such as "yes" or
    // "t", throw here.
    const std::u16string v = Unicode::ToLower(Unicode::Trim(U16(piece)));
    if (v == u"true") return true;
    if (v == u"false") return false;
    throw FormatException("'" + piece + "' is not True or False");
}

// UTF-16 bytes, low byte first: "A" becomes 0x41 0x00. The hash methods digest these bytes, so a
// change here changes every hash they return.
std::vector<uint8_t> StringExtensions::ToBytes(std::string_view val) {
    const std::u16string text = U16(val);
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t u : text) {
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    return bytes;
}

int StringExtensions::GetByteSize(OptionalText val, std::optional<TextEncoding> encoding) {
    if (!val) throw ArgumentException("val");
    if (!encoding) throw ArgumentException("encoding");
    const std::u16string text = U16(*val);
    // Counts a surrogate pair once. For U+1F600 there are two units but one code point, which
    // gives 1 byte in ASCII or Latin1, 4 in UTF8, 4 in Unicode and 4 in UTF32.
    size_t codePoints = 0;
    for (size_t i = 0; i < text.size(); ++codePoints) {
        size_t units = 1;
        Unicode::CodePointAt(text, i, units);
        i += units;
    }
    switch (*encoding) {
        case TextEncoding::ASCII:
        case TextEncoding::Latin1:
            return static_cast<int>(codePoints);
        case TextEncoding::UTF8:
            return static_cast<int>(U8(text).size());
        case TextEncoding::Unicode:
        case TextEncoding::BigEndianUnicode:
            return static_cast<int>(text.size() * 2);
        case TextEncoding::UTF32:
            return static_cast<int>(codePoints * 4);
    }
    // Reached only for a value outside the listed encodings.
    return 0;
}

std::optional<int> StringExtensions::GetLength(OptionalText val) {
    if (!val) return std::nullopt;
    // Counts UTF-16 units: "é" is 1, although it takes two bytes in UTF-8.
    return static_cast<int>(U16(*val).size());
}

std::string StringExtensions::Format(std::string_view value, const FormatArgument& arg0) {
    return CompositeFormat::Format(value, {arg0});
}

std::string StringExtensions::Format(std::string_view value, const std::vector<FormatArgument>& args) {
    return CompositeFormat::Format(value, args);
}

// --- Emptiness, length and shape ---

std::string StringExtensions::GetEmptyStringIfNull(OptionalText val) {
    // Text that is present comes back trimmed, not as it was given.
    return val ? Trimmed(*val) : std::string();
}

std::optional<std::string> StringExtensions::GetNullIfEmptyString(OptionalText myValue) {
    if (!myValue || IsBlank(*myValue)) return std::nullopt;
    return Trimmed(*myValue);
}

std::string StringExtensions::GetDefaultIfEmpty(OptionalText myValue, std::string_view defaultValue) {
    if (!myValue || IsBlank(*myValue)) return std::string(defaultValue);
    return Trimmed(*myValue);
}

bool StringExtensions::IsMinLength(OptionalText val, int minCharLength) {
    // Compared as signed 64-bit values: against an unsigned size, a negative minimum would turn
    // into a huge number. Null fails each of these length checks, even a minimum of 0.
    return val && static_cast<int64_t>(U16(*val).size()) >= minCharLength;
}

bool StringExtensions::IsMaxLength(OptionalText val, int maxCharLength) {
    return val && static_cast<int64_t>(U16(*val).size()) <= maxCharLength;
}

bool StringExtensions::IsLength(OptionalText val, int minCharLength, int maxCharLength) {
    if (!val) return false;
    const auto length = static_cast<int64_t>(U16(*val).size());
    return length >= minCharLength && length <= maxCharLength;
}

bool StringExtensions::IsAlpha(OptionalText val) {
    return AllOf(val, &Unicode::IsLetter);
}

bool StringExtensions::IsAlphaNumeric(OptionalText val) {
    return AllOf(val, &Unicode::IsLetterOrDigit);
}

bool StringExtensions::IsEmailAddress(std::string_view email) {
    return EmailRegex().IsMatch(U16(email));
}

bool StringExtensions::IsValidIPv4(OptionalText val) {
    return val && !val->empty() && IPv4Regex().IsMatch(U16(*val));
}

// --- Pieces and edits ---

std::string StringExtensions::Capitalize(std::string_view s) {
    const std::u16string text = U16(s);
    if (text.empty()) return std::string();
    // Finds how many units the first character takes, so that a surrogate pair is upper-cased
    // whole. The rest is lowered: "hELLO" becomes "Hello".
    size_t units = 1;
    Unicode::CodePointAt(text, 0, units);
    return U8(Unicode::ToUpper(std::u16string_view(text).substr(0, units)) +
              Unicode::ToLower(std::u16string_view(text).substr(units)));
}

std::optional<std::string> StringExtensions::FirstCharacter(OptionalText val) {
    if (!val || val->empty()) return std::nullopt;
    return U8(U16(*val).substr(0, 1));
}

std::optional<std::string> StringExtensions::LastCharacter(OptionalText val) {
    if (!val || val->empty()) return std::nullopt;
    const std::u16string text = U16(*val);
    return U8(text.substr(text.size() - 1));
}

std::string StringExtensions::Left(OptionalText val, int length) {
    if (!val || val->empty()) throw ArgumentException("val");
    const std::u16string text = U16(*val);
    // The sign is tested first, because the cast would turn a negative length into a huge one. A
    // length equal to the text's is allowed and returns all of it.
    if (length < 0 || static_cast<size_t>(length) > text.size())
        throw ArgumentOutOfRangeException("length", kLengthOutOfRange);
    return U8(text.substr(0, static_cast<size_t>(length)));
}

std::string StringExtensions::Right(OptionalText val, int length) {
    if (!val || val->empty()) throw ArgumentException("val");
    const std::u16string text = U16(*val);
    if (length < 0 || static_cast<size_t>(length) > text.size())
        throw ArgumentOutOfRangeException("length", kLengthOutOfRange);
    return U8(text.substr(text.size() - static_cast<size_t>(length)));
}

std::string StringExtensions::Truncate(OptionalText s, int maxLength) {
    if (maxLength <= 0 || !s || s->empty()) return std::string();
    const std::u16string text = U16(*s);
    // The dots come on top of maxLength: "abcdef" cut to 3 gives "abc...", six characters long.
    // Text that fits is returned unchanged.
    if (text.size() > static_cast<size_t>(maxLength))
        return U8(text.substr(0, static_cast<size_t>(maxLength))) + "...";
    return std::string(*s);
}

std::string StringExtensions::Reverse(std::string_view val) {
    const std::u16string text = U16(val);
    std::u16string out;
    out.reserve(text.size());
    // i is one past the next unit to copy, so the loop ends at 0 without going below it.
    for (size_t i = text.size(); i > 0;) {
        // A pair reversed unit by unit would be two broken halves.
        if (i >= 2 && text[i - 1] >= 0xDC00 && text[i - 1] <= 0xDFFF && text[i - 2] >= 0xD800 &&
            text[i - 2] <= 0xDBFF) {
            out += text[i - 2];
            out += text[i - 1];
            i -= 2;
        } else {
            out += text[--i];
        }
    }
    return U8(out);
}

std::string StringExtensions::RemoveChars(std::string_view s, std::string_view chars) {
    const std::u16string remove = U16(chars);
    std::u16string text = U16(s);
    std::erase_if(text, [&](char16_t c) { return remove.find(c) != std::u16string::npos; });
    return U8(text);
}

std::string StringExtensions::ReplaceLineFeeds(std::string_view val) {
    return U8(LineFeedRegex().Replace(U16(val), u""));
}

std::string StringExtensions::ReverseSlash(std::string_view val, int direction) {
    std::string out(val);
    // 0 turns slashes into backslashes and 1 does the opposite; with another direction the text is
    // returned unchanged.
    if (direction == 0)
        std::replace(out.begin(), out.end(), '/', '\\');
    else if (direction == 1)
        std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string StringExtensions::ParseStringToCsv(OptionalText val) {
    // Null gives a pair of quotes with nothing between them, so the field still has its place in
    // the row.
    const std::string text = val ? Trimmed(*val) : std::string();
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a field is written twice: say "hi" becomes "say ""hi""".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

bool StringExtensions::StartsWithIgnoreCase(OptionalText val, OptionalText prefix) {
    if (!val) throw ArgumentNullException("val", "val parameter is null");
    if (!prefix) throw ArgumentNullException("prefix", "prefix parameter is null");
    // Case is ignored here, while DoesNotStartWith compares exactly, so the two are not opposites:
    // "Abc" with "a" is true for both.
    return HasPrefix(U16(*val), U16(*prefix), true);
}

bool StringExtensions::EndsWithIgnoreCase(OptionalText val, OptionalText suffix) {
    if (!val) throw ArgumentNullException("val", "val parameter is null");
    if (!suffix) throw ArgumentNullException("suffix", "suffix parameter is null");
    return HasSuffix(U16(*val), U16(*suffix), true);
}

bool StringExtensions::DoesNotStartWith(OptionalText val, OptionalText prefix) {
    // Null on either side counts as not starting with the prefix, where StartsWithIgnoreCase
    // throws.
    return !val || !prefix || !HasPrefix(U16(*val), U16(*prefix), false);
}

bool StringExtensions::DoesNotEndWith(OptionalText val, OptionalText suffix) {
    return !val || !suffix || !HasSuffix(U16(*val), U16(*suffix), false);
}

std::string StringExtensions::RemovePrefix(std::string_view val, std::string_view prefix, bool ignoreCase) {
    const std::u16string text = U16(val), affix = U16(prefix);
    if (!HasPrefix(text, affix, ignoreCase)) return std::string(val);
    // Cut by the length of the prefix, not by its text, so with ignoreCase "ABCdef" without "abc"
    // gives "def".
    return U8(std::u16string_view(text).substr(affix.size()));
}

std::optional<std::string> StringExtensions::RemoveSuffix(std::string_view val, std::string_view suffix,
                                                          bool ignoreCase) {
    // Unlike RemovePrefix, an absent suffix gives no text: callers tell "had the suffix" by it.
    const std::u16string text = U16(val), affix = U16(suffix);
    if (!HasSuffix(text, affix, ignoreCase)) return std::nullopt;
    return U8(std::u16string_view(text).substr(0, text.size() - affix.size()));
}

std::optional<std::string> StringExtensions::AppendPrefixIfMissing(OptionalText val, std::string_view prefix,
                                                                   bool ignoreCase) {
    if (!val) return std::nullopt;
    // Empty text stays empty and does not become the bare prefix. With ignoreCase, a prefix in
    // other letter case counts as present and is kept as it is.
    if (val->empty() || HasPrefix(U16(*val), U16(prefix), ignoreCase)) return std::string(*val);
    return std::string(prefix) + std::string(*val);
}

std::optional<std::string> StringExtensions::AppendSuffixIfMissing(OptionalText val, std::string_view suffix,
                                                                   bool ignoreCase) {
    if (!val) return std::nullopt;
    if (val->empty() || HasSuffix(U16(*val), U16(suffix), ignoreCase)) return std::string(*val);
    return std::string(*val) + std::string(suffix);
}

int StringExtensions::CountOccurrences(std::string_view val, std::string_view stringToMatch) {
    // stringToMatch is compiled as a pattern and not taken literally: "a.c" also counts "abc".
    // Case is ignored, and the pattern is compiled again on each call.
    const platform::Regex pattern(stringToMatch, platform::Regex::IgnoreCase);
    return pattern.Count(U16(val));
}

TextElements StringExtensions::ToTextElements(OptionalText val) {
    // Takes its own copy, so the caller's text may go away. Null is passed on and throws only when
    // iteration begins.
    return TextElements(val ? std::optional<std::string>(std::string(*val)) : std::nullopt);
}

// --- Hashing, encryption and structured text ---

std::string StringExtensions::CreateHashSha256(OptionalText val) {
    if (!val || val->empty()) throw ArgumentException("val");
    // Digests the UTF-16 bytes from ToBytes, so the result differs from a SHA-256 taken over the
    // same text in UTF-8. The output is 64 lower-case hex digits.
    const std::vector<uint8_t> bytes = ToBytes(*val);
    return Hex(platform::Digest::Sha256(bytes.data(), bytes.size()), false, "");
}

std::string StringExtensions::CreateHashSha512(OptionalText val) {
    if (!val || val->empty()) throw ArgumentException("val");
    const std::vector<uint8_t> bytes = ToBytes(*val);
    return Hex(platform::Digest::Sha512(bytes.data(), bytes.size()), false, "");
}

std::string StringExtensions::Encrypt(std::string_view stringToEncrypt, std::string_view key) {
    if (key.empty()) throw ArgumentException("key");
    // Takes the UTF-8 bytes as they are, unlike the hashes, which go through ToBytes.
    const std::vector<uint8_t> message(stringToEncrypt.begin(), stringToEncrypt.end());
    platform::KeyStore store = platform::KeyStore::Default();
    // Upper-case pairs joined by dashes, such as "0A-FF", the form Decrypt splits again.
    return Hex(store.Encrypt(key, message), true, "-");
}

std::string StringExtensions::Decrypt(std::string_view stringToDecrypt, std::string_view key) {
    if (key.empty()) throw ArgumentException("key");
    std::vector<uint8_t> cipher;
    size_t start = 0;
    // One pair per round, with the last ending at the end of the text. Empty text still makes one
    // round, whose empty pair is rejected below.
    while (start <= stringToDecrypt.size()) {
        size_t dash = stringToDecrypt.find('-', start);
        if (dash == std::string_view::npos) dash = stringToDecrypt.size();
        const std::string_view pair = stringToDecrypt.substr(start, dash - start);
        // Checked by hand because std::stoi alone would let through a pair such as "+5" or " 5".
        // The message quotes at most eight characters of a bad piece.
        if (pair.size() != 2 || !std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1])))
            throw FormatException("'" + std::string(pair.substr(0, 8)) + "' is not a hexadecimal byte");
        cipher.push_back(static_cast<uint8_t>(std::stoi(std::string(pair), nullptr, 16)));
        start = dash + 1;
    }
    platform::KeyStore store = platform::KeyStore::Default();
    const std::vector<uint8_t> message = store.Decrypt(key, cipher);
    return U8(U16(std::string_view(reinterpret_cast<const char*>(message.data()), message.size())));
}

std::map<std::string, nlohmann::json> StringExtensions::JsonToDictionary(OptionalText val) {
    // Empty text is reported in the same way as null. Malformed JSON leaves as the parser's own
    // exception from the next line.
    if (!val || val->empty()) throw ArgumentNullException("val");
    const nlohmann::json doc = nlohmann::json::parse(*val);
    if (!doc.is_object()) throw ArgumentException("The text is not a JSON object", "val");
    std::map<std::string, nlohmann::json> out;
    for (const auto& [name, value] : doc.items()) out.emplace(name, value);
    return out;
}

std::optional<std::map<std::string, std::string>> StringExtensions::QueryStringToDictionary(
    OptionalText queryString) {
    // Without a "?" and, further down, a "=" the text does not count as a query string and gives
    // an empty optional, not an empty map.
    if (!queryString || IsBlank(*queryString) || queryString->find('?') == std::string_view::npos)
        return std::nullopt;
    std::string query(*queryString);
    std::erase(query, '?');
    if (query.find('=') == std::string::npos) return std::nullopt;
    std::map<std::string, std::string> out;
    size_t start = 0;
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        if (amp == std::string::npos) amp = query.size();
        const std::string_view part = std::string_view(query).substr(start, amp - start);
        // Moved on before the skip below; otherwise an empty part, as in "a=1&&b=2", would loop
        // for ever.
        start = amp + 1;
        if (part.empty()) continue;
        const size_t eq = part.find('=');
        // Names are trimmed and lower-cased, so "?A=1&b=2&a=3" gives a = 3 and b = 2: a later
        // duplicate replaces the earlier one.
        const std::string name = U8(Unicode::ToLower(Unicode::Trim(U16(part.substr(0, eq)))));
        // A part without "=" gets an empty value. Only the first "=" divides, so "k=a=b" gives k
        // the value "a=b". Values are stored as written, with no percent decoding.
        out[name] = eq == std::string_view::npos ? std::string() : std::string(part.substr(eq + 1));
    }
    return out;
}

// Builds a filter expression from a JSON object: {"Name":"Al","Age":3} gives Age.StartsWith("3")
// and Name.StartsWith("Al"). The fields come in name order because the JSON library keeps objects
// sorted by key.
std::string StringExtensions::CreateParameters(std::string_view value, bool useOr) {
    if (IsBlank(value)) return std::string();
    const nlohmann::json doc = nlohmann::json::parse(value);
    if (!doc.is_object()) throw ArgumentException("The filter is not a JSON object", "value");
    std::string out;
    for (const auto& [name, field] : doc.items()) {
        // Fields with no name, null or blank text add no condition. They are skipped before the
        // name check, so a bad name with a blank value does not throw.
        if (name.empty() || field.is_null()) continue;
        // Strings are taken bare, since dump would add JSON quotes of its own; other values use
        // their JSON text, so true becomes "true".
        const std::string raw = field.is_string() ? field.get<std::string>() : field.dump();
        const std::string text = Trimmed(raw);
        if (text.empty()) continue;
        // The name is written into the expression without quotes, so it has to be a plain
        // identifier to keep the expression well formed.
        if (!IsIdentifier(name)) throw ArgumentException("'" + name + "' is not a field name", "value");
        std::string escaped;
        for (char c : text) {
            // Quotes and backslashes get a backslash and line breaks become \n or \r, so the value
            // stays inside its quoted literal on one line.
            if (c == '"' || c == '\\') escaped += '\\';
            if (c == '\n') {
                escaped += "\\n";
                continue;
            }
            if (c == '\r') {
                escaped += "\\r";
                continue;
            }
            escaped += c;
        }
        // The joining word goes in only when a condition is already there, so skipped fields leave
        // no stray "and" or "or".
        if (!out.empty()) out += useOr ? " or " : " and ";
        out += name + ".StartsWith(\"" + escaped + "\")";
    }
    return out;
}

}  // namespace hitch
