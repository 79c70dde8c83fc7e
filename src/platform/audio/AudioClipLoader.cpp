/*
 * Hooks WAV parsing into the asset database: the registered function reads an asset's bytes and
 * passes them to AudioClip::FromWav with the path, which errors then name.
 */
#include "platform/audio/AudioClipLoader.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"

namespace hitch::platform {

void AudioClipLoader::Register() {
    if (AssetDatabase::IsRegistered(typeid(AudioClip))) return;
    AssetDatabase::RegisterLoader(typeid(AudioClip), "AudioClip", [](const std::string& assetPath) {
        const std::vector<uint8_t> bytes = AssetDatabase::ReadBytes(assetPath);
        return std::static_pointer_cast<Object>(AudioClip::FromWav(bytes, assetPath));
    });
}

}  // namespace hitch::platform
