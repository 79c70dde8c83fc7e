#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/PersistenceData.h"
#include "data/SaveFile.h"
#include "data/SaveWriter.h"
#include "runtime/SystemBase.h"

namespace hitch {

/// Owns the player record that survives a restart (levels, coins, counters, variant, quality,
/// audio): loads the save file when attached, saves it every 60 seconds of game time and
/// whenever the application loses focus, and tells the game of coin, focus and audio changes.
/// The timed save is written on a background thread from a snapshot, so it never stalls a
/// frame; the saves at focus loss, detach and clear are written before the call returns.
/// On a device the save is scrambled with the device key; with `--editor` it is plain text.
/// A save that fails (full disk, read-only folder) keeps the previous one whole, is logged and
/// shown to the player until a later save succeeds, and ends the run with SaveFailedExitCode.
class GameDataSystem final : public SystemBase<GameDataSystem> {
public:
    using PersistenceData = hitch::PersistenceData;
    static constexpr int32_t SaveFileVersion = 1;
    static constexpr float AutoSaveInterval = 60;  ///< seconds
    /// A run in which a save failed ends with this status, even if a later save succeeded.
    static constexpr int SaveFailedExitCode = 4;
    static constexpr const char* SaveFailedTitle = "The game could not be saved";

    bool NeedUpdate() const override { return true; }

    int32_t Level() const { return persistenceData_.level; }
    int32_t VirtualLevel() const { return persistenceData_.virtualLevel; }
    int32_t StartGameTimes() const { return persistenceData_.loadGameTimes; }
    int32_t Coin() const { return persistenceData_.coin; }
    int32_t SumRewardCoin() const { return persistenceData_.sumRewardCoin; }
    uint32_t TotalGameTime() const { return persistenceData_.totalGameTime; }
    uint32_t GameLaunchTimes() const { return persistenceData_.gameLaunchTimes; }
    double FirstLaunchGameUnixTimestamp() const { return persistenceData_.firstLaunchGameUnixTimestamp; }
    double LastLeaveGameUnixTime() const { return persistenceData_.lastLeaveGameUnixTime; }
    const std::string& VariantName() const { return persistenceData_.variantName; }
    void SetVariantName(std::string name) { persistenceData_.variantName = std::move(name); }
    int32_t VariantVersion() const { return persistenceData_.variantVersion; }
    void SetVariantVersion(int32_t version) { persistenceData_.variantVersion = version; }
    int32_t QualityLevel() const { return persistenceData_.qualityLevel; }
    void SetQualityLevel(int32_t level) { persistenceData_.qualityLevel = level; }
    bool AudioEnable() const { return persistenceData_.audioEnable; }
    /// Stores the switch, then fires OnAudioStatusChangedEventArgs.
    void SetAudioEnable(bool enable);
    /// Whether sound plays: the player's choice once they have used the switch, else on
    /// (a new record's audio flag is false, yet a new player hears sound).
    bool SoundOn() const { return persistenceData_.audioChosen ? persistenceData_.audioEnable : true; }
    /// The sound switch: records the choice, stores the flag and fires its event, and saves.
    void SetSoundOn(bool on);

    /// The record itself, for the variant choice; do not keep it (a failed load or a clear
    /// replaces it).
    PersistenceData& Data() { return persistenceData_; }

    /// After a won level: virtualLevel + 1, level cycles through the level table.
    void IncreaseLevel();
    void IncreaseLoadGameTimes() { ++persistenceData_.loadGameTimes; }
    /// Coins never go below 0; sumRewardCoin adds the unclamped value. Fires the coin event.
    void IncreaseCoin(int32_t value);
    /// Saves at the next update and restarts the automatic-save countdown.
    void SaveData();
    /// Replaces the record by a new one and saves at once.
    void ClearSaveData();
    /// Writes the save now. A write that fails (full disk, read-only folder) leaves the previous
    /// save as it was and is reported as every failed save is.
    void SaveDataImmediate();
    /// Waits until the background saves asked for so far are on disk.
    void WaitForSaves() { writer_.Flush(); }

    const std::string& SaveFilePath() const { return saveFile_.Path(); }
    /// Where a save that did not load was copied before being replaced (empty if none).
    const std::string& KeptAsideSave() const { return saveFile_.KeptAsideCopy(); }

    /// Once the level table is loaded: a saved level outside it is damage of that field (see
    /// PersistenceData::RepairProgress); the file is kept aside at the next save.
    void CheckProgressAgainstLevelTable();
    /// The level the first play of this run starts with, whatever the save holds (tools and
    /// screenshots: `--level N`); 0 plays the saved level. Applied once the level table is
    /// loaded: the record then holds level and virtual level N, as if N - 1 levels were won.
    static void SetStartLevel(int32_t level);

    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

protected:
    void OnSystemAttached() override;
    void OnSystemDetached() override;

private:
    friend class SystemBase<GameDataSystem>;
    /// The save file in the data folder, scrambled unless the application runs as the editor.
    GameDataSystem();
    /// A save file of the caller's choosing (tests): `scramble` false is the editor behaviour.
    GameDataSystem(std::string saveFilePath, std::vector<uint8_t> encryptionBytes, bool scramble,
                   platform::FileSystem* fs = nullptr);

    void Load();
    void RepairProgress(int32_t maxLevelId);
    void OnFocusChanged(bool isFocus);
    /// Writes the record on this thread, reporting a failure.
    void WriteNow(bool showFailure = true);
    /// `problem` says why, naming the file. Without `show` only the log and the exit status
    /// tell (the game is closing).
    void OnSaveFailed(const std::string& problem, bool show = true);
    void OnSaveWritten();
    static double NowUnixTime();

    SaveFile saveFile_;
    SaveWriter writer_{saveFile_};  ///< after saveFile_: finishes its writes before the file goes
    bool needSave_ = false;
    float autoSaveTimer_ = AutoSaveInterval;  ///< seconds left until the next automatic save
    float updateTotalPlayTimeTimer_ = 0;      ///< seconds of play not yet counted
    PersistenceData persistenceData_;
    int focusListener_ = -1;
    bool saveFailing_ = false;  ///< the last save did not reach the disk; the notice is up
};

}  // namespace hitch
