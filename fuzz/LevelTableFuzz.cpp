// The level table file: a row count, then rows of an id and a length-prefixed name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/LevelTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        hitch::LevelTable::Parse(data, size);
    } catch (const hitch::TableFormatError&) {
        return 0;
    }
    // A table that loaded answers for every row it holds, and its largest id is one of them.
    int32_t maxId = 0;
    for (const hitch::LevelTable::Value& row : hitch::LevelTable::Values()) {
        if (hitch::LevelTable::GetValueOrThrErr(row.Id).LandformName != row.LandformName) std::abort();
        if (row.Id > maxId || maxId == 0) maxId = row.Id;
    }
    if (!hitch::LevelTable::Values().empty() && hitch::LevelTable::MaxId() < maxId) std::abort();
    return 0;
}
