/*
 * Turns decimal text into integers or doubles in two stages. Parse strips white space, signs,
 * parentheses and currency symbols as the style allows and leaves bare digits with a power of ten.
 * ParseInteger and ParseDouble build the value from that pair, so apart from NaN and infinities
 * they read the same notation. Text that does not fit the style gives an empty optional, not an
 * exception.
 */
#include "util/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace hitch {

namespace {

// Two bytes in UTF-8, so it is matched as a string and not as one char.
constexpr std::string_view kCurrency = "\xC2\xA4";  // ¤

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Leaves s untouched on a mismatch. A shorter s simply compares unequal, as substr stops at its
// end.
bool Take(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

bool TakeBack(std::string_view& s, std::string_view suffix) {
    if (s.size() < suffix.size() || s.substr(s.size() - suffix.size()) != suffix) return false;
    s.remove_suffix(suffix.size());
    return true;
}

/// The number without its decorations: digits and the power of ten they are scaled by.
struct Parsed {
    bool negative = false;
    std::string digits;    ///< without leading zeros
    int64_t exponent = 0;  ///< value = digits × 10^exponent
    bool special = false;  ///< NaN or an infinity
    double specialValue = 0;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::optional<Parsed> Parse(std::string_view s, unsigned style, bool allowSpecial) {
    if (style & NumberText::AllowLeadingWhite)
        while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    if (style & NumberText::AllowTrailingWhite)
        while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    Parsed p;
    if (allowSpecial) {
        // Tried on a copy, so an ordinary number still has its sign when neither word matches.
        std::string_view body = s;
        bool negative = false;
        if (!body.empty() && (body.front() == '-' || body.front() == '+') &&
            (style & NumberText::AllowLeadingSign)) {
            negative = body.front() == '-';
            body.remove_prefix(1);
        }
        if (EqualsIgnoreCase(body, "NaN") || EqualsIgnoreCase(body, "Infinity")) {
            p.special = true;
            const bool nan = EqualsIgnoreCase(body, "NaN");
            p.specialValue = nan ? std::numeric_limits<double>::quiet_NaN()
                                 : (negative ? -1.0 : 1.0) * std::numeric_limits<double>::infinity();
            return p;
        }
    }
    bool signSeen = false, parentheses = false;
    const bool currency = style & NumberText::AllowCurrencySymbol;
    // Runs before and after the currency symbol, so "-¤5" and "¤-5" both read as -5; signSeen lets
    // only one sign through.
    auto leadingSign = [&] {
        if (signSeen || !(style & NumberText::AllowLeadingSign) || s.empty()) return;
        if (s.front() == '-' || s.front() == '+') {
            p.negative = s.front() == '-';
            s.remove_prefix(1);
            signSeen = true;
        }
    };
    // "(5)" means -5. Marking the sign as seen makes "(-5)" fail, since the inner minus then
    // reaches the digit loop.
    if ((style & NumberText::AllowParentheses) && !s.empty() && s.front() == '(') {
        if (!TakeBack(s, ")")) return std::nullopt;
        s.remove_prefix(1);
        parentheses = true;
        p.negative = true;
        signSeen = true;
    }
    leadingSign();
    if (currency && Take(s, kCurrency)) leadingSign();
    if (!signSeen && (style & NumberText::AllowTrailingSign) && !s.empty() &&
        (s.back() == '-' || s.back() == '+')) {
        p.negative = s.back() == '-';
        s.remove_suffix(1);
        signSeen = true;
    }
    if (currency) TakeBack(s, kCurrency);
    (void)parentheses;

    bool anyDigit = false, pointSeen = false;
    size_t i = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Leading zeros are dropped, but each fraction digit still lowers the exponent: "0.05"
            // gives digits "5" and exponent -2.
            if (!p.digits.empty() || c != '0') p.digits += c;
            if (pointSeen) --p.exponent;
        } else if (c == ',' && !pointSeen && (style & NumberText::AllowThousands) && anyDigit) {
            // Group sizes are not checked: "1,2,3" reads as 123.
            continue;
        } else if (c == '.' && !pointSeen && (style & NumberText::AllowDecimalPoint)) {
            pointSeen = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (i < s.size()) {
        if (!(style & NumberText::AllowExponent) || (s[i] != 'e' && s[i] != 'E')) return std::nullopt;
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        if (i >= s.size()) return std::nullopt;
        int64_t e = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
            // Stops growing at a million, so e stays below ten million and cannot overflow however
            // many digits follow.
            if (e < 1'000'000) e = e * 10 + (s[i] - '0');
        }
        p.exponent += negativeExponent ? -e : e;
    }
    return p;
}

}  // namespace

std::optional<int64_t> NumberText::ParseInteger(std::string_view text, unsigned style, int64_t min,
                                                int64_t max) {
    const std::optional<Parsed> p = Parse(text, style, false);
    if (!p) return std::nullopt;
    // "12.00" arrives as "1200" with exponent -2 and is reduced to "12" and 0. "12.50" stops at
    // "125" and -1, a real fraction, and is rejected.
    std::string digits = p->digits;
    int64_t exponent = p->exponent;
    // Trailing zeros of a fraction are no fraction at all.
    while (exponent < 0 && !digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (digits.empty()) return 0;
    if (exponent < 0) return std::nullopt;
    // An int64_t has at most 19 digits. Checking before the append also keeps an exponent such as
    // 1000000 from building a huge string.
    if (static_cast<int64_t>(digits.size()) + exponent > 19) return std::nullopt;
    digits.append(static_cast<size_t>(exponent), '0');
    uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (p->negative) {
        // The magnitude of min, found without negating min itself, which would overflow for
        // INT64_MIN. For INT16_MIN it is 32767 + 1 = 32768.
        if (magnitude > static_cast<uint64_t>(-(min + 1)) + 1) return std::nullopt;
        // The same care on the way back: 32768 becomes -32767 - 1.
        const int64_t v = magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
        return v < min ? std::nullopt : std::optional<int64_t>(v);
    }
    if (magnitude > static_cast<uint64_t>(max)) return std::nullopt;
    return static_cast<int64_t>(magnitude);
}

std::optional<double> NumberText::ParseDouble(std::string_view text, unsigned style) {
    const std::optional<Parsed> p = Parse(text, style, true);
    if (!p) return std::nullopt;
    if (p->special) return p->specialValue;
    // Text of zeros leaves no digits; "-0" keeps its sign.
    if (p->digits.empty()) return p->negative ? -0.0 : 0.0;
    // Rewritten in the plain form from_chars reads, without commas or a plus: "-1,234.5" becomes
    // "-12345e-1".
    const std::string normal = (p->negative ? "-" : "") + p->digits + "e" + std::to_string(p->exponent);
    double value = 0;
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // The sum estimates the decimal size: "1e400" gives 400 + 1, above zero, and "1e-400" gives
    // -399.
    if (ec == std::errc::result_out_of_range) {
        // Too large is an infinity; too small is zero.
        const bool huge = p->exponent + static_cast<int64_t>(p->digits.size()) > 0;
        return huge ? (p->negative ? -1.0 : 1.0) * std::numeric_limits<double>::infinity()
                    : (p->negative ? -0.0 : 0.0);
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

}  // namespace hitch
