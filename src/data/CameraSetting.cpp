/*
 * Fills the camera tuning from its asset, field by field. The top-level read replaces the list of
 * blends and hands the race-normal block to its own reader. Enum values are written as names in
 * the asset, and the name tables here turn them into values.
 */
#include "data/CameraSetting.h"

#include <nlohmann/json.hpp>

#include "platform/core/FieldReader.h"

namespace hitch {

namespace {
// ReadEnum gets nothing but the names, so a name's position is its only link to an enum value:
// None is 0, RaceNormal 1 and Evaluation 2. A new camera type needs its name at the matching
// position.
const std::vector<std::string> kCameraTypes = {"None", "RaceNormal", "Evaluation"};
const std::vector<std::string> kBlendStyles = {"Cut",    "EaseInOut", "EaseIn", "EaseOut",
                                               "HardIn", "HardOut",   "Linear"};
}  // namespace

void CameraSetting::CameraBlendInProperty::Read(platform::FieldReader& r) {
    r.ReadEnum("cameraType", cameraType, kCameraTypes);
    r.Read("blendInDuration", blendInDuration);
    r.ReadEnum("blendStyle", blendStyle, kBlendStyles);
}

void CameraSetting::RaceNormalCameraParameter::Read(platform::FieldReader& r) {
    r.Read("followOffsetNormal", followOffsetNormal);
    r.Read("lookAtOffsetNormal", lookAtOffsetNormal);
    r.Read("fovNormal", fovNormal);
    r.Read("getIntoTurnStateAngleLimit", getIntoTurnStateAngleLimit);
    r.Read("biasChangeSpeedStraightenState", biasChangeSpeedStraightenState);
    r.Read("maxAngleDeviateFromTruckForward", maxAngleDeviateFromTruckForward);
    r.Read("biasChangeSpeedTurnState", biasChangeSpeedTurnState);
    r.Read("followOffsetMaxByBias", followOffsetMaxByBias);
    r.Read("lookAtOffsetMaxByBias", lookAtOffsetMaxByBias);
    r.Read("offsetCurveByBias", offsetCurveByBias);
    r.Read("offsetChangeSpeed", offsetChangeSpeed);
    // A range is {"min": a, "max": b} or [a, b].
    if (r.Has("truckSpeedInfluenceRange") && r.Json()["truckSpeedInfluenceRange"].is_array()) {
        // The length is tested before the two elements are used. [2, 10] gives the same range as
        // {"min": 2, "max": 10}.
        std::vector<float> pair;
        r.Read("truckSpeedInfluenceRange", pair);
        if (pair.size() != 2) r.Fail("truckSpeedInfluenceRange", "expected [min, max]");
        truckSpeedInfluenceRange = RangeFloat{pair[0], pair[1]};
    } else {
        // An absent key comes here too, since the test above asks Has before it indexes the JSON.
        r.ReadObject("truckSpeedInfluenceRange", [this](platform::FieldReader& range) {
            range.Read("min", truckSpeedInfluenceRange.min);
            range.Read("max", truckSpeedInfluenceRange.max);
        });
    }
    r.Read("truckSpeedInfluenceCurve", truckSpeedInfluenceCurve);
    r.Read("followOffsetMaxBySpeed", followOffsetMaxBySpeed);
    r.Read("lookAtOffsetMaxBySpeed", lookAtOffsetMaxBySpeed);
    r.Read("fovOffsetMax", fovOffsetMax);
    r.Read("fovChangeSpeed", fovChangeSpeed);
    r.Read("noiseAmplitude", noiseAmplitude);
    r.Read("camerasMixingWeightChangeSpeed", camerasMixingWeightChangeSpeed);
}

void CameraSetting::Read(platform::FieldReader& r) {
    if (r.Has("cameraBlendInProperties")) {
        // The list is built aside and moved in at the end, so entries in the asset replace the old
        // ones instead of adding to them. Without the key the present list stays.
        std::vector<CameraBlendInProperty> read;
        r.ReadArray("cameraBlendInProperties", [&read](platform::FieldReader& item, size_t) {
            read.emplace_back();
            read.back().Read(item);
        });
        cameraBlendInProperties = std::move(read);
    }
    r.ReadObject("cameraRaceNormalParam",
                 [this](platform::FieldReader& p) { cameraRaceNormalParam.Read(p); });
}

}  // namespace hitch
