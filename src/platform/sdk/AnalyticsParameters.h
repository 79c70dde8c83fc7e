#pragma once
#include <string>
#include <utility>
#include <vector>

namespace hitch::platform {

/// Parameters of one analytics event, in the order they were added.
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

}  // namespace hitch::platform
