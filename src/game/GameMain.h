#pragma once
#include <memory>

#include "platform/core/Application.h"

namespace hitch {

/// The game's entry: parses the platform options, builds the start scene and runs the loop.
/// Returns the process exit code.
int GameMain(int argc, const char* const* argv);

/// The game from its command line to its exit code, one frame at a time: GameMain runs it in a
/// loop, the browser calls Step once per display frame. Errors end the session with the exit
/// code GameMain would return (1, or 2 for a bad option), having printed them.
class GameSession {
public:
    /// Null when the game does not run: --help, a bad option, or a failure while starting
    /// (exitCode says which).
    static std::unique_ptr<GameSession> Start(int argc, const char* const* argv, int& exitCode);
    ~GameSession();
    /// Runs one frame; false once the game has ended (quit, frame limit, or an error).
    bool Step();
    /// Shuts the game down and returns the process exit code.
    int Finish();

private:
    GameSession();
    template <typename Body>
    bool Guard(Body&& body);
    struct Parts;
    std::unique_ptr<Parts> parts_;
    int exitCode_ = 0;
};

/// Registers every module's component and asset types (see GameMain.cpp).
void RegisterGameComponents();

/// With --autopilot [drive|crash|advise], adds the autopilot to the start scene; false without it.
bool StartAutopilot(const platform::AppConfig& config);

/// With --state-hash FILE (and/or --state-trace FILE), adds the recorder of simulation hashes
/// (and their values, every frame); false without either.
bool StartStateHashRecorder(const platform::AppConfig& config);

/// Makes the start scene's own objects in the active scene (see GameMain.cpp for the order).
void BuildStartScene();

}  // namespace hitch
