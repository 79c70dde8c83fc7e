#include "platform/core/Debug.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>

namespace hitch::platform {

namespace {

std::mutex logMutex;
Debug::Listener listener;
std::string errorLogFile;
bool quiet = false;

void Emit(LogLevel level, std::string_view message) {
    std::lock_guard lock(logMutex);
    const char* prefix =
        level == LogLevel::Error ? "[error] " : (level == LogLevel::Warning ? "[warn] " : "");
    if (!quiet) {
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    }
    if (level == LogLevel::Error && !errorLogFile.empty()) {
        std::ofstream out(errorLogFile, std::ios::app);
        if (out) {
            char stamp[32];
            std::time_t now = std::time(nullptr);
            std::tm tm{};
            gmtime_r(&now, &tm);
            std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
            out << stamp << ' ' << message << '\n';
        }
    }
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
}

void Debug::SetQuiet(bool q) {
    quiet = q;
}

}  // namespace hitch::platform
