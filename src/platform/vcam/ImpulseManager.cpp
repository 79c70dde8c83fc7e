/*
 * Keeps impulses in one static pool of fixed slots that sources and listeners share. Add copies a
 * definition into a slot with its start time, and GetSignalAt later sums the slots a listener can
 * hear. No separate update step exists: ended impulses are freed while a signal is being read, or
 * overwritten when the pool is full.
 */
#include "platform/vcam/ImpulseManager.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace hitch::platform {

namespace {

struct Pool {
    std::array<ImpulseManager::Impulse, ImpulseManager::Capacity> slots;
    std::array<bool, ImpulseManager::Capacity> used{};
};

Pool& P() {
    static Pool pool;
    return pool;
}

}  // namespace

double ImpulseManager::Now() {
    return TimeState::Get().time;
}

void ImpulseManager::Add(const ImpulseDefinition& definition, Vector3 position, Vector3 velocity) {
    // GetSignalAt divides by the duration, so zero, negative and NaN durations are turned away
    // here.
    if (!(definition.duration > 0)) return;
    Pool& p = P();
    int slot = -1;
    for (int i = 0; i < Capacity; ++i)
        if (!p.used[i]) {
            slot = i;
            break;
        }
    if (slot < 0) {  // full: the oldest one gives way
        slot = 0;
        for (int i = 1; i < Capacity; ++i)
            if (p.slots[i].startTime < p.slots[slot].startTime) slot = i;
    }
    Impulse& e = p.slots[slot];
    e.startTime = Now();
    e.duration = definition.duration;
    e.velocity = velocity;
    e.position = position;
    e.shape = definition.shape;
    // Sharing ownership keeps the curve alive even if the source goes away before the impulse
    // ends.
    e.customShape = definition.customShape;
    e.channelMask = definition.channelMask;
    e.dissipationDistance = definition.dissipationDistance;
    p.used[slot] = true;
}

bool ImpulseManager::GetSignalAt(Vector3 listenerPosition, unsigned channelMask, Vector3& signal) {
    Pool& p = P();
    const double now = Now();
    // Cleared first, so the caller gets zero rather than an old value when nothing is heard.
    signal = Vector3::zero();
    bool any = false;
    for (int i = 0; i < Capacity; ++i) {
        if (!p.used[i]) continue;
        Impulse& e = p.slots[i];
        const double elapsed = now - e.startTime;
        // A clock that went back (a new run) leaves nothing worth keeping.
        if (elapsed >= e.duration || elapsed < 0) {
            // This comes before the channel test, so a listener on any channel frees ended
            // impulses and lets go of their curves.
            p.used[i] = false;
            e.customShape.reset();
            continue;
        }
        if ((e.channelMask & channelMask) == 0) continue;
        float scale = 1.0f;
        if (e.dissipationDistance > 0) {
            const float d = Vector3::Distance(listenerPosition, e.position) / e.dissipationDistance;
            if (d >= 1.0f) continue;
            // With a dissipation distance of 10, a listener 5 metres away gets half the signal,
            // and one at 10 or more gets none.
            scale = 1.0f - Mathf::SmoothStep(0.0f, 1.0f, d);
        }
        const float t = static_cast<float>(elapsed / e.duration);
        signal += e.velocity * (scale * ImpulseDefinition::EvaluateShape(e.shape, e.customShape.get(), t));
        // Means an impulse is in reach, even if its shape value happens to be zero at this moment.
        any = true;
    }
    return any;
}

// Tests the times itself because ended impulses stay marked as used until the next GetSignalAt; it
// frees nothing.
int ImpulseManager::ActiveCount() {
    Pool& p = P();
    const double now = Now();
    int n = 0;
    for (int i = 0; i < Capacity; ++i)
        if (p.used[i] && now - p.slots[i].startTime < p.slots[i].duration && now >= p.slots[i].startTime) ++n;
    return n;
}

void ImpulseManager::Clear() {
    Pool& p = P();
    for (int i = 0; i < Capacity; ++i) {
        p.used[i] = false;
        p.slots[i].customShape.reset();
    }
}

}  // namespace hitch::platform
