#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/Task.h"

namespace hitch {

/// Loads the game's data tables at start-up: for each registered table, in order, the raw
/// asset "Table/<name>.bytes" is loaded, parsed and released.
class DataTableLoader {
public:
    using ParseFn = std::function<void(const std::vector<uint8_t>&)>;
    /// The registry: one entry, "Level" with LevelTable::Parse.
    static std::vector<std::pair<std::string, ParseFn>> Registry();
    /// Faults with the asset path when a table cannot be loaded, or with the parser's error.
    static platform::Task<void> LoadTables();
};

}  // namespace hitch
