#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {

/// The pending debug lines (the pipeline draws them; EndOfFrame expires them).
struct DebugDrawLines {
    struct Line {
        Vector3 from, to;
        Color color;
        float until;  ///< unscaled time after which the line is gone
        bool depthTest;
    };
    std::vector<Line> lines;
    void Expire();
    static DebugDrawLines& Get();
};

}  // namespace hitch::platform
