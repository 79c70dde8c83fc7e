#include "game/GameMain.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/sdk/DebugConsole.h"

namespace hitch {

using namespace platform;

namespace {

const char* const kUsage =
    "usage: hitch [--headless] [--frames N] [--seed S] [--frame-time SECONDS] [--size WxH]\n"
    "             [--assets DIR] [--data-dir DIR] [--input FILE] [--record FILE] [--editor] [--quiet]\n"
    "             [--console] [--console-action NAME]...\n";

}  // namespace

int GameMain(int argc, const char* const* argv) {
    AppConfig config;
    try {
        config = ParseCommandLine(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "hitch: %s\n%s", e.what(), kUsage);
        return 2;
    }
    if (config.Flag("--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        Application app(config);
        app.Initialise();
        DebugConsole::Install();
        return app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hitch: %s\n", e.what());
        Debug::LogError(e.what());
        return 1;
    }
}

}  // namespace hitch
