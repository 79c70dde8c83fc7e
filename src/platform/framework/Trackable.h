#pragma once
#include <memory>

#include "platform/core/Object.h"

namespace hitch::platform {

/// Gives a plain (non-engine) object a life record, so that delegates, tweens and routines
/// bound to it notice when it has been deleted. Copies get a record of their own.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) {}
    Trackable& operator=(const Trackable&) { return *this; }
    ~Trackable() = default;

    /// Made on first use, so objects nobody watches pay nothing (main thread only).
    const std::shared_ptr<char>& LifeToken() const {
        if (!life_) life_ = std::make_shared<char>(0);
        return life_;
    }

private:
    mutable std::shared_ptr<char> life_;
};

/// Watches whether a target is still there: an engine object until it is destroyed, a
/// Trackable until it is deleted, or nothing (always alive) for free functions.
class LifeWatch {
public:
    LifeWatch() = default;
    explicit LifeWatch(const Object* object) {
        if (object) {
            token_ = object->Life();
            life_ = object->Life().get();
            watching_ = true;
        }
    }
    explicit LifeWatch(const Trackable* trackable) {
        if (trackable) {
            token_ = trackable->LifeToken();
            watching_ = true;
        }
    }
    /// Picks the right watch for a pointer type; a type that is neither an Object nor a
    /// Trackable is refused at compile time, so nothing binds to a target it cannot watch.
    template <class T>
    static LifeWatch For(const T* target) {
        static_assert(std::is_base_of_v<Object, T> || std::is_base_of_v<Trackable, T>,
                      "bind only to an engine object or a Trackable");
        if constexpr (std::is_base_of_v<Object, T>)
            return LifeWatch(static_cast<const Object*>(target));
        else
            return LifeWatch(static_cast<const Trackable*>(target));
    }

    bool Watching() const { return watching_; }
    bool Alive() const {
        if (!watching_) return true;
        // Main thread only, so an unexpired token can be read without locking it.
        if (token_.expired()) return false;
        return !life_ || life_->object != nullptr;
    }
    /// Same watched target.
    bool SameTarget(const LifeWatch& other) const {
        return !token_.owner_before(other.token_) && !other.token_.owner_before(token_) &&
               watching_ == other.watching_;
    }

private:
    std::weak_ptr<void> token_;
    const ObjectLife* life_ = nullptr;  // engine objects: valid while the token is unexpired
    bool watching_ = false;
};

}  // namespace hitch::platform
