/*
 * Compiles a UTF-8 pattern once into a 16-bit PCRE2 program and runs it over UTF-16 text.
 * ForEachMatch is the one search loop: it hands match ranges from left to right to a callback,
 * whose return value says whether to go on. IsMatch, Count and Replace are thin callbacks over it.
 * Faults in compiling and in matching both leave as RegexError with the pattern in the text.
 */
#include "platform/core/Regex.h"

// Must stand before pcre2.h: it binds the unsuffixed names to the 16-bit library, so lengths and
// offsets count char16_t units, not bytes.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "platform/core/Unicode.h"

namespace hitch::platform {

namespace {

/// Steps one match may take before it is given up (catastrophic backtracking).
constexpr uint32_t kMatchLimit = 10'000'000;

// A negative result means the code has no text or the buffer is too small; the bare number is
// reported then.
std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
    if (n < 0) return "error " + std::to_string(code);
    return Unicode::ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(n)));
}

}  // namespace

struct Regex::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    // Both free functions accept null, so a Regex constructor that throws halfway still cleans up
    // whatever it had made.
    ~Compiled() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

Regex::Regex(std::string_view patternUtf8, int options)
    : compiled_(std::make_unique<Compiled>()), pattern_(patternUtf8) {
    const std::u16string pattern = Unicode::ToUtf16(patternUtf8);
    // With PCRE2_UTF a surrogate pair is one character, and an unpaired surrogate in the input
    // fails the match with an error.
    uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (options & IgnoreCase) flags |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                                    &error, &offset, nullptr);
    if (!compiled_->code)
        throw RegexError("Invalid regular expression '" + pattern_ + "' at offset " + std::to_string(offset) +
                         ": " + ErrorText(error));
    compiled_->context = pcre2_match_context_create(nullptr);
    if (!compiled_->context) throw std::bad_alloc();
    pcre2_set_match_limit(compiled_->context, kMatchLimit);
}

Regex::~Regex() = default;

void Regex::ForEachMatch(std::u16string_view input, const std::function<bool(size_t, size_t)>& found) const {
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
    if (!data) throw std::bad_alloc();
    struct Free {
        pcre2_match_data* d;
        ~Free() { pcre2_match_data_free(d); }
    } freeData{data};
    // An empty view may hold a null pointer, so PCRE2 gets a real address instead.
    static const char16_t kEmpty[1] = {0};
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(input.empty() ? kEmpty : input.data());
    size_t start = 0;
    uint32_t extra = 0;
    // `start` may equal the size, so that an empty match at the very end is found too.
    while (start <= input.size()) {
        const int rc =
            pcre2_match(compiled_->code, subject, input.size(), start, extra, data, compiled_->context);
        if (rc == PCRE2_ERROR_NOMATCH) {
            if (extra == 0) return;
            // An empty match here, and no other: try one character further.
            extra = 0;
            // Steps over a whole code point, so `start` does not land inside a surrogate pair. At
            // the end of the input `units` stays 1, which takes `start` past the size and ends the
            // loop.
            size_t units = 1;
            if (start < input.size()) Unicode::CodePointAt(input, start, units);
            start += units;
            continue;
        }
        if (rc < 0) throw RegexError("Matching '" + pattern_ + "' failed: " + ErrorText(rc));
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        const size_t begin = ovector[0], end = ovector[1];
        if (!found(begin, end)) return;
        start = end;
        // After an empty match the same place is tried again for a non-empty one, or the loop
        // would stand still. `a*` on "baa" gives 0-0, fails the retry, then gives 1-3 and 3-3:
        // three matches.
        extra = begin == end ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
    }
}

bool Regex::IsMatch(std::u16string_view input) const {
    bool matched = false;
    ForEachMatch(input, [&](size_t, size_t) {
        matched = true;
        return false;
    });
    return matched;
}

int Regex::Count(std::u16string_view input) const {
    int count = 0;
    ForEachMatch(input, [&](size_t, size_t) {
        ++count;
        return true;
    });
    return count;
}

std::u16string Regex::Replace(std::u16string_view input, std::u16string_view replacement) const {
    std::u16string out;
    size_t copied = 0;
    // `copied` is the end of the last match; the text between it and the next match is carried
    // over unchanged, and the tail follows after the loop.
    ForEachMatch(input, [&](size_t begin, size_t end) {
        out.append(input.substr(copied, begin - copied));
        out.append(replacement);
        copied = end;
        return true;
    });
    out.append(input.substr(copied));
    return out;
}

}  // namespace hitch::platform
