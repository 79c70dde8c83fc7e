#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace hitch::platform {

enum class LogLevel { Info, Warning, Error };

/// The engine's log: lines go to stderr (and to a listener when one is set); errors are
/// also appended to the error log file in the data folder. That file is bounded: a line that
/// would take it past `MaxErrorLogBytes` first moves it to "<file>.1", replacing the older copy.
class Debug {
public:
    static constexpr std::uintmax_t MaxErrorLogBytes = 256 * 1024;  ///< bytes of the error log file

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    /// Logs an exception with where it was caught (e.g. "hitch::Foo.Update on 'Truck'").
    static void LogException(const std::exception& e, std::string_view where);
    static void LogException(std::exception_ptr e, std::string_view where);

    using Listener = std::function<void(LogLevel, std::string_view)>;
    /// Receives every line; tests use it to read what was logged. Returns the previous one.
    static Listener SetListener(Listener listener);
    /// File that error lines are appended to (an existing one is appended to); empty to stop.
    static void SetErrorLogFile(std::string path);
    /// Silences stderr output (lines still reach the listener and the error file).
    static void SetQuiet(bool quiet);
};

}  // namespace hitch::platform
