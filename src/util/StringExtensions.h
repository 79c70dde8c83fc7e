#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "util/ArgumentException.h"
#include "util/CompositeFormat.h"

namespace hitch {

/// Text that may be missing (the helpers say what they do then).
using OptionalText = std::optional<std::string_view>;

/// Encodings whose byte counts GetByteSize gives.
enum class TextEncoding { ASCII, Latin1, UTF8, Unicode /* UTF-16 little-endian */, BigEndianUnicode, UTF32 };

enum class SplitOptions : unsigned { None = 0, RemoveEmptyEntries = 1, TrimEntries = 2 };
constexpr SplitOptions operator|(SplitOptions a, SplitOptions b) {
    return static_cast<SplitOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

/// The user-perceived characters (grapheme clusters) of a text, produced one at a time.
/// Missing text throws ArgumentNullException("val") when the sequence is first advanced.
class TextElements {
public:
    class iterator {
    public:
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const std::string* text, size_t at);
        std::string operator*() const { return text_->substr(at_, length_); }
        iterator& operator++();
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        const std::string* text_ = nullptr;
        size_t at_ = 0, length_ = 0;
    };
    explicit TextElements(std::optional<std::string> text) : text_(std::move(text)) {}
    iterator begin() const;
    iterator end() const { return iterator(nullptr, text_ ? text_->size() : 0); }

private:
    std::optional<std::string> text_;
};

/// General text helpers. Text is UTF-8 at the interface; lengths, positions and character
/// tests count UTF-16 code units, as the helpers always have. A cut through a surrogate pair
/// (Left, Right, Truncate of text outside the Basic Multilingual Plane) leaves U+FFFD there.
/// Regular expressions follow .NET's rules (see platform::Regex).
class StringExtensions {
public:
    static constexpr const char* EmailPattern =
        R"(^[a-zA-Z][\w\.-]*[a-zA-Z0-9]@[a-zA-Z0-9][\w\.-]*[a-zA-Z0-9]\.[a-zA-Z][a-zA-Z\.]*[a-zA-Z]$)";
    static constexpr const char* IPv4Pattern =
        R"((?:^|\s)([a-z]{3,6}(?=://))?(://)?((?:25[0-5]|2[0-4]\d|[01]?\d\d?)\.(?:25[0-5]|2[0-4]\d|[01]?\d\d?)\.(?:25[0-5]|2[0-4]\d|[01]?\d\d?)\.(?:25[0-5]|2[0-4]\d|[01]?\d\d?))(?::(\d{2,5}))?(?:\s|$))";
    static constexpr const char* LineFeedPattern = R"(^[\r\n]+|\.|[\r\n]+$)";

    // Conversion. Numbers parse in the invariant culture; text that does not parse gives 0.
    static int32_t ToInt32(OptionalText value);
    static int64_t ToInt64(OptionalText value);
    static int16_t ToInt16(OptionalText value);
    /// There is no decimal type here: the value as a double.
    static double ToDecimal(OptionalText value);
    /// "true", "t", "yes", "y" / "false", "f", "no", "n" in any case, white space around.
    /// Throws ArgumentException "Invalid boolean" for other text and "value" for blank text.
    static bool ToBoolean(OptionalText value);
    static bool IsDateTime(OptionalText data, std::string_view dateFormat);
    static bool IsInteger(OptionalText val);
    static bool IsNumeric(OptionalText val);
    /// Splits at any of the characters of `separator` (white space when it is empty) and
    /// converts each piece; throws FormatException for a piece that does not convert.
    template <class T>
    static std::vector<T> SplitTo(std::string_view str, std::string_view separator) {
        return SplitTo<T>(str, SplitOptions::None, separator);
    }
    template <class T>
    static std::vector<T> SplitTo(std::string_view str, SplitOptions options, std::string_view separator) {
        std::vector<T> out;
        for (const std::string& piece : Split(str, options, separator)) out.push_back(ConvertPiece<T>(piece));
        return out;
    }
    /// UTF-16 little-endian bytes, two per code unit.
    static std::vector<uint8_t> ToBytes(std::string_view val);
    static int GetByteSize(OptionalText val, std::optional<TextEncoding> encoding);
    static std::optional<int> GetLength(OptionalText val);
    static std::string Format(std::string_view value, const FormatArgument& arg0);
    static std::string Format(std::string_view value, const std::vector<FormatArgument>& args);

