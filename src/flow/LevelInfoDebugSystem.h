#pragma once
#include "platform/core/Object.h"
#include "runtime/SystemBase.h"

namespace hitch::platform {
class GameObject;
class Text;
}  // namespace hitch::platform

namespace hitch {

/// A developer read-out of the level: the real seconds of the current play (from the level
/// timer) and the truck's speed, sampled every frame and shown in a corner of the screen
/// while the system is attached. The game flow never attaches it; a developer does. The
/// last values stay when the timer or the truck are gone.
class LevelInfoDebugSystem final : public SystemBase<LevelInfoDebugSystem> {
public:
    bool NeedUpdate() const override { return true; }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    float TruckSpeed() const { return truckSpeed; }
    float LevelTime() const { return levelTime; }
    /// What the read-out shows.
    std::string ReadOut() const;

protected:
    void OnSystemAttached() override;
    void OnSystemDetached() override;

private:
    friend class SystemBase<LevelInfoDebugSystem>;
    LevelInfoDebugSystem() = default;

    platform::Ref<platform::GameObject> readOutObject;
    platform::Ref<platform::Text> style;  ///< the read-out's text
    float truckSpeed = 0;                 ///< m/s
    float levelTime = 0;                  ///< seconds
};

}  // namespace hitch
