#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/framework/EventArgs.h"

namespace hitch {

/// Common payload of the truck's and the trailer's collision events; a listener that
/// handles both reads them through this base.
class OnCarCollisionEventArgs : public platform::EventArgs {
public:
    int GameLayerIndex() const { return gameLayerIndex_; }
    float RelativeSpeed() const { return relativeSpeed_; }
    /// The other collider's object (its body's, if it has one); null once destroyed.
    platform::GameObject* OtherGameObject() const { return other_.Get(); }
    void Clear() override {
        gameLayerIndex_ = 0;
        relativeSpeed_ = 0;
        other_.Reset();
    }

protected:
    void Set(int layerIndex, float relativeSpeed, platform::GameObject* other) {
        gameLayerIndex_ = layerIndex;
        relativeSpeed_ = relativeSpeed;
        other_ = platform::Ref<platform::GameObject>(other);
    }

    int gameLayerIndex_ = 0;   ///< engine layer of the other object
    float relativeSpeed_ = 0;  ///< m/s, magnitude of the contact's relative velocity
    platform::Ref<platform::GameObject> other_;
};

}  // namespace hitch
