#pragma once
#include <memory>

#include "BenchTempDir.h"
#include "platform/core/Application.h"

namespace hitch::bench {

/// How every benchmark's application starts: headless, quiet, with a data folder of this
/// benchmark process.
inline platform::AppConfig BenchConfig() {
    platform::AppConfig config;
    config.headless = true;
    config.quiet = true;
    config.dataDir = BenchTempDir("hitch-bench-data");
    return config;
}

/// A started application for one benchmark run.
inline std::unique_ptr<platform::Application> StartBenchApp(
    const platform::AppConfig& config = BenchConfig()) {
    auto app = std::make_unique<platform::Application>(config);
    app->Initialise();
    return app;
}

}  // namespace hitch::bench
