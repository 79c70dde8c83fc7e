#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/PersistenceData.h"
#include "platform/storage/FileSystem.h"

namespace hitch {

/// The save file of the player record: indented UTF-8 JSON, on devices scrambled byte-wise
/// with the device key (so a file copied from another device does not load). Saves are
/// crash-safe (temporary file, flushed, renamed), and a save that does not load is copied
/// aside before the first save replaces it, so a player's progress is never lost silently.
class SaveFile {
public:
    enum class LoadStatus { Loaded, Missing, Damaged };
    struct LoadResult {
        LoadStatus status = LoadStatus::Missing;
        PersistenceData data;
        std::string error;  ///< why a damaged file did not load
    };

    /// `scramble` false is the editor's plain text. `fs` null uses the real file system.
    SaveFile(std::string path, std::vector<uint8_t> key, bool scramble, platform::FileSystem* fs = nullptr);

    const std::string& Path() const { return path_; }

    /// Reads the record. A damaged file gives a new record and is remembered, so that the next
    /// Save first copies it aside.
    LoadResult Load();
    /// Writes the record (its dataVersion as given). Throws FileError or std::invalid_argument
    /// (an empty scramble key) and leaves the previous save in place.
    void Save(const PersistenceData& data);
    /// The loaded file holds a field that cannot be meant (found after loading, e.g. a level
    /// outside the table): the next Save first copies the file aside, as for a damaged one.
    void MarkDamaged() { damagedOnDisk_ = fs_->Exists(path_); }
    /// At most this many kept-aside copies stay beside the save; older ones are removed.
    static constexpr size_t MaxKeptAside = 3;
    /// Whether the next Save first copies a damaged file aside.
    bool KeepsDamagedFileAside() const { return damagedOnDisk_; }
    /// Name of the copy of the damaged file made by the last Save, or empty.
    const std::string& KeptAsideCopy() const { return keptAside_; }

    /// Byte i exclusive-or key byte (i mod key length); undoes itself. Refuses an empty key.
    static void Scramble(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& key);

private:
    void KeepAside();
    void RemoveOldKeptAside();

    std::string path_;
    std::vector<uint8_t> key_;
    bool scramble_;
    platform::FileSystem* fs_;
    bool damagedOnDisk_ = false;
    std::string keptAside_;
};

}  // namespace hitch
