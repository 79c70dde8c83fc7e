#pragma once

namespace hitch {

/// The game's entry: parses the platform options, builds the start scene and runs the loop.
/// Returns the process exit code.
int GameMain(int argc, const char* const* argv);

}  // namespace hitch
