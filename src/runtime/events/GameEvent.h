#pragma once
#include "platform/framework/EventArgs.h"
#include "platform/framework/ReferencePool.h"
#include "runtime/UniqueIdGenerator.h"

namespace hitch {

/// Base of the game's events: pooled args with a class id drawn on first use. Events are
/// made by the class's static Create (from the ReferencePool), fired with
/// EventService::Fire, and go back to the pool after delivery, which calls Clear.
template <class T>
class GameEvent : public platform::EventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }
};

}  // namespace hitch
