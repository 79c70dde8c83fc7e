/*
 * Writes dates as text and reads them back under the same custom patterns. Format and
 * TryParseExact both expand a one-letter format first and then pull tokens from NextToken, so a
 * pattern splits the same way in both directions. Format does not check its fields, and the month
 * must be 1 to 12 wherever a month or weekday name is written. TryParseExact collects values in a
 * local copy, checks them together once all the text is read, and hands them over only on success.
 */
#include "util/DateTimeFormat.h"

#include <array>
#include <cstdio>

namespace hitch {

namespace {

constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

bool IsLeap(int y) {
    // 2000 is a leap year through the last test; 1900 is not, because it divides by 100 but not by
    // 400.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table, so callers must have checked that it is 1 to 12.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

/// 0 = Sunday (Zeller-style, proleptic Gregorian).
int DayOfWeek(int y, int m, int d) {
    static constexpr int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as part of the year before, which puts the leap day at the end of
    // the counted year. For 1 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 %
    // 7 = 5, a Friday.
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

std::string_view Expand(std::string_view format) {
    if (format.size() != 1) return format;
    switch (format[0]) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm':
            return "MMMM dd";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            // An unknown single letter becomes an empty pattern: Format then returns empty text
            // and TryParseExact refuses it.
            return {};
    }
}

/// One piece of a format: a field letter repeated `count` times, or literal text.
struct Token {
    char letter = 0;  ///< 0: literal
    int count = 0;
    std::string literal;
};

// Takes one token from position `i` and moves `i` past it. False means the format is used up;
// there is no error result.
bool NextToken(std::string_view format, size_t& i, Token& token) {
    if (i >= format.size()) return false;
    token = Token();
    const char c = format[i];
    if (c == '\'' || c == '"') {
        const size_t close = format.find(c, i + 1);
        // A quote that is never closed takes the rest of the format as its literal.
        const size_t end = close == std::string_view::npos ? format.size() : close;
        token.literal = std::string(format.substr(i + 1, end - i - 1));
        i = close == std::string_view::npos ? end : end + 1;
        return true;
    }
    if (c == '\\' && i + 1 < format.size()) {
        token.literal = std::string(1, format[i + 1]);
        i += 2;
        return true;
    }
    if (c == '%' && i + 1 < format.size()) {  // "%d": the one-letter field, not the standard format
        ++i;
        return NextToken(format, i, token);
    }
    if (std::string_view("yMdHhmsft").find(c) != std::string_view::npos) {
        // A run of one letter is a single field, so "yyyy" is one token with count 4, while "HHmm"
        // splits where the letter changes.
        size_t j = i;
        while (j < format.size() && format[j] == c) ++j;
        token.letter = c;
        token.count = static_cast<int>(j - i);
        i = j;
        return true;
    }
    token.literal = std::string(1, c);
    ++i;
    return true;
}

// Pads with zeros up to `width` but never shortens: 7 at width 2 is "07", 2024 at width 2 stays
// "2024". That is why two-digit years are reduced modulo 100 first.
std::string Number(int value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

bool ReadDigits(std::string_view text, size_t& at, int minDigits, int maxDigits, int& value) {
    int n = 0;
    value = 0;
    // Takes as many digits as allowed, so "111" read as "Md" is month 11, day 1. `at` moves on
    // even when too few digits are found, which does no harm because the parse then ends.
    while (n < maxDigits && at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++n;
    }
    return n >= minDigits;
}

bool ReadName(std::string_view text, size_t& at, const char* const* names, size_t count, bool abbreviated,
              int& index) {
    for (size_t k = 0; k < count; ++k) {
        std::string name = names[k];
        if (abbreviated) name = name.substr(0, 3);
        // The comparison is case-sensitive. `at` is at most the text's length, because it only
        // ever moves over matched characters, so substr cannot throw.
        if (text.substr(at, name.size()) == name) {
            at += name.size();
            index = static_cast<int>(k);
            return true;
        }
    }
    return false;
}

}  // namespace

std::string DateTimeFormat::Format(const DateTimeFields& t, std::string_view format) {
    format = Expand(format);
    std::string out;
    size_t i = 0;
    Token token;
    while (NextToken(format, i, token)) {
        const int n = token.count;
        switch (token.letter) {
            case 0:
                out += token.literal;
                break;
            case 'y':
                // 2005 gives "5" for y, "05" for yy and "2005" for yyyy.
                out += n == 1   ? std::to_string(t.year % 100)
                       : n == 2 ? Number(t.year % 100, 2)
                                : Number(t.year, n);
                break;
            case 'M':
                out += n <= 2   ? Number(t.month, n)
                       : n == 3 ? std::string(kMonths[t.month - 1]).substr(0, 3)
                                : kMonths[t.month - 1];
                break;
            case 'd':
                if (n <= 2) {
                    out += Number(t.day, n);
                } else {
                    // The weekday is worked out from the date, since the fields do not store one.
                    const std::string name = kDays[DayOfWeek(t.year, t.month, t.day)];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'H':
                out += Number(t.hour, std::min(n, 2));
                break;
            case 'h':
                // Midnight and noon both show as 12; 13 shows as 1.
                out += Number(t.hour % 12 == 0 ? 12 : t.hour % 12, std::min(n, 2));
                break;
            case 'm':
                out += Number(t.minute, std::min(n, 2));
                break;
            case 's':
                out += Number(t.second, std::min(n, 2));
                break;
            case 'f':
                // Fractions are the leading digits of the three-digit millisecond, not a rounded
                // value: 45 gives "0" for f, "04" for ff and "04500" for fffff.
                out += Number(t.millisecond, 3).substr(0, static_cast<size_t>(std::min(n, 3))) +
                       std::string(n > 3 ? n - 3 : 0, '0');
                break;
            case 't':
                out += std::string(t.hour < 12 ? "AM" : "PM").substr(0, n == 1 ? 1 : 2);
                break;
        }
    }
    return out;
}

bool DateTimeFormat::TryParseExact(std::string_view text, std::string_view format, DateTimeFields& out) {
    format = Expand(format);
    // Without this, empty text would match an empty pattern and parse as the default date.
    if (format.empty()) return false;
    DateTimeFields t;
    // -1 marks a value the pattern did not supply, and the checks after the loop rely on it.
    int dayOfWeek = -1, hour12 = -1, pm = -1;
    size_t i = 0, at = 0;
    Token token;
    while (NextToken(format, i, token)) {
        const int n = token.count;
        int v = 0;
        switch (token.letter) {
            case 0:
                if (text.substr(at, token.literal.size()) != token.literal) return false;
                at += token.literal.size();
                break;
            case 'y':
                if (n <= 2) {
                    // The letter count is the minimum: y accepts one or two digits, yy needs both.
                    if (!ReadDigits(text, at, n, 2, v)) return false;
                    t.year =
                        v + (v < 30 ? 2000 : 1900);  // the invariant calendar's two-digit window ends in 2029
                } else {
                    if (!ReadDigits(text, at, n, n, v) || v < 1) return false;
                    t.year = v;
                }
                break;
            case 'M':
                if (n <= 2) {
                    if (!ReadDigits(text, at, n, 2, t.month)) return false;
                } else {
                    if (!ReadName(text, at, kMonths.data(), kMonths.size(), n == 3, v)) return false;
                    t.month = v + 1;
                }
                break;
            case 'd':
                if (n <= 2) {
                    if (!ReadDigits(text, at, n, 2, t.day)) return false;
                } else if (!ReadName(text, at, kDays.data(), kDays.size(), n == 3, dayOfWeek)) {
                    return false;
                }
                break;
            case 'H':
                if (!ReadDigits(text, at, std::min(n, 2), 2, t.hour)) return false;
                break;
            case 'h':
                // Kept apart from t.hour because the AM/PM marker may come later in the text. Here
                // 0 and 13 are already invalid.
                if (!ReadDigits(text, at, std::min(n, 2), 2, hour12) || hour12 < 1 || hour12 > 12)
                    return false;
                break;
            case 'm':
                if (!ReadDigits(text, at, std::min(n, 2), 2, t.minute)) return false;
                break;
            case 's':
                if (!ReadDigits(text, at, std::min(n, 2), 2, t.second)) return false;
                break;
            case 'f':
                if (n > 7 || !ReadDigits(text, at, n, n, v)) return false;
                // Scales the digits read to milliseconds: "5" under f becomes 500, and "1234567"
                // under seven letters becomes 123, dropping the rest.
                for (int k = n; k > 3; --k) v /= 10;
                for (int k = n; k < 3; ++k) v *= 10;
                t.millisecond = v;
                break;
            case 't': {
                const std::string_view am = n == 1 ? "A" : "AM", p = n == 1 ? "P" : "PM";
                if (text.substr(at, am.size()) == am)
                    pm = 0;
                else if (text.substr(at, p.size()) == p)
                    pm = 1;
                else
                    return false;
                // Both markers have the same length, so this step fits either one.
                at += am.size();
                break;
            }
        }
    }
    // Text left over after the last token makes the match fail.
    if (at != text.size()) return false;
    // The remainder turns 12 AM into 0 and 12 PM into 12, while 1 PM becomes 13. Without a marker
    // the hour counts as morning. A 12-hour field replaces any 24-hour value that was read.
    if (hour12 >= 0)
        t.hour = hour12 % 12 + (pm == 1 ? 12 : 0);
    else if (pm == 1 && t.hour < 12)
        return false;
    // The month tests must stay in front, as DaysInMonth uses the month as an index.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return false;
    if (t.hour > 23 || t.minute > 59 || t.second > 59 || t.year > 9999) return false;
    // Checked last because the weekday name often precedes the day, month and year it must agree
    // with.
    if (dayOfWeek >= 0 && dayOfWeek != DayOfWeek(t.year, t.month, t.day)) return false;
    // The only write to `out`, so a failed parse leaves the caller's value as it was.
    out = t;
    return true;
}

}  // namespace hitch
