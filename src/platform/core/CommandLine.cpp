/*
 * Turns argv into an AppConfig and answers later questions about the words it did not recognise.
 * ParseCommandLine fills the typed fields for known options and appends other "--" words, with a
 * following value if there is one, to extra. Option, Flag and Options search that list and note
 * each name asked for in claimed_, so RejectUnclaimedOptions has to run after the modules have
 * made their queries.
 */
#include <charconv>
#include <stdexcept>

#include "platform/core/Application.h"

namespace hitch::platform {

namespace {

template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
    // from_chars stops at the first character it cannot use, so end must reach the end of the
    // text: "12x" yields 12 but is rejected. Out-of-range values fail through ec, and an unsigned
    // T takes no minus sign.
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("option " + option + " expects a number, got '" + text + "'");
    return value;
}

}  // namespace

namespace {
// A module option's value is the next word unless that word is an option itself.
bool IsValueAt(const std::vector<std::string>& words, size_t i) {
    return i < words.size() && words[i].rfind("--", 0) != 0;
}
}  // namespace

std::optional<std::string> AppConfig::Option(const std::string& name) const {
    // Recorded even when the option is absent, because asking is what makes a name known.
    claimed_.insert(name);
    // Writing i + 1 < size() keeps an empty list from wrapping around. An occurrence without a
    // value is skipped, so "--a --b --a 3" gives "3".
    for (size_t i = 0; i + 1 < extra.size(); ++i)
        if (extra[i] == name && IsValueAt(extra, i + 1)) return extra[i + 1];
    return std::nullopt;
}

bool AppConfig::Flag(const std::string& name) const {
    claimed_.insert(name);
    for (auto& a : extra)
        if (a == name) return true;
    return false;
}

std::vector<std::string> AppConfig::Options(const std::string& name) const {
    claimed_.insert(name);
    std::vector<std::string> values;
    for (size_t i = 0; i + 1 < extra.size(); ++i)
        if (extra[i] == name && IsValueAt(extra, i + 1)) values.push_back(extra[i + 1]);
    return values;
}

void AppConfig::RejectUnclaimedOptions() const {
    for (const std::string& word : extra)
        if (word.rfind("--", 0) == 0 && !claimed_.contains(word))
            throw std::invalid_argument("unknown option " + word);
}

AppConfig ParseCommandLine(int argc, const char* const* argv) {
    AppConfig c;
    // Advances the caller's index, so the main loop's own increment then steps past the value.
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(std::string("option ") + argv[i] + " needs a value");
        return argv[++i];
    };
    auto path = [&](int& i) -> std::string {
        // Copied before value() moves i; afterwards argv[i] is the value, and the message would
        // name that instead.
        const std::string option = argv[i];
        std::string v = value(i);
        if (v.empty()) throw std::invalid_argument("option " + option + " needs a path, got an empty one");
        return v;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless")
            c.headless = true;
        else if (a == "--frames") {
            c.frames = ParseNumber<int>(a, value(i));
            if (c.frames < 0)
                throw std::invalid_argument("--frames expects a count of 0 or more, got " +
                                            std::to_string(c.frames));
        } else if (a == "--seed")
            c.seed = ParseNumber<uint64_t>(a, value(i));
        else if (a == "--frame-time") {
            c.frameTime = ParseNumber<double>(a, value(i));
            // Negated so that NaN, which fails both comparisons, is rejected too.
            if (!(c.frameTime > 0 && c.frameTime < 1))
                throw std::invalid_argument("--frame-time must be in (0, 1) seconds");
        } else if (a == "--size") {
            std::string v = value(i);
            auto x = v.find('x');
            if (x == std::string::npos)
                throw std::invalid_argument("--size expects WIDTHxHEIGHT, got '" + v + "'");
            // "540x960" splits at index 3 into "540" and "960". A second 'x' stays in the height
            // text, where ParseNumber refuses it.
            c.width = ParseNumber<int>(a, v.substr(0, x));
            c.height = ParseNumber<int>(a, v.substr(x + 1));
            if (c.width <= 0 || c.height <= 0) throw std::invalid_argument("--size must be positive");
        } else if (a == "--assets")
            c.assetsDir = path(i);
        else if (a == "--data-dir")
            c.dataDir = path(i);
        else if (a == "--input")
            c.inputFile = path(i);
        else if (a == "--record")
            c.recordFile = path(i);
        else if (a == "--editor")
            c.editor = true;
        else if (a == "--quiet")
            c.quiet = true;
        else if (a.rfind("--", 0) == 0) {
            // Module options: keep the option and its value (when the next word is not an option).
            c.extra.push_back(a);
            // "--level 3 --fast" is kept as three words; a second bare word after "3" would end in
            // the throw below.
            if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) c.extra.push_back(argv[++i]);
        } else {
            throw std::invalid_argument("unexpected argument '" + a + "'");
        }
    }
    return c;
}

}  // namespace hitch::platform
