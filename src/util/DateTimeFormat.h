#pragma once
#include <string>
#include <string_view>

namespace hitch {

/// A calendar date and time of day, as written in and read from text.
struct DateTimeFields {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
};

/// Custom date and time formats of the invariant culture ("yyyy_MM_dd_HH_mm_ss", "dd/MM/yy",
/// "dddd, MMMM d", …): y, M, d, H, h, m, s, f (fractions), t (AM/PM), '…' and "…" literals and
/// \ escapes; any other character stands for itself. A one-letter format is a standard one
/// (d, D, g, G, M, s, t, T, u, y).
class DateTimeFormat {
public:
    static std::string Format(const DateTimeFields& time, std::string_view format);
    /// Whether `text` is exactly a valid date in `format` (no white space of its own).
    static bool TryParseExact(std::string_view text, std::string_view format, DateTimeFields& out);
};

}  // namespace hitch
