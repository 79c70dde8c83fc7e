/*
 * Converts between a line-based text format and an InputScript, whose maps hold pointer, key,
 * focus and delta-time entries by frame, plus one quit frame. Load reads a whole file and hands it
 * to Parse, while Save writes what ToText produces, so the two text methods must agree on every
 * verb and its field order. During playback Feed passes one frame's pointer and key entries to
 * Input. Delta times, focus changes and the quit frame are not fed; callers read them from the
 * fields.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <locale>
#include <set>
#include <sstream>
#include <stdexcept>

namespace hitch::platform {

namespace {

[[noreturn]] void Fail(const std::string& source, int line, const std::string& what) {
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

// Binary mode hands the bytes to Parse unchanged. A carriage return before a newline does no harm
// there, because word extraction skips it as whitespace.
InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open the input file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path);
}

// Reads one entry per line and throws at the first bad one, so a caller gets a complete script or
// none. Entries may come in any frame order, since the maps sort them.
InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    std::istringstream lines(text);
    lines.imbue(std::locale::classic());
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // A '#' starts a comment anywhere in a line, even directly after a value. Lines left blank
        // are skipped below but still counted, so error messages match the file.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        // The classic locale keeps '.' as the decimal point whatever the global locale is; ToText
        // sets the same one.
        words.imbue(std::locale::classic());
        std::string verb;
        if (!(words >> verb)) continue;
        auto need = [&](bool ok, const char* what) {
            if (!ok) Fail(sourceName, lineNo, std::string("expected ") + what + " after '" + verb + "'");
        };
        std::string trailing;
        if (verb == "screen") {
            need(static_cast<bool>(words >> script.screenWidth >> script.screenHeight), "<width> <height>");
            if (script.screenWidth <= 0 || script.screenHeight <= 0)
                Fail(sourceName, lineNo, "screen size must be positive");
        } else if (verb == "dt") {
            int frame;
            double dt;
            need(static_cast<bool>(words >> frame >> dt), "<frame> <seconds>");
            // Written as !(dt >= 0) rather than dt < 0 so that a NaN is refused too.
            if (frame < 0 || !(dt >= 0)) Fail(sourceName, lineNo, "frame and seconds must not be negative");
            // A second dt for the same frame replaces the first, unlike events, which accumulate.
            script.deltaTimes[frame] = dt;
        } else if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
            int frame;
            PointerEvent e;
            need(static_cast<bool>(words >> frame >> e.id >> e.position.x >> e.position.y),
                 "<frame> <id> <x> <y>");
            if (frame < 0) Fail(sourceName, lineNo, "frame must not be negative");
            e.type = verb == "down"   ? PointerEventType::Down
                     : verb == "move" ? PointerEventType::Move
                     : verb == "up"   ? PointerEventType::Up
                                      : PointerEventType::Cancel;
            script.pointerEvents[frame].push_back(e);
        } else if (verb == "wheel") {
            int frame;
            PointerEvent e;
            // A wheel line carries no id, so e.id keeps its default 0, the mouse.
            e.type = PointerEventType::Scroll;
            need(static_cast<bool>(words >> frame >> e.position.x >> e.position.y >> e.scrollDelta.y),
                 "<frame> <x> <y> <notches>");
            if (frame < 0) Fail(sourceName, lineNo, "frame must not be negative");
            // Scrolls share the list with presses and moves, which preserves their order relative
            // to each other within the frame.
            script.pointerEvents[frame].push_back(e);
        } else if (verb == "key") {
            int frame;
            std::string name, state;
            need(static_cast<bool>(words >> frame >> name >> state), "<frame> <name> down|up");
            if (frame < 0) Fail(sourceName, lineNo, "frame must not be negative");
            KeyCode key = Input::KeyFromName(name);
            // KeyCode::None doubles as the lookup's failure value, so it can't be used as a key in
            // a script.
            if (key == KeyCode::None) Fail(sourceName, lineNo, "unknown key '" + name + "'");
            if (state != "down" && state != "up") Fail(sourceName, lineNo, "key state must be down or up");
            script.keyEvents[frame].emplace_back(key, state == "down");
        } else if (verb == "focus") {
            int frame;
            std::string state;
            need(static_cast<bool>(words >> frame >> state), "<frame> lost|gained");
            if (frame < 0) Fail(sourceName, lineNo, "frame must not be negative");
            if (state != "lost" && state != "gained")
                Fail(sourceName, lineNo, "focus must be lost or gained");
            script.focusEvents[frame].push_back(state == "gained");
        } else if (verb == "quit") {
            int frame;
            need(static_cast<bool>(words >> frame), "<frame>");
            if (frame < 0) Fail(sourceName, lineNo, "frame must not be negative");
            // Only one quit frame is kept; a later quit line overrides an earlier one.
            script.quitFrame = frame;
        } else {
            Fail(sourceName, lineNo, "unknown entry '" + verb + "'");
        }
        // Catches surplus words and half-read numbers: "quit 1.5" reads frame 1 and leaves ".5",
        // which is refused here. The entry is already stored by then, but the exception discards
        // the whole script.
        if (words >> trailing)
            Fail(sourceName, lineNo, "unexpected '" + trailing + "' at the end of the line");
    }
    return script;
}

// Writes frames in ascending order and, within a frame, dt, focus, pointer, key, quit. Order
// survives within each kind but not between kinds, because the maps don't record it.
std::string InputScript::ToText() const {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(std::numeric_limits<float>::max_digits10);  // positions are floats
    out << "# hitch input\n";
    if (screenWidth > 0) out << "screen " << screenWidth << ' ' << screenHeight << '\n';
    // Only the frames that hold something: a script may name frame 2^31 - 1.
    std::set<int> frames;
    for (auto& [f, v] : deltaTimes) frames.insert(f);
    for (auto& [f, v] : focusEvents) frames.insert(f);
    for (auto& [f, v] : pointerEvents) frames.insert(f);
    for (auto& [f, v] : keyEvents) frames.insert(f);
    // A frame that holds nothing but the quit must enter the set too, or its line would never be
    // written.
    if (quitFrame >= 0) frames.insert(quitFrame);
    for (int f : frames) {
        if (auto it = deltaTimes.find(f); it != deltaTimes.end()) {
            // Every digit of the double: a replay must run on the very frame times recorded.
            out.precision(std::numeric_limits<double>::max_digits10);
            out << "dt " << f << ' ' << it->second << '\n';
            // Back to float precision for the positions that follow: 0.1f prints as 0.100000001
            // with 9 digits, but as 0.10000000149011612 with the double's 17.
            out.precision(std::numeric_limits<float>::max_digits10);
        }
        if (auto it = focusEvents.find(f); it != focusEvents.end())
            for (bool gained : it->second)
                out << "focus " << f << ' ' << (gained ? "gained" : "lost") << '\n';
        if (auto it = pointerEvents.find(f); it != pointerEvents.end())
            for (const PointerEvent& e : it->second) {
                if (e.type == PointerEventType::Scroll) {
                    out << "wheel " << f << ' ' << e.position.x << ' ' << e.position.y << ' '
                        << e.scrollDelta.y << '\n';
                    continue;
                }
                const char* verb = e.type == PointerEventType::Down   ? "down"
                                   : e.type == PointerEventType::Move ? "move"
                                   : e.type == PointerEventType::Up   ? "up"
                                                                      : "cancel";
                out << verb << ' ' << f << ' ' << e.id << ' ' << e.position.x << ' ' << e.position.y << '\n';
            }
        if (auto it = keyEvents.find(f); it != keyEvents.end())
            for (auto& [key, down] : it->second)
                out << "key " << f << ' ' << Input::KeyName(key) << ' ' << (down ? "down" : "up") << '\n';
        if (f == quitFrame) out << "quit " << f << '\n';
    }
    return out.str();
}

// Writes a temporary file beside the target and renames it at the end, so a failed write leaves an
// existing script at path as it was.
void InputScript::Save(const std::string& path) const {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(path + ": cannot write the input file");
        out << ToText();
        // Flushing first makes errors in still-buffered output show up in this check instead of
        // being lost in the destructor. The enclosing block then closes the stream before the
        // rename.
        if (!out.flush()) throw std::runtime_error(path + ": writing the input file failed");
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        throw std::runtime_error(path + ": cannot replace the input file");
}

// Queued events wait for Input::BeginFrame, so call this before the BeginFrame that should apply
// them. Each axis scales separately: a script recorded at 1920x1080 and fed at 960x540 turns (200,
// 100) into (100, 50). Without a recorded size the factor is 1. A frame with no entries queues
// nothing.
void InputScript::Feed(int frame, int screenW, int screenH) const {
    const float sx = screenWidth > 0 ? static_cast<float>(screenW) / static_cast<float>(screenWidth) : 1.0f;
    const float sy = screenHeight > 0 ? static_cast<float>(screenH) / static_cast<float>(screenHeight) : 1.0f;
    if (auto it = pointerEvents.find(frame); it != pointerEvents.end())
        for (PointerEvent e : it->second) {
            e.position = {e.position.x * sx, e.position.y * sy};
            Input::QueuePointer(e);
        }
    if (auto it = keyEvents.find(frame); it != keyEvents.end())
        for (auto& [key, down] : it->second) Input::QueueKey(key, down);
}

// Starts from quitFrame, which is -1 when unset, and raises it to the largest key of each map.
// Events at frames 3 and 10 with a quit at 12 give 12.
int InputScript::LastFrame() const {
    int last = quitFrame;
    auto upd = [&last](const auto& m) {
        if (!m.empty()) last = std::max(last, m.rbegin()->first);
    };
    upd(pointerEvents);
    upd(keyEvents);
    upd(deltaTimes);
    upd(focusEvents);
    return last;
}

}  // namespace hitch::platform
