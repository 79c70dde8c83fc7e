/*
 * Loads and saves the player record as JSON, optionally XOR-scrambled, through a replaceable file
 * system. Load turns any standard exception into a Damaged result and sets damagedOnDisk_; the
 * next Save sees that flag and copies the old file aside before overwriting it. Each new copy
 * triggers a cleanup of the older ones. The class has no lock, so callers must not run its methods
 * at the same time.
 */
#include "data/SaveFile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Debug.h"

namespace hitch {

SaveFile::SaveFile(std::string path, std::vector<uint8_t> key, bool scramble, platform::FileSystem* fs)
    : path_(std::move(path)),
      key_(std::move(key)),
      scramble_(scramble),
      fs_(fs ? fs : &platform::FileSystem::Default()) {}

void SaveFile::Scramble(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& key) {
    if (key.empty()) throw std::invalid_argument("the scramble key must not be empty");
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
}

SaveFile::LoadResult SaveFile::Load() {
    LoadResult result;
    damagedOnDisk_ = false;
    if (!fs_->Exists(path_)) return result;
    try {
        // Unscrambling with another key yields bytes that normally aren't valid JSON, so a foreign
        // file ends in the catch below as Damaged.
        std::vector<uint8_t> bytes = fs_->ReadAll(path_);
        if (scramble_) Scramble(bytes, key_);
        nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end());
        result.data = PersistenceData::FromJson(doc);
        // Older versions are kept as they are; there is no migration.
        if (scramble_ && result.data.dataVersion != 1) result.data.dataVersion = 1;
        result.status = LoadStatus::Loaded;
    } catch (const std::exception& e) {
        result = LoadResult{};
        result.status = LoadStatus::Damaged;
        result.error = e.what();
        damagedOnDisk_ = true;
    }
    return result;
}

void SaveFile::Save(const PersistenceData& data) {
    // Serialising and scrambling come first: if either throws, the disk hasn't been touched.
    std::string text = data.ToJsonText();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (scramble_) Scramble(bytes, key_);
    // If the copy fails, KeepAside throws past the next line, so the flag stays set for the next
    // Save.
    if (damagedOnDisk_ && fs_->Exists(path_)) KeepAside();
    if (damagedOnDisk_) damagedOnDisk_ = false;  // written only when set: a background save never touches it
    platform::FileSystem::WriteAtomically(*fs_, path_, bytes);
}

void SaveFile::KeepAside() {
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string aside = path_ + ".bad-" + std::to_string(now);
    // Two copies within one second would share a name, so a counter is added: .bad-1700000000,
    // then .bad-1700000000-1.
    for (int n = 1; fs_->Exists(aside); ++n)
        aside = path_ + ".bad-" + std::to_string(now) + "-" + std::to_string(n);
    try {
        fs_->Copy(path_, aside);
        if (fs_->FileSize(aside) != fs_->FileSize(path_))
            throw platform::FileError(aside + ": the copy is incomplete (is the disk full?)");
    } catch (...) {
        // No empty or partial copy stays behind, and the damaged file is not replaced until a
        // copy of it exists: the save fails and a later one tries again.
        fs_->Remove(aside);
        throw;
    }
    // Set before the cleanup, which uses it to spare this copy.
    keptAside_ = aside;
    platform::Debug::LogWarning("The save file " + path_ + " did not load; it was kept as " + aside);
    RemoveOldKeptAside();
}

void SaveFile::RemoveOldKeptAside() {
    namespace fs = std::filesystem;
    const fs::path save(path_);
    const std::string prefix = save.filename().string() + ".bad-";
    std::vector<std::string> copies;
    for (const std::string& file :
         fs_->ListFiles(save.parent_path().empty() ? "." : save.parent_path().string()))
        if (fs::path(file).filename().string().rfind(prefix, 0) == 0) copies.push_back(file);
    if (copies.size() <= MaxKeptAside) return;
    // Names carry the time they were made: the oldest sort first (same-length stamps).
    std::sort(copies.begin(), copies.end(), [](const std::string& a, const std::string& b) {
        // Shorter names go first so that a suffix of -9 precedes -10, which plain text order would
        // reverse.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    // Adding on the left avoids an unsigned subtraction; with five copies and a limit of 3, the
    // first two are visited.
    for (size_t i = 0; i + MaxKeptAside < copies.size(); ++i) {
        // After the clock is set back, the newest copy can sort among the oldest.
        if (copies[i] == keptAside_) continue;
        fs_->Remove(copies[i]);
    }
}

}  // namespace hitch
