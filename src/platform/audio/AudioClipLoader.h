#pragma once

namespace hitch::platform {

/// Lets the asset database load AudioClips from WAV files by asset path
/// ("Assets/Game/Sound/Click.wav"), so that settings may name clips in their fields.
class AudioClipLoader {
public:
    /// Registers the loader once; later calls do nothing.
    static void Register();
};

}  // namespace hitch::platform
