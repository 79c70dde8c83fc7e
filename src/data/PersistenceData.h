#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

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
    // The rating prompt; saves written before it existed lack these and read as never asked.
    int32_t appScoreAskTimes = 0;     ///< times the rating form was opened
    int32_t appScoreLastAskWins = 0;  ///< levels won when it last opened
    bool appScoreRated = false;       ///< rated four or five stars: never ask again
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

    /// One field that held a value no play can produce, and what replaced it.
    struct Repair {
        std::string field;
        int64_t was = 0;
        int64_t now = 0;
    };
    /// Puts progress values no play can produce back in range, keeping every other field: a
    /// `level` below 1 or above `maxLevelId` (0: the table is not known yet), a negative
    /// `virtualLevel`, negative coins. A bad level is derived from a valid `virtualLevel`
    /// (as winning cycles it through the table), else 1; a bad `virtualLevel` becomes the
    /// valid level, else 1. Returns what was changed.
    std::vector<Repair> RepairProgress(int32_t maxLevelId);
};

}  // namespace hitch
