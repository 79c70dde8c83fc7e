#pragma once
#include <stdexcept>
#include <string>

namespace hitch {

/// The game's own logic and configuration errors, carrying their fixed message text.
class GameLogicException : public std::runtime_error {
public:
    explicit GameLogicException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace hitch
