#pragma once
#include <memory>

#include "platform/async/Task.h"
#include "services/GameAudioSourceEntity.h"
#include "services/SoundResourceSet.h"

namespace hitch {

/// The game's entry to sound: plays, stops and lends sounds by id from the current sound
/// resource set. Without a set, or for an id the set does not have, nothing happens.
///
/// Sound ids of the shipped set ("Setting/SoundResourceSet.asset"):
/// 0 button click (PlayButtonClickAudio, ClickAudioPlayer), 1 coin landing on the coin
/// counter, 2 a hit that costs the truck health.
class SoundUtility {
public:
    static constexpr const char* SoundResourceSetPath = "Setting/SoundResourceSet.asset";
    static constexpr int ButtonClickSoundId = 0;
    static constexpr int CoinLandSoundId = 1;
    static constexpr int HitSoundId = 2;

    static const std::shared_ptr<hitch::SoundResourceSet>& SoundResourceSet();
    static void SetSoundResourceSet(std::shared_ptr<hitch::SoundResourceSet> set);

    static void PlaySound(int soundId);
    static void StopSound(int soundId);
    static void PlayButtonClickAudio() { PlaySound(ButtonClickSoundId); }
    /// A prepared source for the caller to play and stop, or null.
    static GameAudioSourceEntity* ObtainSetupAudioSource(int soundId);
    static void ReleaseObtainedAudioSource(GameAudioSourceEntity* gameAudioSource);

    /// Loads the shipped sound resource set at start-up. A set that cannot be loaded is
    /// logged with its path and the game goes on without sound.
    static platform::Task<void> InitialLoadAsync();
};

}  // namespace hitch
