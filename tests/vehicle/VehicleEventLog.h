/*
 * Collects game events into a plain list so that tests can count them or read their values after
 * stepping the game. Listen subscribes to the given event types, and each delivery then passes
 * through On, which flattens it into an Entry appended to entries.
 */
#pragma once
#include <vector>

#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/Trackable.h"
#include "runtime/events/OnCarCollisionEventArgs.h"
#include "runtime/events/OnCarContactAccurateAreaEventArgs.h"
#include "runtime/events/OnCarGetCollisionDamageEventArgs.h"

namespace hitch::test {

/// Records the deliveries of the game events it listens to (ids in delivery order).
class VehicleEventLog : public platform::Trackable {
public:
    // Fields that an event does not carry keep their defaults, so hp of -1 means no damage event.
    struct Entry {
        int id = 0;
        int layer = 0;
        float speed = 0;
        int hp = -1;
        float distance = 0;
        float radius = 0;
    };
    template <class... E>
    void Listen() {
        (Subscribe(E::UniqueId()), ...);
    }
    int Count(int id) const {
        int n = 0;
        for (const Entry& e : entries) n += e.id == id;
        return n;
    }
    // Searches from the newest entry and returns null if there is none. The pointer goes into
    // entries, so use it before another delivery can make the vector grow.
    const Entry* Last(int id) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }
    std::vector<Entry> entries;

private:
    void Subscribe(int id) {
        // The callback is bound to this object, so the log must stay at the same address while
        // subscribed.
        subscriptions_.push_back(platform::Events()->Listen(id, {this, &VehicleEventLog::On}));
    }
    void On(void*, platform::EventArgs& e) {
        Entry entry;
        entry.id = e.Id();
        // Casting instead of comparing ids lets derived event types fill these fields too.
        if (auto* c = dynamic_cast<const OnCarCollisionEventArgs*>(&e)) {
            entry.layer = c->GameLayerIndex();
            entry.speed = c->RelativeSpeed();
        }
        if (auto* d = dynamic_cast<const OnCarGetCollisionDamageEventArgs*>(&e)) entry.hp = d->RemainedHp();
        if (auto* a = dynamic_cast<const OnCarContactAccurateAreaEventArgs*>(&e)) {
            entry.distance = a->CenterDistanceToAccurateArea();
            entry.radius = a->AccurateAreaDetectRadius();
        }
        entries.push_back(entry);
    }
    std::vector<platform::EventSubscription> subscriptions_;
};

}  // namespace hitch::test
