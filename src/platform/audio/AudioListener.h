#pragma once
#include "platform/core/Component.h"

namespace hitch::platform {

/// The ears of the scene for spatial sounds (usually on the main camera). The first enabled
/// listener is the one heard; without one every sound plays two-dimensionally.
class AudioListener final : public Component {
public:
    ~AudioListener() override;
    /// The listener heard, or null.
    static AudioListener* Current();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hitch::platform
