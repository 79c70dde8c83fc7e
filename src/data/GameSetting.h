#pragma once
#include "platform/assets/Asset.h"

namespace hitch {

/// Game-wide tuning loaded at start-up from "Setting/GameSetting.asset".
class GameSetting final : public platform::SettingsAsset {
public:
    struct FxEffectParameter {
        float fireworkPlayDelay = 1.0f;  ///< seconds before the firework of a won level plays
        float FireworkPlayDelay() const { return fireworkPlayDelay; }
        void Read(platform::FieldReader& reader);
    };

    FxEffectParameter fxParam;
    const FxEffectParameter& FxParam() const { return fxParam; }

    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
