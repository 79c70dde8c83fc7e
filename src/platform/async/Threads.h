#pragma once

namespace hitch::platform {

/// Whether this build can start threads: false in the browser build (built without threads so
/// any static server can host it), where work meant for a thread runs on the main thread.
/// Found out once, by starting one.
bool ThreadsAvailable();

}  // namespace hitch::platform
