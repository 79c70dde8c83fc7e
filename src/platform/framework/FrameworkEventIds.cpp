/*
 * Hands out -1, -2, -3 and so on from one static counter.
 */
#include "platform/framework/FrameworkEventIds.h"

namespace hitch::platform {

int FrameworkEventIds::Next() {
    static int next = 0;
    return --next;
}

}  // namespace hitch::platform
