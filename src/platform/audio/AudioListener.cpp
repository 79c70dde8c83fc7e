/*
 * Keeps the enabled listeners in one process-wide list, in the order they were enabled, so that
 * when the front one leaves, the next takes over.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace hitch::platform {

namespace {
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
}  // namespace

// Erases again for a listener destroyed while still enabled; otherwise Current could return a
// dangling pointer.
AudioListener::~AudioListener() {
    std::erase(Listeners(), this);
}

AudioListener* AudioListener::Current() {
    return Listeners().empty() ? nullptr : Listeners().front();
}

void AudioListener::OnEnable() {
    if (std::find(Listeners().begin(), Listeners().end(), this) == Listeners().end())
        Listeners().push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Listeners(), this);
}

}  // namespace hitch::platform
