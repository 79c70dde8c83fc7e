#pragma once

namespace hitch {

/// Base of data one procedure node may hand to the next. Every transition of the game
/// passes none (null).
class NodeTransitionParameter {
public:
    virtual ~NodeTransitionParameter() = default;
};

}  // namespace hitch
