#pragma once

namespace hitch::platform {

/// Entry points of the audio module.
class Audio {
public:
    /// Registers AudioSource and AudioListener with the component registry (templates may
    /// name a source's clip by its asset path) and the clip loader with the asset database.
    /// Idempotent.
    static void RegisterComponents();
};

}  // namespace hitch::platform
