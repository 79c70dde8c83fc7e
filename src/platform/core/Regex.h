#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hitch::platform {

/// A pattern that cannot be compiled, or a match that ran past its step limit (a pattern
/// that backtracks without end on this input).
class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A regular expression over UTF-16 code units (PCRE2): `\w`, `\d`, `\s` and case-insensitive
/// matching follow Unicode; `^` and `$` are the start and the end of the text (`$` also
/// before a final line feed), as in .NET without options.
class Regex {
public:
    enum Options { None = 0, IgnoreCase = 1 };

    /// Throws RegexError naming the pattern and the place of the fault.
    explicit Regex(std::string_view patternUtf8, int options = None);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    bool IsMatch(std::u16string_view input) const;
    /// Non-overlapping matches from the left; after an empty match the search goes on one
    /// character further.
    int Count(std::u16string_view input) const;
    /// Every match replaced by `replacement`, taken literally.
    std::u16string Replace(std::u16string_view input, std::u16string_view replacement) const;

private:
    /// Calls `found(start, end)` for each match; stops when it returns false.
    void ForEachMatch(std::u16string_view input, const std::function<bool(size_t, size_t)>& found) const;

    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
    std::string pattern_;
};

}  // namespace hitch::platform
