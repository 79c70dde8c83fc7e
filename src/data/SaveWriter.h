#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "data/PersistenceData.h"
#include "data/SaveFile.h"

namespace hitch {

/// Writes the save file off the main thread. The caller hands over a snapshot of the record
/// taken on its own thread; one writer thread serialises and writes it through the save file
/// (temporary file, flushed, renamed, folder flushed). Only one write runs at a time, and a
/// snapshot still waiting when a newer one arrives is replaced by it, so the newest record is
/// the last one written. A save the caller waits for (quit, focus loss) goes after the write
/// in flight and makes any waiting snapshot moot. Where no thread can be started (a build
/// without threads, such as the browser's), a background save is written at once instead.
class SaveWriter {
public:
    explicit SaveWriter(SaveFile& file) : file_(file) {}
    /// Finishes the write in flight and any waiting snapshot.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Queues a snapshot for the writer thread and returns at once.
    void SaveInBackground(PersistenceData snapshot);
    /// Writes `data` on the calling thread once no other write runs; throws as SaveFile::Save.
    void SaveNow(const PersistenceData& data);
    /// Waits until every queued snapshot is on disk.
    void Flush();
    /// Why the last background write failed, once; empty when it did not.
    std::optional<std::string> TakeError();
    /// Whether a background write reached the disk since the last call.
    bool TakeWritten();

private:
    void Run();
    void WritePendingInPlace();
    /// Writes the pending snapshot with the lock let go during the write; called holding it.
    void WritePendingLocked(std::unique_lock<std::mutex>& lock);
    /// The failure's message, or nothing when the snapshot is on disk.
    std::optional<std::string> Write(const PersistenceData& snapshot);

    SaveFile& file_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<PersistenceData> pending_;
    std::optional<std::string> error_;
    bool writing_ = false;
    bool written_ = false;  ///< a background write succeeded since the last TakeWritten
    bool stop_ = false;
    std::thread thread_;  ///< started with the first background save
};

}  // namespace hitch
