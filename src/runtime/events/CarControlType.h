#pragma once
#include <cstdint>

namespace hitch {

/// What the driving controls ask of the truck.
enum class CarControlType : int32_t { None = 0, Drive = 1, Brake = 2, Reverse = 3 };

}  // namespace hitch
