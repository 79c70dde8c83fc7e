/*
 * Ties the service's event pool to the DeliverEvents stage of the player loop, so that queued
 * events go out there once the service exists.
 */
#include "platform/framework/EventService.h"

#include "platform/core/PlayerLoop.h"
#include "platform/framework/FrameworkServices.h"

namespace hitch::platform {

EventService::EventService() : pool_(kEventPoolAllowNoHandler | kEventPoolAllowMultiHandler) {
    hookId_ =
        PlayerLoop::AddHook(LoopStage::DeliverEvents, "EventService.Deliver", [this] { pool_.Update(); });
}

EventService::~EventService() {
    // The hook captures this, so it must go before the pool is destroyed.
    PlayerLoop::RemoveHook(hookId_);
}

EventService* Events() {
    return FrameworkServices::Get<EventService>();
}

}  // namespace hitch::platform
