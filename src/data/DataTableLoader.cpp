/*
 * Runs the table registry one entry at a time, as a coroutine that waits for each asset before it
 * parses. The first failure ends the run, and tables parsed before it stay parsed.
 */
#include "data/DataTableLoader.h"

#include "data/LevelTable.h"
#include "platform/assets/Asset.h"
#include "runtime/ResourceUtility.h"

namespace hitch {

std::vector<std::pair<std::string, DataTableLoader::ParseFn>> DataTableLoader::Registry() {
    return {{LevelTable::TableName, [](const std::vector<uint8_t>& bytes) { LevelTable::Parse(bytes); }}};
}

platform::Task<void> DataTableLoader::LoadTables() {
    for (auto& [name, parse] : Registry()) {
        const std::string path = "Table/" + name + ".bytes";
        std::shared_ptr<platform::TextAsset> asset =
            co_await ResourceUtility::LoadAssetAsync<platform::TextAsset>(path);
        if (!asset) throw ResourceLoadException(path + ": not a data table");
        try {
            parse(asset->Bytes());
        } catch (const std::exception& e) {
            // The asset is released on the failing path as well, before the error leaves with the
            // table's path in front.
            ResourceUtility::UnLoadAsset(asset.get());
            throw TableFormatError("Table/" + name + ".bytes: " + e.what());
        }
        ResourceUtility::UnLoadAsset(asset.get());
    }
}

}  // namespace hitch
