#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace hitch {

/// One argument of a composite format: text, an integer, a floating-point number or a truth value.
class FormatArgument {
public:
    FormatArgument(std::string_view text) : value_(std::string(text)) {}
    FormatArgument(const char* text) : value_(std::string(text)) {}
    FormatArgument(const std::string& text) : value_(text) {}
    FormatArgument(bool b) : value_(b) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArgument(T v) : value_(static_cast<int64_t>(v)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    FormatArgument(T v) : value_(static_cast<double>(v)) {}

    /// The argument under a standard format specifier (D, X, F, N, E, G, P with an optional
    /// precision; empty is G). Throws FormatException for other specifiers.
    std::string ToString(std::string_view format) const;

private:
    std::variant<std::string, int64_t, double, bool> value_;
};

/// Composite formatting in the invariant culture: "{index[,alignment][:format]}" items,
/// "{{" and "}}" for braces. Throws FormatException for a malformed item or a missing argument.
class CompositeFormat {
public:
    static std::string Format(std::string_view format, const std::vector<FormatArgument>& args);
};

}  // namespace hitch
