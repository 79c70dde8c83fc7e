#include "platform/async/Threads.h"

#include <system_error>
#include <thread>

namespace hitch::platform {

bool ThreadsAvailable() {
    // std::async cannot be asked: where no thread starts, its failed state waits forever for
    // the task that never ran. A plain thread reports the failure.
    static const bool available = [] {
        try {
            std::thread probe([] {});
            probe.join();
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }();
    return available;
}

}  // namespace hitch::platform
