/*
 * Builds text from a format string and a list of arguments in one pass from left to right.
 * CompositeFormat::Format copies literal characters, cuts each braced item into index, alignment
 * and specifier, and lets FormatArgument::ToString turn the chosen argument into text before
 * padding it. Integers keep their exact value under G, D and X and pass through double for the
 * other specifiers. Malformed input ends the whole call with a FormatException, so a caller gets
 * no partial result.
 */
#include "util/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/Unicode.h"
#include "util/ArgumentException.h"

namespace hitch {

namespace {

const char* const kBadFormat = "Input string was not in a correct format.";

/// "1234567.5" → "1,234,567.5" (groups of three in the integer part).
std::string Group(const std::string& number) {
    // The sign is skipped so that "-123456" becomes "-123,456" with no comma straight after the
    // minus.
    size_t start = number[0] == '-' ? 1 : 0;
    size_t end = number.find('.');
    if (end == std::string::npos) end = number.size();
    std::string out = number.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        out += number[i];
        // Digits still to come in the integer part: in "1234567" a comma follows the 1 (six left)
        // and the 4 (three left).
        const size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + number.substr(end);
}

std::string Fixed(double v, int precision) {
    // The longest double has 309 integer digits; with a sign, a point and the 99 decimals ToString
    // allows at most, that still fits.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, v);
    return buffer;
}

/// .NET-style exponent: at least `digits` exponent digits, "E+" or "E-".
std::string Scientific(double v, int precision, char e, int digits) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, v);
    std::string s = buffer;
    const size_t at = s.find('e');
    if (at == std::string::npos) return s;
    const char sign = s[at + 1];
    // The C library's exponent is stripped of leading zeros, then padded to the width asked for:
    // 1234.5 at precision 2 goes from "1.23e+03" to "1.23E+003".
    std::string exponent = s.substr(at + 2);
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    while (static_cast<int>(exponent.size()) < digits) exponent.insert(0, "0");
    return s.substr(0, at) + e + sign + exponent;
}

/// The shortest text that reads back as the same double, with an exponent from 1E+15 on and
/// below 1E-5.
std::string General(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero as well, so both zeros print without a sign.
    if (v == 0) return "0";
    char buffer[64];
    // Without a precision, to_chars yields the fewest digits that read back exactly. Its
    // scientific form separates digits from exponent, and the code below lays them out again.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    std::string s(buffer, end);
    const size_t at = s.find('e');
    const int exponent = std::stoi(s.substr(at + 1));
    std::string mantissa = s.substr(0, at);
    const bool negative = mantissa[0] == '-';
    std::string digits;
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits += c;
    std::string out = negative ? "-" : "";
    // 1E+15 takes the exponent form, while 123456789012345 (exponent 14) is written in full. The
    // exponent has at least two digits, as in "1E-06".
    if (exponent >= 15 || exponent < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) e.insert(0, "0");
        return out + e;
    }
    // 0.00012 has digits "12" and exponent -4, so three zeros go between the point and the digits.
    if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    // Number of digits before the point. 1200 has digits "12" and whole 4, so two zeros are added;
    // 12.5 has "125" and whole 2, so the point goes after the 12.
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

