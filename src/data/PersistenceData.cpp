/*
 * Converts the player record to and from JSON text and pulls impossible progress values back into
 * range. FromJson starts from a default record and lets typed readers overwrite the members that
 * are present; a reader throws on a wrong type, so a half-read record never reaches the caller.
 * ToJsonText writes the same member names, and a field added to one needs adding to the other.
 * RepairProgress is a separate step because it needs the highest level id, which the JSON doesn't
 * hold.
 */
#include "data/PersistenceData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace hitch {

namespace {

using nlohmann::json;

// Never returns, so the readers can call it as a guard and carry on without an else.
[[noreturn]] void WrongType(const char* name, const char* expected) {
    throw std::runtime_error(std::string("member '") + name + "' is not " + expected);
}

// Null means the member is absent. A member holding JSON null is still found, and then fails the
// reader's type check.
const json* Find(const json& doc, const char* name) {
    auto it = doc.find(name);
    return it == doc.end() ? nullptr : &*it;
}

template <class Int>
void ReadInteger(const json& doc, const char* name, Int& out) {
    const json* m = Find(doc, name);
    if (!m) return;
    // The JSON library would turn 1.5 into 1 and true into 1; a save must say what it means.
    if (!m->is_number_integer()) WrongType(name, "an integer");
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // kind is compared in its own type. For an int32_t field 3000000000 exceeds 2147483647 and is
    // refused here; for a uint32_t field -1 falls below the minimum of 0 in the other branch.
    if (m->is_number_unsigned()) {
        uint64_t v = m->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) WrongType(name, "in range");
        out = static_cast<Int>(v);
    } else {
        int64_t v = m->get<int64_t>();
        if (v < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
            (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<Int>::max())))
            WrongType(name, "in range");
        out = static_cast<Int>(v);
    }
}

void ReadDouble(const json& doc, const char* name, double& out) {
    const json* m = Find(doc, name);
    if (!m) return;
    // Whole numbers pass as well: 1700000000 is widened to a double.
    if (!m->is_number()) WrongType(name, "a number");
    if (!std::isfinite(m->get<double>())) WrongType(name, "a finite number");
    out = m->get<double>();
}

void ReadBool(const json& doc, const char* name, bool& out) {
    const json* m = Find(doc, name);
    if (!m) return;
    if (!m->is_boolean()) WrongType(name, "a boolean");
    out = m->get<bool>();
}

void ReadString(const json& doc, const char* name, std::string& out) {
    const json* m = Find(doc, name);
    if (!m) return;
    if (!m->is_string()) WrongType(name, "a text");
    out = m->get<std::string>();
}

}  // namespace

std::string PersistenceData::ToJsonText() const {
    // The ordered variant keeps insertion order; plain nlohmann::json would sort the members by
    // name.
    nlohmann::ordered_json j;
    j["dataVersion"] = dataVersion;
    j["variantVersion"] = variantVersion;
    j["variantName"] = variantName;
    j["totalGameTime"] = totalGameTime;
    j["gameLaunchTimes"] = gameLaunchTimes;
    j["firstLaunchGameUnixTimestamp"] = firstLaunchGameUnixTimestamp;
    j["lastLeaveGameUnixTime"] = lastLeaveGameUnixTime;
    j["qualityLevel"] = qualityLevel;
    j["audioEnable"] = audioEnable;
    j["vibrateEnable"] = vibrateEnable;
    j["level"] = level;
    j["virtualLevel"] = virtualLevel;
    j["loadGameTimes"] = loadGameTimes;
    j["coin"] = coin;
    j["sumRewardCoin"] = sumRewardCoin;
    j["appScoreAskTimes"] = appScoreAskTimes;
    j["appScoreLastAskWins"] = appScoreLastAskWins;
    j["appScoreRated"] = appScoreRated;
    j["audioChosen"] = audioChosen;
    return j.dump(4);
}

std::vector<PersistenceData::Repair> PersistenceData::RepairProgress(int32_t maxLevelId) {
    std::vector<Repair> repairs;
    // Both checks are made before anything changes, so a repaired value is never mistaken for a
    // valid source for the other field. With maxLevelId 0 or less only the lower bound applies.
    const bool levelValid = level >= 1 && (maxLevelId <= 0 || level <= maxLevelId);
    const bool virtualValid = virtualLevel >= 0;
    if (!levelValid) {
        int32_t derived = 1;
        if (virtualValid && virtualLevel >= 1) {
            if (maxLevelId <= 0) {
                derived = virtualLevel;
            } else {
                // Levels count from 1, so a remainder of 0 stands for the last one. With
                // maxLevelId 10, virtualLevel 25 gives level 5 and virtualLevel 20 gives level 10.
                const int32_t cycled = virtualLevel % maxLevelId;
                derived = cycled == 0 ? maxLevelId : cycled;
            }
        }
        repairs.push_back({"level", level, derived});
        level = derived;
    }
    if (!virtualValid) {
        // Uses the level only if it was valid on entry: level 7 with virtualLevel -3 gives 7,
        // while level 0 with virtualLevel -3 gives 1 for both.
        const int32_t derived = levelValid ? level : 1;
        repairs.push_back({"virtualLevel", virtualLevel, derived});
        virtualLevel = derived;
    }
    if (coin < 0) {
        repairs.push_back({"coin", coin, 0});
        coin = 0;
    }
    return repairs;
}

PersistenceData PersistenceData::FromJson(const json& doc) {
    if (!doc.is_object())
        throw std::runtime_error(doc.is_null() ? "the save holds null" : "the save is not a JSON object");
    PersistenceData d;
    ReadInteger(doc, "dataVersion", d.dataVersion);
    ReadInteger(doc, "variantVersion", d.variantVersion);
    ReadString(doc, "variantName", d.variantName);
    ReadInteger(doc, "totalGameTime", d.totalGameTime);
    ReadInteger(doc, "gameLaunchTimes", d.gameLaunchTimes);
    ReadDouble(doc, "firstLaunchGameUnixTimestamp", d.firstLaunchGameUnixTimestamp);
    ReadDouble(doc, "lastLeaveGameUnixTime", d.lastLeaveGameUnixTime);
    ReadInteger(doc, "qualityLevel", d.qualityLevel);
    ReadBool(doc, "audioEnable", d.audioEnable);
    ReadBool(doc, "vibrateEnable", d.vibrateEnable);
    ReadInteger(doc, "level", d.level);
    ReadInteger(doc, "virtualLevel", d.virtualLevel);
    ReadInteger(doc, "loadGameTimes", d.loadGameTimes);
    ReadInteger(doc, "coin", d.coin);
    ReadInteger(doc, "sumRewardCoin", d.sumRewardCoin);
    ReadInteger(doc, "appScoreAskTimes", d.appScoreAskTimes);
    ReadInteger(doc, "appScoreLastAskWins", d.appScoreLastAskWins);
    ReadBool(doc, "appScoreRated", d.appScoreRated);
    ReadBool(doc, "audioChosen", d.audioChosen);
    return d;
}

}  // namespace hitch
