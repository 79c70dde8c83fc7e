#pragma once

namespace hitch {

/// Names of the entity groups made at start-up.
struct EntityGroupName {
    static constexpr const char* Car = "Car";
    static constexpr const char* Camera = "Camera";
    static constexpr const char* Trailer = "Trailer";
};

}  // namespace hitch
