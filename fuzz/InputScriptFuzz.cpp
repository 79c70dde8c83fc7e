// The input-script reader (--input): frame-stamped pointer, key, focus and quit lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/input/InputScript.h"

using hitch::platform::InputScript;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    try {
        script = InputScript::Parse(text, "fuzz.txt");
    } catch (const std::runtime_error&) {
        return 0;
    }
    // What it writes it reads back to the same script.
    const std::string written = script.ToText();
    InputScript again;
    try {
        again = InputScript::Parse(written, "fuzz-written.txt");
    } catch (const std::runtime_error&) {
        std::abort();
    }
    if (again.ToText() != written || again.LastFrame() != script.LastFrame()) std::abort();
    return 0;
}
