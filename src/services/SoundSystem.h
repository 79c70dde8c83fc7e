#pragma once
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/framework/EventSubscription.h"
#include "runtime/SystemBase.h"
#include "services/GameAudioSourceEntity.h"

namespace hitch::platform {
class EventArgs;
}

namespace hitch {

/// Plays the game's sound effects and music on a pool of two-dimensional audio sources kept
/// under one holder object, and mutes all game audio while the player has it switched off.
/// Sources are never destroyed: the pool grows to the most sounds alive at once, and the
/// holder's name carries the count ("Audio Source - 3"). Created at start-up.
class SoundSystem final : public SystemBase<SoundSystem> {
public:
    bool NeedUpdate() const override { return true; }
    /// Moves the sources that have fallen silent back to the free list.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    /// Plays on a free source; a property that may not overlap itself is ignored while one
    /// of the playing sources holds its clip.
    void Play(const std::shared_ptr<SoundProperty>& soundProperty);
    /// Stops (with fade-out) every playing source started with this very property.
    void StopPlay(const std::shared_ptr<SoundProperty>& soundProperty);
    /// A prepared source that the caller plays and stops itself until it gives it back.
    GameAudioSourceEntity* ObtainAudioSource(const std::shared_ptr<SoundProperty>& soundProperty);
    void ReleaseObtainedAudioSource(GameAudioSourceEntity* audioSourceEntity);

    platform::GameObject* Holder() const { return holder.Get(); }
    int SpawnedAudioSourceCount() const { return spawnedAudioSourceCount; }
    int FreeAudioSourceCount() const { return static_cast<int>(freeGameAudioSourceEntities.size()); }
    int PlayingAudioSourceCount() const { return static_cast<int>(playingGameAudioSourcesEntities.size()); }
    int ObtainedAudioSourceCount() const { return static_cast<int>(obtainedGameAudioSourcesEntities.size()); }

protected:
    void OnSystemAttached() override;
    void OnSystemDetached() override;

private:
    friend class SystemBase<SoundSystem>;
    SoundSystem() = default;

    GameAudioSourceEntity* GetFreeAudioSource(const std::shared_ptr<SoundProperty>& soundProperty);
    void OnSoundStatusChanged(void* sender, platform::EventArgs& e);

    platform::Ref<platform::GameObject> holder;
    int spawnedAudioSourceCount = 0;
    std::vector<std::unique_ptr<GameAudioSourceEntity>> allEntities;  // owns every entity of the pool
    std::vector<GameAudioSourceEntity*> freeGameAudioSourceEntities;  // last in, first out
    std::vector<GameAudioSourceEntity*> playingGameAudioSourcesEntities;
    std::unordered_set<GameAudioSourceEntity*> obtainedGameAudioSourcesEntities;
    platform::EventSubscription statusChanged;
};

}  // namespace hitch
