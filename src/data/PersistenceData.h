#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace hitch {

/// The saved player record. Every field is saved as a JSON member of the same name, in this
/// order; a new record holds the values below.
struct PersistenceData {
    int32_t dataVersion = -1;  ///< set to the save-file version by every save
    int32_t variantVersion = 0;
    std::string variantName = "Default";
    uint32_t totalGameTime = 0;  ///< seconds of game time counted while the game ran
    uint32_t gameLaunchTimes = 0;
    double firstLaunchGameUnixTimestamp = 0;  ///< Unix seconds
    double lastLeaveGameUnixTime = -1;        ///< Unix seconds of the last loss of focus; -1 unknown
    int32_t qualityLevel = 0;
    bool audioEnable = false;
    bool vibrateEnable = false;
    int32_t level = 1;         ///< level-table id to play
    int32_t virtualLevel = 1;  ///< 1 + levels won; never wraps
    int32_t loadGameTimes = 0;
    int32_t coin = 0;
    int32_t sumRewardCoin = 0;
    /// The player has used the sound switch, so `audioEnable` says what they chose. Saves
    /// written before the switch existed lack it, and their false `audioEnable` means nothing.
    bool audioChosen = false;

    /// The record as indented JSON text (one member per line).
    std::string ToJsonText() const;
    /// Reads a JSON document; members missing keep their new-record values, unknown members
    /// are ignored. Throws std::runtime_error for a document that is not an object or a
    /// member of the wrong type (a float for an integer, a boolean for a number, a null, an
    /// out-of-range number): such a file is not a valid save.
    static PersistenceData FromJson(const nlohmann::json& document);
};

}  // namespace hitch
