// Checks the web build's floating-point <charconv> (tools/web/compat/charconv) against what
// the desktop's libstdc++ writes and reads for the same cases (charconv-expected.txt).
// Built natively it prints that file:  g++ -std=c++20 tools/web/CharconvCheck.cpp -o /tmp/c && /tmp/c
// Built for the web (the web preset's test) it compares, prints each difference, and exits 1 on any.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

namespace {

// Values are shown by their bits: C libraries print subnormals differently with %a.
template <typename T>
std::string Bits(T value) {
    // An unsigned integer as wide as T; memcpy copies the bits without breaking aliasing rules.
    std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t> bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[24];
    // Two hex digits per byte keep the leading zeros, so a double always takes 16 digits and a
    // float 8: 1.0 as a double gives 3ff0000000000000.
    std::snprintf(text, sizeof text, "%0*llx", static_cast<int>(2 * sizeof bits),
                  static_cast<unsigned long long>(bits));
    return text;
}

// Format 0 is the call without a format (read as general); the rest are the chars_format values.
struct FormatCase {
    const char* name;
    std::chars_format format;
};
// The index is the format number used throughout. Write treats 0 specially and AddWrites tests for
// 3, so the order must not change. "plain" and "general" hold the same value and differ only in
// the overload that Write calls.
constexpr FormatCase kFormats[] = {{"plain", std::chars_format::general},
                                   {"scientific", std::chars_format::scientific},
                                   {"fixed", std::chars_format::fixed},
                                   {"hex", std::chars_format::hex},
                                   {"general", std::chars_format::general}};

const char* FormatName(int format) {
    return kFormats[format].name;
}

std::chars_format Format(int format) {
    return kFormats[format].format;
}

// Formats one value into the text of a case. A negative precision asks for the shortest text that
// reads back to the same value. The buffer has room for the longest case, the largest double in
// fixed notation, with 309 digits before the point and up to 17 after it.
template <typename T>
std::string Write(T value, int format, int precision) {
    char buffer[512];
    std::to_chars_result result{};
    // The overload without a format chooses between fixed and scientific itself, and the precision
    // is ignored.
    if (format == 0)
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    else if (precision < 0)
        result = std::to_chars(buffer, buffer + sizeof buffer, value, Format(format));
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value, Format(format), precision);
    if (result.ec != std::errc{}) return "error";
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

// Shows the verdict, how many characters were consumed and the resulting bits, so a wrong stopping
// point counts as a difference too. "1.5xyz" in general format gives "ok used 3 value
// 3ff8000000000000" for a double.
template <typename T>
std::string Read(const std::string& text, int format) {
    T value = T(-42);  // stays when the text is refused
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, Format(format));
    // A NaN is shown by name because its sign and payload bits may differ between libraries.
    const std::string shown = std::isnan(value) ? std::string("nan") : Bits(value);
    const char* verdict = ec == std::errc{}                      ? "ok"
                          : ec == std::errc::invalid_argument    ? "invalid"
                          : ec == std::errc::result_out_of_range ? "range"
                                                                 : "other";
    return std::string(verdict) + " used " + std::to_string(end - text.data()) + " value " + shown;
}

// Every value written in every format, shortest and at several precisions.
template <typename T, size_t N>
void AddWrites(std::vector<std::string>& lines, const char* type, const T (&values)[N]) {
    // -1 stands for the call without a precision.
    const int precisions[] = {-1, 0, 2, 3, 17};
    for (T v : values) {
        const std::string value = Bits(v);
        for (int format = 0; format < 5; ++format) {
            // Hexadecimal subnormals are written normalised on the web (see compat/charconv).
            if (format == 3 && std::fpclassify(v) == FP_SUBNORMAL) continue;
            for (int precision : precisions) {
                // The plain call takes no precision, so it is listed once per value. A normal
                // value therefore gives 21 lines: one plain, and four formats at five precisions
                // each.
                if (format == 0 && precision >= 0) continue;
                lines.push_back(std::string(type) + " " + value + " " + FormatName(format) + " " +
                                std::to_string(precision) + " -> " + Write(v, format, precision));
            }
        }
    }
}

// Builds the whole case list in a fixed order. The comparison in main goes by position, so adding,
// removing or moving a case means printing the expected file again with the native build.
std::vector<std::string> Lines() {
    // Mostly edges: signed zeros, the smallest subnormal, the largest double, infinities and NaN.
    // 9007199254740993 is 2^53 + 1, which no double can hold, so it is stored as 9007199254740992.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              0.1,
                              100.0,
                              1e20,
                              1e21,
                              123.456,
                              1e-5,
                              1.5e-7,
                              5e-324,
                              std::numeric_limits<double>::max(),
                              2.0 / 3.0,
                              1e16,
                              9007199254740993.0,
                              -2.5,
                              0.3,
                              1e23,
                              8.41e21,
                              5e-5,
                              1234567.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    // 1e-45f becomes the smallest subnormal and so skips the hex cases, while 1.17549435e-38f is
    // the smallest normal float and keeps them.
    const float floats[] = {0.3f,     16777216.0f, std::numeric_limits<float>::max(),
                            1e-45f,   0.1f,        1.17549435e-38f,
                            7.0e-10f, 33554430.0f};
    std::vector<std::string> lines;
    AddWrites(lines, "double", doubles);
    AddWrites(lines, "float", floats);
    // Many of these must be refused or read only in part. from_chars takes neither leading spaces
    // nor a plus sign, and no 0x prefix in hex, where "0x1p3" stops after the 0. "3.4028236e38"
    // fits a double but is out of range for a float.
    const char* texts[] = {"1.5",
                           "-0",
                           "1e5",
                           "1e",
                           "1e+",
                           "  1",
                           "+1",
                           "0x1p3",
                           "inf",
                           "-infinity",
                           "nan",
                           "NaN(123)",
                           "1e400",
                           "-1e400",
                           "1e-400",
                           "4.9e-324",
                           ".5",
                           "5.",
                           "abc",
                           "",
                           "-",
                           "1.5xyz",
                           "1.8p1",
                           "-1.8p1",
                           "0.1",
                           "3.4028236e38",
                           "123456789012345678901234567890",
                           "1E-2",
                           "e5",
                           "."};
    for (const char* text : texts) {
        // Starts at 1 because format 0 would read with the same chars_format as "general".
        for (int format = 1; format < 5; ++format) {
            lines.push_back(std::string("read double \"") + text + "\" " + FormatName(format) + " -> " +
                            Read<double>(text, format));
            lines.push_back(std::string("read float \"") + text + "\" " + FormatName(format) + " -> " +
                            Read<float>(text, format));
        }
    }
    return lines;
}

}  // namespace

int main() {
    const std::vector<std::string> lines = Lines();
#ifndef __EMSCRIPTEN__
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return 0;
#else
    // If the file cannot be opened, no lines are read and the count test below ends the run with
    // 1.
    std::ifstream file("/charconv-expected.txt");
    std::vector<std::string> expected;
    for (std::string line; std::getline(file, line);) expected.push_back(line);
    // Equal counts are needed before the loop below may index both lists with the same i.
    if (expected.size() != lines.size()) {
        std::printf("charconv: %zu expected lines, %zu cases\n", expected.size(), lines.size());
        return 1;
    }
    int differences = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != expected[i]) {
            std::printf("charconv: expected %s\n          got      %s\n", expected[i].c_str(),
                        lines[i].c_str());
            ++differences;
        }
    }
    std::printf("charconv: %zu cases, %d differences\n", lines.size(), differences);
    return differences == 0 ? 0 : 1;
#endif
}
