#pragma once
#include "platform/framework/EventArgs.h"

namespace hitch {

/// Common payload of the truck's and the trailer's collision events; a listener that
/// handles both reads them through this base.
class OnCarCollisionEventArgs : public platform::EventArgs {
public:
    int GameLayerIndex() const { return gameLayerIndex_; }
    float RelativeSpeed() const { return relativeSpeed_; }
    void Clear() override {
        gameLayerIndex_ = 0;
        relativeSpeed_ = 0;
    }

protected:
    int gameLayerIndex_ = 0;   ///< engine layer of the other object
    float relativeSpeed_ = 0;  ///< m/s, magnitude of the contact's relative velocity
};

}  // namespace hitch
