#pragma once
#include "platform/math/Bounds.h"
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

class CarEntity;

/// Ends a play that cannot go on, so that no drive is a dead end: the truck fell below the
/// ground, drove beyond the level's bounds, or has lain on its side or roof for
/// `FlippedFailSeconds`. Sends OnCarCrashedEventArgs with the reason, once; the fail flow
/// takes it from there as for a crash.
///
/// The level's bounds are those of the ground and kerb colliders of the level scene (the
/// scene of the level's parameters; every open scene when there is none), grown by
/// `BoundsMargin` across the ground. The ground's lowest point is taken over every open scene.
class CarPlayableAreaDetector final : public SpecificLightweightComponent<CarEntity> {
public:
    static constexpr float FallDepth = 5;           ///< m below the lowest ground that count as fallen
    static constexpr float BoundsMargin = 40;       ///< m of free driving around the level's roads
    static constexpr float FlippedFailSeconds = 3;  ///< s on a side or the roof before the play ends
    static constexpr float FlippedUpDot = 0.5f;     ///< the truck's up · world up below this is lying (60°)

    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedUpdate() const override { return true; }
    void OnComponentAttach() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    bool HasBounds() const { return hasBounds; }
    const platform::Bounds& LevelBounds() const { return levelBounds; }  ///< before the margin
    float GroundBottom() const { return groundBottom; }                  ///< m, world y
    float FlippedSeconds() const { return flippedSeconds; }

private:
    void MeasureLevel();

    platform::Bounds levelBounds;
    bool hasBounds = false;
    float groundBottom = 0;
    float flippedSeconds = 0;  ///< s the truck has lain without a break
    bool ended = false;
};

}  // namespace hitch
