/*
 * Turns a sound id into a SoundProperty and hands it to the running SoundSystem. The set of
 * properties sits behind one process-wide pointer, which InitialLoadAsync or SetSoundResourceSet
 * fills and which the lookup behind play, stop and obtain reads. Giving a source back goes
 * straight to the system without a lookup. While no system exists, these calls end quietly.
 */
#include "services/SoundUtility.h"

#include "platform/core/Debug.h"
#include "runtime/ResourceUtility.h"
#include "services/SoundSystem.h"

namespace hitch {

namespace {

std::shared_ptr<SoundResourceSet>& CurrentSet() {
    static std::shared_ptr<SoundResourceSet> set;
    return set;
}

// Returns a shared owner, so the property outlives a change of set made during the call. Null
// stands for no set and for an unknown id alike.
std::shared_ptr<SoundProperty> Find(int soundId) {
    const auto& set = CurrentSet();
    if (!set) return nullptr;
    auto it = set->soundPropertyMap.find(soundId);
    return it == set->soundPropertyMap.end() ? nullptr : it->second;
}

}  // namespace

const std::shared_ptr<SoundResourceSet>& SoundUtility::SoundResourceSet() {
    return CurrentSet();
}

void SoundUtility::SetSoundResourceSet(std::shared_ptr<hitch::SoundResourceSet> set) {
    CurrentSet() = std::move(set);
}

void SoundUtility::PlaySound(int soundId) {
    auto property = Find(soundId);
    if (!property) return;
    if (SoundSystem* system = SoundSystem::Current()) system->Play(property);
}

void SoundUtility::StopSound(int soundId) {
    auto property = Find(soundId);
    if (!property) return;
    if (SoundSystem* system = SoundSystem::Current()) system->StopPlay(property);
}

GameAudioSourceEntity* SoundUtility::ObtainSetupAudioSource(int soundId) {
    auto property = Find(soundId);
    if (!property) return nullptr;
    SoundSystem* system = SoundSystem::Current();
    return system ? system->ObtainAudioSource(property) : nullptr;
}

void SoundUtility::ReleaseObtainedAudioSource(GameAudioSourceEntity* gameAudioSource) {
    if (!gameAudioSource) return;
    if (SoundSystem* system = SoundSystem::Current()) system->ReleaseObtainedAudioSource(gameAudioSource);
}

platform::Task<void> SoundUtility::InitialLoadAsync() {
    try {
        // The set is replaced only after the load succeeds; a throw skips the assignment and
        // leaves the present set as it was.
        auto set = co_await ResourceUtility::LoadAssetAsync<hitch::SoundResourceSet>(SoundResourceSetPath);
        SetSoundResourceSet(std::move(set));
    } catch (const std::exception& e) {
        // Sound is not worth stopping the game for.
        platform::Debug::LogError(std::string("Playing without sound effects: ") + e.what());
    }
}

}  // namespace hitch
