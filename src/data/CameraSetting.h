/*
 * Holds the camera tuning as plain data with built-in starting values, which Read then fills from
 * the asset. Blends form a list with one entry per camera type to be tuned, while the race-normal
 * camera has a single block of parameters. Code that uses the setting goes through the const
 * getters, though the fields themselves are public.
 */
#pragma once
#include <vector>

#include "data/CameraType.h"
#include "platform/assets/Asset.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/vcam/BlendDefinition.h"
#include "util/RangeFloat.h"

namespace hitch {

/// Camera tuning: how the brain blends into each camera type, and the race-normal camera.
/// Angles in degrees; "speeds" are rates per second used as interpolation factors
/// (rate × frame time); offsets in metres relative to the camera target.
class CameraSetting final : public platform::SettingsAsset {
public:
    // One entry of the blend list. The list is not checked for two entries of the same camera
    // type.
    struct CameraBlendInProperty {
        CameraType cameraType = CameraType::None;
        float blendInDuration = 1;  ///< seconds
        platform::BlendStyle blendStyle = platform::BlendStyle::EaseInOut;
        void Read(platform::FieldReader& reader);
    };

    // The parameters fall into groups: a resting pose, a part driven by the bias, a part driven by
    // truck speed, and the rates at which these change. The initial values hold until Read sets
    // others.
    struct RaceNormalCameraParameter {
        platform::Vector3 followOffsetNormal{0, 10, -15};
        platform::Vector3 lookAtOffsetNormal{0, 2, 2};
        float fovNormal = 60;                        ///< degrees, vertical
        float getIntoTurnStateAngleLimit = 10;       ///< degrees of steering wheel
        // As a factor of rate × frame time, 2 gives about 0.033 in a frame of 1/60 s, and would
        // reach 1 in a frame of half a second.
        float biasChangeSpeedStraightenState = 2;    ///< per second
        float maxAngleDeviateFromTruckForward = 30;  ///< degrees
        float biasChangeSpeedTurnState = 2;          ///< per second
        platform::Vector3 followOffsetMaxByBias{0, 5, -5};
        platform::Vector3 lookAtOffsetMaxByBias{10, 0, 0};
        // A straight line from (0, 0) to (1, 1), so by default the curve gives back its input.
        platform::AnimationCurve offsetCurveByBias = platform::AnimationCurve::Linear(0, 0, 1, 1);
        float offsetChangeSpeed = 2;                 ///< per second
        // With the default range, 6 m/s maps to (6 - 2) / (10 - 2) = 0.5. The two ends must differ
        // for such a mapping to have a meaning.
        RangeFloat truckSpeedInfluenceRange{2, 10};  ///< m/s mapped to 0..1
        platform::AnimationCurve truckSpeedInfluenceCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
        platform::Vector3 followOffsetMaxBySpeed{0, 5, -5};
        platform::Vector3 lookAtOffsetMaxBySpeed{10, 0, 0};
        float fovOffsetMax = 10;                   ///< degrees
        float fovChangeSpeed = 2;                  ///< per second
        float noiseAmplitude = 3;                  ///< noise amplitude gain at full speed influence
        float camerasMixingWeightChangeSpeed = 1;  ///< per second

        platform::Vector3 FollowOffsetNormal() const { return followOffsetNormal; }
        platform::Vector3 LookAtOffsetNormal() const { return lookAtOffsetNormal; }
        float FovNormal() const { return fovNormal; }
        float GetIntoTurnStateAngleLimit() const { return getIntoTurnStateAngleLimit; }
        float BiasChangeSpeedStraightenState() const { return biasChangeSpeedStraightenState; }
        float MaxAngleDeviateFromTruckForward() const { return maxAngleDeviateFromTruckForward; }
        float BiasChangeSpeedTurnState() const { return biasChangeSpeedTurnState; }
        platform::Vector3 FollowOffsetMaxByBias() const { return followOffsetMaxByBias; }
        platform::Vector3 LookAtOffsetMaxByBias() const { return lookAtOffsetMaxByBias; }
        // Curves and the range are returned by reference and vectors by value; a reference must
        // not outlive the setting.
        const platform::AnimationCurve& OffsetCurveByBias() const { return offsetCurveByBias; }
        float OffsetChangeSpeed() const { return offsetChangeSpeed; }
        const RangeFloat& TruckSpeedInfluenceRange() const { return truckSpeedInfluenceRange; }
        const platform::AnimationCurve& TruckSpeedInfluenceCurve() const { return truckSpeedInfluenceCurve; }
        platform::Vector3 FollowOffsetMaxBySpeed() const { return followOffsetMaxBySpeed; }
        platform::Vector3 LookAtOffsetMaxBySpeed() const { return lookAtOffsetMaxBySpeed; }
        float FovOffsetMax() const { return fovOffsetMax; }
        float FovChangeSpeed() const { return fovChangeSpeed; }
        float NoiseAmplitude() const { return noiseAmplitude; }
        float CamerasMixingWeightChangeSpeed() const { return camerasMixingWeightChangeSpeed; }
        void Read(platform::FieldReader& reader);
    };

    std::vector<CameraBlendInProperty> cameraBlendInProperties;
    RaceNormalCameraParameter cameraRaceNormalParam;

    // Do not keep pointers to single entries across a Read: it moves a new list in and the old
    // entries are destroyed.
    const std::vector<CameraBlendInProperty>& CameraBlendInProperties() const {
        return cameraBlendInProperties;
    }
    const RaceNormalCameraParameter& CameraRaceNormalParam() const { return cameraRaceNormalParam; }

    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
