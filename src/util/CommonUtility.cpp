#include "util/CommonUtility.h"

namespace hitch {

std::array<platform::Collider*, 1>& CommonUtility::CacheOneColliderArray() {
    static std::array<platform::Collider*, 1> buffer{};
    return buffer;
}

}  // namespace hitch
