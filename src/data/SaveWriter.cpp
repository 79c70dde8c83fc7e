/*
 * Hands record snapshots to one lazily started writer thread and lets callers save synchronously
 * in between. mutex_ guards the shared state, but it is released during disk work; writing_ then
 * marks the save file as taken. wake_ tells the thread there is work or a stop request, and idle_
 * tells waiting callers that a write has ended.
 */
#include "data/SaveWriter.h"

#include <exception>
#include <utility>

#include "platform/async/Threads.h"

namespace hitch {

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the thread can't miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::SaveInBackground(PersistenceData snapshot) {
    const bool threads = platform::ThreadsAvailable();  // the browser build has none
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(snapshot);
        // The new thread blocks on mutex_ until this block ends, then finds pending_ already set,
        // so it doesn't depend on the notification.
        if (threads && !thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    if (!threads) {
        WritePendingInPlace();
        return;
    }
    wake_.notify_one();
}

// Needs a pending snapshot and writing_ false on entry.
void SaveWriter::WritePendingLocked(std::unique_lock<std::mutex>& lock) {
    PersistenceData snapshot = std::move(*pending_);
    // Moving the value out leaves the optional engaged; emptying it lets a newer snapshot queue
    // during the write.
    pending_.reset();
    writing_ = true;
    lock.unlock();
    std::optional<std::string> failure = Write(snapshot);
    lock.lock();
    writing_ = false;
    if (failure)
        error_ = std::move(failure);
    else
        written_ = true;
    idle_.notify_all();
}

void SaveWriter::WritePendingInPlace() {
    std::unique_lock lock(mutex_);
    if (!pending_ || writing_) return;
    WritePendingLocked(lock);
}

std::optional<std::string> SaveWriter::Write(const PersistenceData& snapshot) {
    try {
        file_.Save(snapshot);
    } catch (const std::exception& e) {
        // Returned as text because an exception escaping the thread function would terminate the
        // program.
        return e.what();
    }
    return std::nullopt;
}

void SaveWriter::SaveNow(const PersistenceData& data) {
    std::unique_lock lock(mutex_);
    pending_.reset();  // older than `data`
    idle_.wait(lock, [this] { return !writing_; });
    writing_ = true;
    lock.unlock();
    try {
        file_.Save(data);
    } catch (...) {
        lock.lock();
        writing_ = false;
        idle_.notify_all();
        throw;
    }
    lock.lock();
    writing_ = false;
    idle_.notify_all();
    // A snapshot queued during this write found writing_ set and its wake-up was spent, so the
    // thread is woken again.
    wake_.notify_one();
}

void SaveWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ && !pending_; });
}

std::optional<std::string> SaveWriter::TakeError() {
    std::lock_guard lock(mutex_);
    std::optional<std::string> e = std::move(error_);
    error_.reset();
    return e;
}

bool SaveWriter::TakeWritten() {
    std::lock_guard lock(mutex_);
    return std::exchange(written_, false);
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A stop request alone doesn't end the loop while a snapshot waits; that one is written
        // first.
        wake_.wait(lock, [this] { return (pending_ && !writing_) || (stop_ && !pending_); });
        if (!pending_) return;
        WritePendingLocked(lock);
    }
}

}  // namespace hitch
