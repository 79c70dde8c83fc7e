/*
 * Reads the game-wide tuning, with the effect values nested in an object of their own under
 * "fxParam".
 */
#include "data/GameSetting.h"

#include "platform/core/FieldReader.h"

namespace hitch {

void GameSetting::FxEffectParameter::Read(platform::FieldReader& reader) {
    reader.Read("fireworkPlayDelay", fireworkPlayDelay);
}

void GameSetting::Read(platform::FieldReader& reader) {
    reader.ReadObject("fxParam", [this](platform::FieldReader& r) { fxParam.Read(r); });
}

}  // namespace hitch