std::string FormatArgument::ToString(std::string_view format) const {
    // Text and truth values return before the specifier is looked at, so even a malformed one does
    // not throw for them.
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? "True" : "False";
    char kind = format.empty() ? 'G' : format[0];
    int precision = -1;
    if (format.size() > 1) {
        int p = 0;
        const auto [end, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), p);
        // The precision must use up the rest of the specifier, so "F2x" and "F-1" are refused. The
        // limit of 99 also bounds what Fixed and Scientific write into their buffers.
        if (ec != std::errc() || end != format.data() + format.size() || p < 0 || p > 99)
            throw FormatException("Format specifier '" + std::string(format) + "' was invalid.");
        precision = p;
    }
    const bool upper = kind >= 'A' && kind <= 'Z';
    // Folding to upper case lets one switch serve both cases; `upper` keeps the original case for
    // the X and E output.
    const char k = static_cast<char>(upper ? kind : kind - 'a' + 'A');
    if (const auto* i = std::get_if<int64_t>(&value_)) {
        switch (k) {
            case 'G':
                return std::to_string(*i);
            case 'D': {
                // Adding one before negating keeps the smallest int64 in range, since its
                // magnitude does not fit in a signed 64-bit number.
                std::string digits =
                    std::to_string(*i < 0 ? -(*i + 1) + 1ull : static_cast<unsigned long long>(*i));
                // The precision is a minimum digit count that leaves out the sign: D5 turns -42
                // into "-00042". Without a precision it is -1 and nothing is padded.
                if (precision > static_cast<int>(digits.size()))
                    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
                return (*i < 0 ? "-" : "") + digits;
            }
            case 'X': {
                // Negative numbers show their 64-bit two's complement pattern, so -1 gives sixteen
                // F digits.
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, upper ? "%llX" : "%llx",
                              static_cast<unsigned long long>(*i));
                std::string digits = buffer;
                if (precision > static_cast<int>(digits.size()))
                    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
                return digits;
            }
            default:
                break;
        }
        if (k != 'F' && k != 'N' && k != 'E' && k != 'P')
            throw FormatException("Format specifier '" + std::string(format) + "' was invalid.");
    }
    // Integers get here only for F, N, E and P; beyond 2^53 the conversion may round them.
    const double v = std::holds_alternative<int64_t>(value_) ? static_cast<double>(std::get<int64_t>(value_))
                                                             : std::get<double>(value_);
    // Infinities and NaN have no digits to lay out, so they print as words whatever the specifier
    // letter is.
    if (std::isnan(v) || std::isinf(v)) return General(v);
    switch (k) {
        case 'G':
            return General(v);
        case 'F':
            return Fixed(v, precision < 0 ? 2 : precision);
        case 'N':
            return Group(Fixed(v, precision < 0 ? 2 : precision));
        case 'E':
            return Scientific(v, precision < 0 ? 6 : precision, upper ? 'E' : 'e', 3);
        case 'P':
            // 0.256 becomes "25.60 %" at the default two decimals.
            return Group(Fixed(v * 100, precision < 0 ? 2 : precision)) + " %";
        default:
            throw FormatException("Format specifier '" + std::string(format) + "' was invalid.");
    }
}

std::string CompositeFormat::Format(std::string_view format, const std::vector<FormatArgument>& args) {
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatException(kBadFormat);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The item ends at the first closing brace, so a specifier cannot contain one.
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos) throw FormatException(kBadFormat);
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view spec;
        // The colon is split off before the comma is sought, so a comma inside the specifier is
        // not taken for an alignment. "0,5:N2" gives specifier "N2", alignment 5 and index 0.
        if (const size_t colon = item.find(':'); colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (const size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string_view a = item.substr(comma + 1);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
            const auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), alignment);
            if (a.empty() || ec != std::errc() || end != a.data() + a.size())
                throw FormatException(kBadFormat);
            item = item.substr(0, comma);
        }
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        // An unsigned index makes from_chars refuse a minus sign. Spaces after the index were
        // trimmed above, but one before it is malformed.
        size_t index = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size())
            throw FormatException(kBadFormat);
        if (index >= args.size())
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument "
                "list.");
        std::string text = args[index].ToString(spec);
        // The width counts UTF-16 code units, as the text's length does everywhere here.
        const size_t width = static_cast<size_t>(std::abs(alignment));
        const size_t length = platform::Unicode::ToUtf16(text).size();
        // The width is a minimum, so longer text is never cut. "ab" under {0,5} gets three spaces
        // in front, under {0,-5} three behind.
        if (length < width) {
            if (alignment > 0)
                text.insert(0, width - length, ' ');
            else
                text.append(width - length, ' ');
        }
        // The inserted text is not scanned again, so braces inside an argument come out unchanged.
        out += text;
        i = close + 1;
    }
    return out;
}

}  // namespace hitch
