/*
 * Fills an AudioSource from named template fields and registers the audio components along with
 * the clip loader. Volume and blend are range-checked through ReadUnit; the remaining fields reach
 * their setters only when they were read.
 */
#include "platform/audio/Audio.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClipLoader.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"

namespace hitch::platform {

namespace {

// The range test is negated as a whole so that NaN, which fails both comparisons, is reported too.
void ReadUnit(FieldReader& r, const char* field, float& out) {
    if (r.Read(field, out) && !(out >= 0 && out <= 1)) r.Fail(field, "must be within 0..1");
}

}  // namespace

void AudioSource::Read(AudioSource& s, FieldReader& r) {
    std::shared_ptr<AudioClip> clip;
    if (ReadAssetReference(r, "clip", clip)) s.SetClip(std::move(clip));
    // Seeded with the current volume because SetVolume below runs whether or not the field was
    // read.
    float volume = s.Volume();
    ReadUnit(r, "volume", volume);
    s.SetVolume(volume);
    float blend = s.SpatialBlend();
    ReadUnit(r, "spatialBlend", blend);
    s.SetSpatialBlend(blend);
    float f = 0;
    bool b = false;
    if (r.Read("loop", b)) s.SetLoop(b);
    if (r.Read("playOnAwake", b)) s.SetPlayOnAwake(b);
    if (r.Read("mute", b)) s.SetMute(b);
    if (r.Read("minDistance", f)) {
        if (!(f > 0)) r.Fail("minDistance", "must be positive");
        s.SetMinDistance(f);
    }
    if (r.Read("maxDistance", f)) {
        if (!(f > 0)) r.Fail("maxDistance", "must be positive");
        s.SetMaxDistance(f);
    }
}

void Audio::RegisterComponents() {
    AudioClipLoader::Register();
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<AudioListener>();
}

}  // namespace hitch::platform
