#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace hitch::bench {

/// A temporary folder of this benchmark process: two benchmark runs (or a run beside the
/// test suites) never share a data folder.
inline std::string BenchTempDir(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))).string();
}

}  // namespace hitch::bench
