/*
 * Collects timed debug lines in one shared list, which drawing code reads through
 * DebugDrawLines::Get. Line stamps each entry with an unscaled end time, and Expire drops those
 * whose time has come.
 */
#include "platform/render/DebugDraw.h"

#include <vector>

#include "platform/core/Time.h"
#include "platform/render/DebugDrawLines.h"

namespace hitch::platform {

namespace {
bool enabled = false;
}

DebugDrawLines& DebugDrawLines::Get() {
    static DebugDrawLines lines;
    return lines;
}

void DebugDrawLines::Expire() {
    const float now = Time::UnscaledTime();
    size_t keep = 0;
    // Compacts in place and keeps the order. A zero-duration line ends at the very time it was
    // added, so the strict test removes it at the next call.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].until > now) lines[keep++] = lines[i];
    lines.resize(keep);
}

bool DebugDraw::Enabled() {
    return enabled;
}
void DebugDraw::SetEnabled(bool on) {
    enabled = on;
    if (!on) Clear();
}

void DebugDraw::Line(Vector3 from, Vector3 to, Color color, float duration, bool depthTest) {
    if (!enabled) return;
    DebugDrawLines::Get().lines.push_back(
        {from, to, color, Time::UnscaledTime() + (duration > 0 ? duration : 0), depthTest});
}

void DebugDraw::Clear() {
    DebugDrawLines::Get().lines.clear();
}

int DebugDraw::LineCount() {
    return static_cast<int>(DebugDrawLines::Get().lines.size());
}

}  // namespace hitch::platform
