/*
 * Keeps the most recently constructed device as the current one and numbers devices from 1;
 * destroying an older device leaves Current alone.
 */
#include "platform/render/RenderDevice.h"

namespace hitch::platform {

namespace {
RenderDevice* current = nullptr;
uint32_t nextGeneration = 1;
}  // namespace

RenderDevice::RenderDevice() : generation_(nextGeneration++) {
    current = this;
}

RenderDevice::~RenderDevice() {
    if (current == this) current = nullptr;
}

RenderDevice* RenderDevice::Current() {
    return current;
}

}  // namespace hitch::platform
