#pragma once

namespace hitch::platform {

/// Keeps the loaded GL driver modules mapped until exit. Mesa's drivers keep a few
/// allocations for the life of the process; once a driver is unloaded, leak reports can no
/// longer name it and its one-time allocations read as our leaks. Call after creating a
/// GL context. Does nothing outside sanitizer builds.
void PinGraphicsDriverModules();

}  // namespace hitch::platform
