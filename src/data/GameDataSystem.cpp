/*
 * Keeps the player's record in memory and moves it to and from disk. Attaching loads it and starts
 * the focus listener; each update then counts play time, hands over a due save and collects the
 * outcome of earlier ones. Immediate and background saves report through the same two methods,
 * which share saveFailing_. Progress can be judged only against a loaded level table, so that
 * check has its own entry point besides the load.
 */
#include "data/GameDataSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "data/LevelTable.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/uikit/ErrorNotice.h"
#include "runtime/events/OnAudioStatusChangedEventArgs.h"
#include "runtime/events/OnCoinCountChangedEventArgs.h"
#include "runtime/events/OnGameFocusChangedEventArgs.h"

namespace hitch {

using platform::Application;

namespace {

std::vector<uint8_t> DeviceKey() {
    const std::string& id = Application::DeviceUniqueIdentifier();
    return {id.begin(), id.end()};
}

void Fire(GameDataSystem* sender, platform::EventArgs* e) {
    platform::Events()->Fire(sender, e);
}

}  // namespace

GameDataSystem::GameDataSystem()
    : GameDataSystem(Application::PersistentDataPath() + "/save.dat", DeviceKey(), !Application::IsEditor()) {
}

GameDataSystem::GameDataSystem(std::string saveFilePath, std::vector<uint8_t> encryptionBytes, bool scramble,
                               platform::FileSystem* fs)
    : saveFile_(std::move(saveFilePath), std::move(encryptionBytes), scramble, fs) {}

double GameDataSystem::NowUnixTime() {
    using namespace std::chrono;
    // Whole seconds, rounded down: 1000.9 becomes 1000.
    return std::floor(duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count());
}

// The record is taken from the result whatever the status, so a damaged file does not stop the
// game from starting.
void GameDataSystem::Load() {
    SaveFile::LoadResult result = saveFile_.Load();
    persistenceData_ = std::move(result.data);
    if (result.status == SaveFile::LoadStatus::Damaged)
        platform::Debug::LogWarning("The save file " + saveFile_.Path() + " did not load (" + result.error +
                                    "); a new record is used and the file will be kept aside");
    else if (result.status == SaveFile::LoadStatus::Loaded && LevelTable::MaxId() > 0)
        RepairProgress(LevelTable::MaxId());  // else once the table is loaded
}

// An empty list means nothing was changed, and the file is then not marked. Otherwise the mark
// makes the next save keep the old file, with its values from before the repair.
void GameDataSystem::RepairProgress(int32_t maxLevelId) {
    const std::vector<PersistenceData::Repair> repairs = persistenceData_.RepairProgress(maxLevelId);
    if (repairs.empty()) return;
    for (const PersistenceData::Repair& r : repairs)
        platform::Debug::LogWarning("The save file " + saveFile_.Path() + " holds " + r.field + " " +
                                    std::to_string(r.was) + ", which no play can reach; it is now " +
                                    std::to_string(r.now) +
                                    ", the other fields are kept and the file will be kept aside");
    saveFile_.MarkDamaged();
}

namespace {
int32_t& StartLevel() {
    // A static rather than a member, so the level can be set before the system exists.
    static int32_t level = 0;
    return level;
}
}  // namespace

void GameDataSystem::SetStartLevel(int32_t level) {
    StartLevel() = level;
}

void GameDataSystem::CheckProgressAgainstLevelTable() {
    RepairProgress(LevelTable::MaxId());
    // Taken and reset in one step, so a second check in the same run does not put the player back
    // to the start level.
    const int32_t start = std::exchange(StartLevel(), 0);
    if (start == 0) return;
    const int32_t maxId = LevelTable::MaxId();
    if (start < 1 || start > maxId) {
        platform::Debug::LogError("--level " + std::to_string(start) +
                                  ": the level table holds levels 1 to " + std::to_string(maxId));
        // A level outside the table ends the run with status 2 and leaves the record as it is.
        Application::SetFailureExitCode(2);
        Application::Quit(2);
        return;
    }
    // Both fields are set because IncreaseLevel counts on from virtualLevel: after a start at 3, a
    // win leads to 4.
    persistenceData_.level = start;
    persistenceData_.virtualLevel = start;
}

void GameDataSystem::OnSystemAttached() {
    // Loading comes first, since it replaces the whole record and would wipe out the launch count
    // and times set below.
    Load();
    persistenceData_.gameLaunchTimes += 1;
    const double now = NowUnixTime();
    if (persistenceData_.gameLaunchTimes == 1) persistenceData_.firstLaunchGameUnixTimestamp = now;
    // A negative time stands for a game that was never left.
    if (persistenceData_.lastLeaveGameUnixTime < 0) persistenceData_.lastLeaveGameUnixTime = now;
    autoSaveTimer_ = AutoSaveInterval;
    focusListener_ = Application::AddFocusListener([this](bool focus) { OnFocusChanged(focus); });
}

void GameDataSystem::OnSystemDetached() {
    // The listener's callback holds this object, so it is removed before the last write and cannot
    // run after the system has gone.
    Application::RemoveFocusListener(focusListener_);
    focusListener_ = -1;
    persistenceData_.dataVersion = SaveFileVersion;
    WriteNow(false);
}

void GameDataSystem::SetSoundOn(bool on) {
    // Set before the event is fired, so that a listener asking SoundOn gets the new choice.
    persistenceData_.audioChosen = true;
    SetAudioEnable(on);
    SaveData();
}

void GameDataSystem::SetAudioEnable(bool enable) {
    persistenceData_.audioEnable = enable;
    Fire(this, OnAudioStatusChangedEventArgs::Create(enable));
}

void GameDataSystem::IncreaseLevel() {
    persistenceData_.virtualLevel += 1;
    const int32_t maxId = LevelTable::MaxId();
    // Without a table there is nothing to cycle through, and the remainder below would divide by
    // zero.
    if (maxId == 0) {
        persistenceData_.level = persistenceData_.virtualLevel;
        return;
    }
    // Ids run from 1 to maxId, so a remainder of 0 means the last level. With 10 levels, virtual
    // level 10 plays 10, 11 plays 1 and 20 plays 10.
    int32_t level = persistenceData_.virtualLevel % maxId;
    persistenceData_.level = level == 0 ? maxId : level;
}

void GameDataSystem::IncreaseCoin(int32_t value) {
    if (value == 0) return;
    // In 64 bits so that a huge change saturates instead of wrapping.
    int64_t coin = std::max<int64_t>(0, int64_t{persistenceData_.coin} + value);
    persistenceData_.coin = static_cast<int32_t>(std::min<int64_t>(coin, INT32_MAX));
    // With 50 coins, a change of -80 leaves 0 coins but lowers this sum by the full 80.
    int64_t sum = int64_t{persistenceData_.sumRewardCoin} + value;
    persistenceData_.sumRewardCoin = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    Fire(this, OnCoinCountChangedEventArgs::Create(persistenceData_.coin));
}

void GameDataSystem::SaveData() {
    // Only a flag, so several requests within one frame end in a single write.
    needSave_ = true;
    autoSaveTimer_ = AutoSaveInterval;
}

void GameDataSystem::ClearSaveData() {
    persistenceData_ = PersistenceData{};
    SaveDataImmediate();
    Fire(this, OnAudioStatusChangedEventArgs::Create(SoundOn()));  // a new player hears sound again
}

void GameDataSystem::SaveDataImmediate() {
    persistenceData_.dataVersion = SaveFileVersion;
    WriteNow();
}

void GameDataSystem::WriteNow(bool showFailure) {
    try {
        // Only file errors are handled here; other exceptions pass on to the caller.
        writer_.SaveNow(persistenceData_);
    } catch (const platform::FileError& e) {
        // A full disk or a read-only folder: the last save stays whole and the game plays on;
        // the next save tries again.
        OnSaveFailed(e.what(), showFailure);
        return;
    }
    OnSaveWritten();
}

void GameDataSystem::OnSaveFailed(const std::string& problem, bool show) {
    const std::string detail =
        saveFile_.Path() + ": " + problem + ". The last save is kept; the game tries again at the next save.";
    if (show)
        platform::ErrorNotice::Show(SaveFailedTitle, detail);
    else
        platform::Debug::LogError(std::string(SaveFailedTitle) + ": " + detail);
    saveFailing_ = true;
    // Nothing here takes this status back, unlike saveFailing_, which the next successful save
    // clears.
    Application::SetFailureExitCode(SaveFailedExitCode);
}

void GameDataSystem::OnSaveWritten() {
    // Ordinary saves leave here; only the first success after a failure takes the notice down and
    // logs it.
    if (!std::exchange(saveFailing_, false)) return;
    platform::ErrorNotice::Hide();
    platform::Debug::Log("The game was saved to " + saveFile_.Path() + " again");
}

void GameDataSystem::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    // A long frame counts as one second at most, so a stall does not add to play time and one
    // subtraction below is enough: 0.9 + 1.0 gives 1.9, which counts one second and leaves 0.9.
    const float t = std::min(elapseSeconds, 1.0f);
    updateTotalPlayTimeTimer_ += t;
    if (updateTotalPlayTimeTimer_ >= 1) {
        updateTotalPlayTimeTimer_ -= 1;
        persistenceData_.totalGameTime += 1;
    }
    autoSaveTimer_ -= t;
    if (autoSaveTimer_ <= 0) {
        autoSaveTimer_ = AutoSaveInterval;
        needSave_ = true;
    }
    if (needSave_) {
        needSave_ = false;
        // Stamped before the record is handed over, so that the version is part of what is saved.
        persistenceData_.dataVersion = SaveFileVersion;
        // Keeping a damaged file aside logs; that stays on this thread.
        if (saveFile_.KeepsDamagedFileAside())
            WriteNow();
        else
            writer_.SaveInBackground(persistenceData_);
    }
    // Both may have come in since the last frame, in an order not known: the failure stands
    // until a later save gets through.
    const bool written = writer_.TakeWritten();
    std::optional<std::string> error = writer_.TakeError();
    // When both a success and an error are waiting, only the error is reported.
    if (written && !error) OnSaveWritten();
    if (error) OnSaveFailed(*error);
}

void GameDataSystem::OnFocusChanged(bool isFocus) {
    if (!isFocus) {
        // The time is set before the save so that it is in the file. The event below is fired for
        // gained and lost focus alike, even when the write failed.
        persistenceData_.lastLeaveGameUnixTime = NowUnixTime();
        SaveDataImmediate();
    }
    Fire(this, OnGameFocusChangedEventArgs::Create(isFocus));
}

}  // namespace hitch
