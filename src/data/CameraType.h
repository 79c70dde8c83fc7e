#pragma once

namespace hitch {

/// The kinds of virtual camera the camera rig switches between.
enum class CameraType : int { None = 0, RaceNormal = 1, Evaluation = 2 };

}  // namespace hitch
