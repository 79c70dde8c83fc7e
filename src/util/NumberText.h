#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace hitch {

/// Parsing numbers from text the way the invariant culture does: ASCII digits, "." as the
/// decimal point, "," as the group separator, "-"/"+" signs and "¤" as the currency symbol.
/// Each style names what may appear besides the digits.
class NumberText {
public:
    enum Style : unsigned {
        AllowLeadingWhite = 1,  ///< tab, line feed, vertical tab, form feed, carriage return, space
        AllowTrailingWhite = 2,
        AllowLeadingSign = 4,
        AllowTrailingSign = 8,
        AllowParentheses = 16,
        AllowDecimalPoint = 32,
        AllowThousands = 64,
        AllowExponent = 128,
        AllowCurrencySymbol = 256,
        Integer = AllowLeadingWhite | AllowTrailingWhite | AllowLeadingSign,
        Number = Integer | AllowTrailingSign | AllowDecimalPoint | AllowThousands,
        Float = Integer | AllowDecimalPoint | AllowExponent,
        Any = Number | AllowParentheses | AllowExponent | AllowCurrencySymbol,
    };

    /// An integer within [min, max]; a fractional part must be zero. Empty when the text
    /// does not parse or the value is out of range.
    static std::optional<int64_t> ParseInteger(std::string_view text, unsigned style, int64_t min,
                                               int64_t max);
    /// A double; values beyond its range become infinities. "NaN", "Infinity" and
    /// "-Infinity" (any case) are accepted too.
    static std::optional<double> ParseDouble(std::string_view text, unsigned style);
};

}  // namespace hitch
