#pragma once
#include "platform/core/Application.h"

namespace hitch {

/// The game's entry: parses the platform options, builds the start scene and runs the loop.
/// Returns the process exit code.
int GameMain(int argc, const char* const* argv);

/// Registers every module's component and asset types (see GameMain.cpp).
void RegisterGameComponents();

/// With --autopilot [drive|crash], adds the autopilot to the start scene; false without it.
bool StartAutopilot(const platform::AppConfig& config);

/// With --state-hash FILE, adds the recorder of simulation hashes; false without it.
bool StartStateHashRecorder(const platform::AppConfig& config);

/// Makes the start scene's own objects in the active scene (see GameMain.cpp for the order).
void BuildStartScene();

}  // namespace hitch
