/*
 * Hands out ids 0, 1, 2 and so on in order of first request; asking again returns the id already
 * stored.
 */
#include "platform/core/ComponentType.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace hitch::platform {

int ComponentType::IdOf(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, int> ids;
    const std::lock_guard lock(mutex);
    const auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<int>(ids.size()));
    return it->second;
}

}  // namespace hitch::platform
