#pragma once
#include "platform/core/Component.h"

namespace hitch::platform {
class FieldReader;
class Image;
class ParticleSystem;
}  // namespace hitch::platform

namespace hitch {

/// One heart of the heart bar: a red image while whole, a burst of particles when it breaks.
class Heart final : public platform::Component {
public:
    static void Read(Heart& component, platform::FieldReader& reader);

    platform::Image* redHeartImage = nullptr;
    platform::ParticleSystem* breakFx = nullptr;

    bool IsBroken() const { return broken_; }
    /// Stops and clears the effect, shows the red image.
    void Reset();
    /// Plays the effect, hides the red image.
    void Break();
    /// Sorting order of every particle renderer under the effect.
    void SetSortingOrder(int order);

private:
    bool broken_ = false;
};

}  // namespace hitch
