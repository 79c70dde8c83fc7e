/*
 * Plays sounds through a pool of audio sources that sit on one holder object. allEntities owns the
 * entities, and the other containers hold plain pointers to them. Play takes an entity from the
 * free list to the playing list, and OnUpdate brings it back once it has finished.
 * ObtainAudioSource lends one to a caller instead, who must return it through
 * ReleaseObtainedAudioSource.
 */
#include "services/SoundSystem.h"

#include <algorithm>
#include <string>

#include "data/GameDataSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "runtime/events/OnAudioStatusChangedEventArgs.h"

namespace hitch {

namespace {

std::string HolderName(int count) {
    return "Audio Source - " + std::to_string(count);
}

platform::EventService::Handler StatusHandler(SoundSystem* system,
                                              void (SoundSystem::*method)(void*, platform::EventArgs&)) {
    return platform::EventService::Handler(system, method);
}

}  // namespace

void SoundSystem::OnSystemAttached() {
    holder = platform::GameObject::Create(HolderName(0));
    playingGameAudioSourcesEntities.reserve(16);
    freeGameAudioSourceEntities.reserve(16);
    statusChanged = platform::Events()->Listen(OnAudioStatusChangedEventArgs::UniqueId(),
                                               StatusHandler(this, &SoundSystem::OnSoundStatusChanged));
    // The saved switch holds from the start.
    if (GameDataSystem* data = GameDataSystem::Current())
        platform::AudioMixer::SetMasterVolume(data->SoundOn() ? 1.0f : 0.0f);
}

void SoundSystem::OnSystemDetached() {
    statusChanged.Reset();  // harmless when the framework has already gone at shutdown
    // Fades are ended before the holder is destroyed, because they belong to sources that sit on
    // it.
    for (auto& entity : allEntities) entity->KillFade();
    platform::Object::Destroy(holder.Get());
    holder.Reset();
}

void SoundSystem::OnSoundStatusChanged(void* /*sender*/, platform::EventArgs& e) {
    // The cast relies on this handler being registered for that event's id alone.
    const auto& status = static_cast<const OnAudioStatusChangedEventArgs&>(e);
    platform::AudioMixer::SetMasterVolume(status.IsEnable() ? 1.0f : 0.0f);
}

GameAudioSourceEntity* SoundSystem::GetFreeAudioSource(const std::shared_ptr<SoundProperty>& soundProperty) {
    GameAudioSourceEntity* entity = nullptr;
    // A source is added only when none is free, so the pool grows to the largest number in use at
    // once. The holder's name shows that count.
    if (freeGameAudioSourceEntities.empty()) {
        auto* source = holder->AddComponent<platform::AudioSource>();
        allEntities.push_back(std::make_unique<GameAudioSourceEntity>(source));
        entity = allEntities.back().get();
        entity->SetSoundProperty(soundProperty);
        ++spawnedAudioSourceCount;
        holder->SetName(HolderName(spawnedAudioSourceCount));
    } else {
        entity = freeGameAudioSourceEntities.back();
        freeGameAudioSourceEntities.pop_back();
        entity->SetSoundProperty(soundProperty);
    }
    // A fade-out left running by the source's last sound must not stop the new one.
    entity->KillFade();
    platform::AudioSource* source = entity->AudioSource();
    source->SetSpatialBlend(0);
    source->SetPlayOnAwake(false);
    source->Stop();
    return entity;
}

void SoundSystem::Play(const std::shared_ptr<SoundProperty>& soundProperty) {
    if (!soundProperty) return;
    if (!soundProperty->canDuplicate) {
        const auto& clip = soundProperty->clip;
        // Compares clips, not properties, so two sound ids sharing a clip also block each other.
        // Sources out on loan are not in this list and do not block a play.
        for (GameAudioSourceEntity* playing : playingGameAudioSourcesEntities)
            if (playing->Clip() == clip) return;
    }
    GameAudioSourceEntity* entity = GetFreeAudioSource(soundProperty);
    entity->Play();
    playingGameAudioSourcesEntities.push_back(entity);
}

void SoundSystem::StopPlay(const std::shared_ptr<SoundProperty>& soundProperty) {
    if (!soundProperty) return;
    // Stops each play of this very property object. The entries stay in the list until OnUpdate
    // finds them no longer playing, which leaves room for a fade-out.
    for (GameAudioSourceEntity* playing : playingGameAudioSourcesEntities)
        if (playing->SoundProperty() == soundProperty) playing->Stop();
}

// The source is handed over stopped and the caller starts it. As it is not in the playing list,
// OnUpdate does not reclaim it when its sound ends.
GameAudioSourceEntity* SoundSystem::ObtainAudioSource(const std::shared_ptr<SoundProperty>& soundProperty) {
    GameAudioSourceEntity* entity = GetFreeAudioSource(soundProperty);
    obtainedGameAudioSourcesEntities.insert(entity);
    return entity;
}

void SoundSystem::ReleaseObtainedAudioSource(GameAudioSourceEntity* audioSourceEntity) {
    // Only a source that is out on loan comes back; a second release would put it in the
    // free list twice and lend it to two callers at once.
    if (!audioSourceEntity || !obtainedGameAudioSourcesEntities.contains(audioSourceEntity)) return;
    audioSourceEntity->Stop();
    freeGameAudioSourceEntities.push_back(audioSourceEntity);
    obtainedGameAudioSourcesEntities.erase(audioSourceEntity);
}

void SoundSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    SystemBase::OnUpdate(elapseSeconds, realElapseSeconds);
    // Goes backwards, so an erase shifts only entries already visited. Testing before the
    // decrement keeps the unsigned index from wrapping when the list is empty.
    for (size_t i = playingGameAudioSourcesEntities.size(); i-- > 0;) {
        GameAudioSourceEntity* entity = playingGameAudioSourcesEntities[i];
        if (entity->IsPlaying()) continue;
        // Drops the clip, so an idle source does not keep pointing at its last sound.
        if (platform::AudioSource* source = entity->AudioSource()) source->SetClip(nullptr);
        playingGameAudioSourcesEntities.erase(playingGameAudioSourcesEntities.begin() +
                                              static_cast<std::ptrdiff_t>(i));
        freeGameAudioSourceEntities.push_back(entity);
    }
}

}  // namespace hitch
