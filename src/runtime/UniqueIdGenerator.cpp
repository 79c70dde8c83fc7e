/*
 * Counts up in one file-local int without locking, so calls must not overlap across threads.
 */
#include "runtime/UniqueIdGenerator.h"

namespace hitch {

namespace {
int counter = 0;
}

int UniqueIdGenerator::GetUniqueId() {
    return counter++;
}

}  // namespace hitch
