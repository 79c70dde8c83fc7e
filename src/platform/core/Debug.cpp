/*
 * Sends log messages to stderr, an error file and a listener. The public logging calls end in
 * Emit, which holds logMutex throughout, so messages from several threads come out one at a time.
 * The listener runs under that lock too and must not log or replace itself from inside the call,
 * since the mutex is not recursive.
 */
#include "platform/core/Debug.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace hitch::platform {

namespace {

std::mutex logMutex;
Debug::Listener listener;
std::string errorLogFile;
std::intmax_t errorLogSize = -1;  // bytes in the error log file; -1 until asked
bool quiet = false;

// Called holding the lock. A line that cannot be written is lost: logging never stops the game.
void AppendToErrorLog(std::string_view message) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::string line = stamp;
    line += ' ';
    line += message;
    line += '\n';
    std::error_code ec;
    // The size is asked of the file system once and then counted in memory; a file that does not
    // exist yet counts as 0.
    if (errorLogSize < 0) {
        const std::uintmax_t size = std::filesystem::file_size(errorLogFile, ec);
        errorLogSize = ec ? 0 : static_cast<std::intmax_t>(size);
    }
    // Were the limit 1000, a 20-byte line would move a 990-byte file aside first. An empty file is
    // not moved, however long the line.
    if (errorLogSize > 0 &&
        static_cast<std::uintmax_t>(errorLogSize) + line.size() > Debug::MaxErrorLogBytes) {
        // One older copy stays; should the move fail, the file grows one more length first.
        std::filesystem::rename(errorLogFile, errorLogFile + ".1", ec);
        errorLogSize = 0;
    }
    std::ofstream out(errorLogFile, std::ios::app | std::ios::binary);
    if (out << line) errorLogSize += static_cast<std::intmax_t>(line.size());
}

void Emit(LogLevel level, std::string_view message) {
    std::lock_guard lock(logMutex);
    const char* prefix =
        level == LogLevel::Error ? "[error] " : (level == LogLevel::Warning ? "[warn] " : "");
    if (!quiet) {
        // The precision bounds the output because a string_view need not end in a null.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    }
    // Quiet silences stderr only; the error file and the listener still get the message.
    if (level == LogLevel::Error && !errorLogFile.empty()) AppendToErrorLog(message);
    if (listener) listener(level, message);
}

}  // namespace

void Debug::Log(std::string_view message) {
    Emit(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Emit(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Emit(LogLevel::Error, message);
}

void Debug::LogException(const std::exception& e, std::string_view where) {
    std::string line = "Exception in ";
    line += where;
    line += ": ";
    line += e.what();
    Emit(LogLevel::Error, line);
}

void Debug::LogException(std::exception_ptr e, std::string_view where) {
    try {
        // Rethrowing gives access to the stored exception's type; a null pointer logs nothing.
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogException(ex, where);
    } catch (...) {
        std::string line = "Unknown exception in ";
        line += where;
        Emit(LogLevel::Error, line);
    }
}

Debug::Listener Debug::SetListener(Listener l) {
    std::lock_guard lock(logMutex);
    Listener previous = std::move(listener);
    listener = std::move(l);
    return previous;
}

void Debug::SetErrorLogFile(std::string path) {
    std::lock_guard lock(logMutex);
    errorLogFile = std::move(path);
    // Forces the next error to measure the new file instead of carrying over the old count.
    errorLogSize = -1;
}

void Debug::SetQuiet(bool q) {
    quiet = q;
}

}  // namespace hitch::platform