    // Emptiness, length and shape.
    static bool IsNull(OptionalText val) { return !val.has_value(); }
    static bool IsNullOrEmpty(OptionalText val) { return !val || val->empty(); }
    static std::string GetEmptyStringIfNull(OptionalText val);
    static std::optional<std::string> GetNullIfEmptyString(OptionalText myValue);
    static std::string GetDefaultIfEmpty(OptionalText myValue, std::string_view defaultValue);
    static bool IsMinLength(OptionalText val, int minCharLength);
    static bool IsMaxLength(OptionalText val, int maxCharLength);
    /// minCharLength ≤ length ≤ maxCharLength.
    static bool IsLength(OptionalText val, int minCharLength, int maxCharLength);
    /// After trimming and removing spaces, something is left and all of it is letters (or digits).
    static bool IsAlpha(OptionalText val);
    static bool IsAlphaNumeric(OptionalText val);
    static bool IsEmailAddress(std::string_view email);
    static bool IsValidIPv4(OptionalText val);

    // Pieces and edits.
    static std::string Capitalize(std::string_view s);
    static std::optional<std::string> FirstCharacter(OptionalText val);
    static std::optional<std::string> LastCharacter(OptionalText val);
    static std::string Left(OptionalText val, int length);
    static std::string Right(OptionalText val, int length);
    static std::string Truncate(OptionalText s, int maxLength);
    /// The code units in reverse order, a surrogate pair kept as one character.
    static std::string Reverse(std::string_view val);
    static std::string Replace(std::string_view s, std::string_view chars) { return RemoveChars(s, chars); }
    static std::string RemoveChars(std::string_view s, std::string_view chars);
    static std::string ReplaceLineFeeds(std::string_view val);
    static std::string ReverseSlash(std::string_view val, int direction);
    static std::string ParseStringToCsv(OptionalText val);
    static bool StartsWithIgnoreCase(OptionalText val, OptionalText prefix);
    static bool EndsWithIgnoreCase(OptionalText val, OptionalText suffix);
    static bool DoesNotStartWith(OptionalText val, OptionalText prefix);
    static bool DoesNotEndWith(OptionalText val, OptionalText suffix);
    static std::string RemovePrefix(std::string_view val, std::string_view prefix, bool ignoreCase = true);
    /// `val` without the suffix when it ends with it; otherwise none.
    static std::optional<std::string> RemoveSuffix(std::string_view val, std::string_view suffix,
                                                   bool ignoreCase = true);
    static std::optional<std::string> AppendPrefixIfMissing(OptionalText val, std::string_view prefix,
                                                            bool ignoreCase = true);
    static std::optional<std::string> AppendSuffixIfMissing(OptionalText val, std::string_view suffix,
                                                            bool ignoreCase = true);
    /// Case-insensitive matches of `stringToMatch` taken as a regular expression.
    static int CountOccurrences(std::string_view val, std::string_view stringToMatch);
    static TextElements ToTextElements(OptionalText val);

    // Hashing, encryption and structured text.
    /// Lower-case hexadecimal digest of ToBytes(val); ArgumentException "val" for missing or
    /// empty text.
    static std::string CreateHashSha256(OptionalText val);
    static std::string CreateHashSha512(OptionalText val);
    /// RSA-OAEP with the key of the platform key container `key` (made on first use), as
    /// upper-case hexadecimal byte pairs joined by "-".
    static std::string Encrypt(std::string_view stringToEncrypt, std::string_view key);
    static std::string Decrypt(std::string_view stringToDecrypt, std::string_view key);
    /// Throws ArgumentNullException("val") for missing or empty text, and nlohmann's parse
    /// error for text that is not a JSON object.
    static std::map<std::string, nlohmann::json> JsonToDictionary(OptionalText val);
    /// Json is a parameter only so that this header needs nlohmann's declarations alone; the
    /// caller includes <nlohmann/json.hpp>.
    template <class T, class Json = nlohmann::json>
    static T JsonToObject(std::string_view json) {
        return Json::parse(json).template get<T>();
    }
    /// Keys lower-cased and trimmed; a part without "=" has an empty value; the value is all
    /// after the first "=". None for blank text, text without "?", or no "=".
    static std::optional<std::map<std::string, std::string>> QueryStringToDictionary(
        OptionalText queryString);
    /// `field.StartsWith("text")` terms for a JSON object of field names and texts, joined by
    /// " or " or " and ". Throws ArgumentException for a field name that is no identifier.
    static std::string CreateParameters(std::string_view value, bool useOr);

private:
    static std::vector<std::string> Split(std::string_view str, SplitOptions options,
                                          std::string_view separator);
    template <class T>
    static T ConvertPiece(const std::string& piece);
};

template <>
std::string StringExtensions::ConvertPiece<std::string>(const std::string& piece);
template <>
int32_t StringExtensions::ConvertPiece<int32_t>(const std::string& piece);
template <>
int64_t StringExtensions::ConvertPiece<int64_t>(const std::string& piece);
template <>
int16_t StringExtensions::ConvertPiece<int16_t>(const std::string& piece);
template <>
double StringExtensions::ConvertPiece<double>(const std::string& piece);
template <>
float StringExtensions::ConvertPiece<float>(const std::string& piece);
template <>
bool StringExtensions::ConvertPiece<bool>(const std::string& piece);

}  // namespace hitch
