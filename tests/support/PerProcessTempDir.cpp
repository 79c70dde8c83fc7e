// Every test process works in a temporary folder of its own, inside the build tree's
// (TEST_TMPDIR): the normal and the sanitizer suites, two checkouts, or two runs of one
// suite never touch each other's files, whatever names the tests give their files. The
// folder goes when the process ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string& ProcessDir() {
    static std::string dir;
    return dir;
}

const bool kPerProcessTempDir = [] {
    const char* base = std::getenv("TEST_TMPDIR");
    std::string root = base && *base ? base : std::filesystem::temp_directory_path().string();
    if (root.back() != '/') root += '/';
    ProcessDir() = root + "process-" + std::to_string(getpid()) + "/";
    std::error_code ec;
    std::filesystem::remove_all(ProcessDir(), ec);  // a folder of an earlier process with this id
    std::filesystem::create_directories(ProcessDir(), ec);
    if (ec) return false;
    setenv("TEST_TMPDIR", ProcessDir().c_str(), 1);  // what ::testing::TempDir() answers
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(ProcessDir(), ignored);
    });
    return true;
}();

}  // namespace
