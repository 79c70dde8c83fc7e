#pragma once
#include <cstdint>

namespace hitch {

/// Which way a wheel steers: never, or as the left or right front wheel.
enum class WheelType : int32_t {
    NormalFixed = 0,
    FrontLeft = 1,
    FrontRight = 2,
};

}  // namespace hitch
