/*
 * Implements the file operations on POSIX calls and std::filesystem, turning most failures into
 * FileError with the path and the cause. WriteAtomically is built on the interface alone: it calls
 * WriteAndSync, then Rename, and Remove if the write fails, so it works the same with a
 * substituted FileSystem. The base class's listing and size queries ask the real disk and report
 * trouble through their return values instead of throwing.
 */
#include "platform/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace hitch::platform {

namespace {

// Reads errno, so it has to be called before any other library call can change it.
std::string Cause() {
    return std::strerror(errno);
}

// Flushes a folder so that a rename inside it survives a power cut.
void SyncFolder(const std::string& file) {
    std::string folder = std::filesystem::path(file).parent_path().string();
    // A bare name such as "save.dat" has no parent path, and opening an empty path would fail.
    if (folder.empty()) folder = ".";
#if defined(__EMSCRIPTEN__)
    // In the browser the data folder lives in memory, mirrored to IndexedDB by the page
    // (hitchPersist: FS.syncfs, one transaction, so the store holds the old file or the new one).
    (void)folder;
    EM_ASM(if (Module["hitchPersist"]) Module["hitchPersist"]());
#else
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

class PosixFileSystem final : public FileSystem {
public:
    bool Exists(const std::string& path) override {
        struct stat st {};
        // Folders do not count as existing here; a symbolic link is followed to its target.
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    std::vector<uint8_t> ReadAll(const std::string& path) override {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw FileError(path + ": cannot be opened for reading: " + Cause());
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) throw FileError(path + ": reading failed");
        return bytes;
    }

    void WriteAndSync(const std::string& path, const std::vector<uint8_t>& bytes) override {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) throw FileError(path + ": cannot be opened for writing: " + Cause());
        size_t written = 0;
        // write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at
        // byte 4 with 6 left. An empty vector skips the loop and leaves an empty file.
        while (written < bytes.size()) {
            ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                // Interrupted by a signal before anything was written, so the same piece is tried
                // again.
                if (errno == EINTR) continue;
                // Saved before close, which may overwrite errno.
                std::string cause = Cause();
                ::close(fd);
                throw FileError(path + ": writing failed: " + cause);
            }
            written += static_cast<size_t>(n);
        }
        if (::fsync(fd) != 0) {
            std::string cause = Cause();
            ::close(fd);
            throw FileError(path + ": flushing to the disk failed: " + cause);
        }
        // Some file systems report a write error only on closing, so the result counts as part of
        // the write.
        if (::close(fd) != 0) throw FileError(path + ": closing failed: " + Cause());
    }

    void Rename(const std::string& from, const std::string& to) override {
        if (std::rename(from.c_str(), to.c_str()) != 0)
            throw FileError(to + ": cannot be replaced by " + from + ": " + Cause());
        // Must follow the rename, since it is the folder's changed entry that gets flushed.
        SyncFolder(to);
    }

    void Copy(const std::string& from, const std::string& to) override {
        std::error_code ec;
        // Without overwrite_existing, a target that is already there would be an error.
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) throw FileError(from + ": cannot be copied to " + to + ": " + ec.message());
    }

    // The result is ignored, so removing a missing file does nothing; WriteAtomically can call it
    // while handling an exception without replacing that exception.
    void Remove(const std::string& path) override { ::unlink(path.c_str()); }

    void AppendLine(const std::string& path, const std::string& line) override {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) throw FileError(path + ": cannot be opened for appending: " + Cause());
        // One write per line: with O_APPEND a line never interleaves with another writer's. The
        // newline goes as a second piece of the same write rather than a copy of the line.
        char newline = '\n';
        // iovec has no const form; writev only reads the line through this pointer.
        iovec pieces[2] = {{const_cast<char*>(line.data()), line.size()}, {&newline, 1}};
        ssize_t n = ::writev(fd, pieces, 2);
        std::string cause = n < 0 ? Cause() : std::string();
        ::close(fd);
        // A partly written line counts as a failure as well; the + 1 is the newline.
        if (n != static_cast<ssize_t>(line.size() + 1))
            throw FileError(path + ": appending failed: " + cause);
    }

    void CreateDirectories(const std::string& path) override {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec) throw FileError(path + ": cannot be created: " + ec.message());
    }
};

}  // namespace

std::vector<std::string> FileSystem::ListFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // The error-code forms end the loop instead of throwing, so a missing folder gives an empty
    // list.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    return files;
}

uint64_t FileSystem::FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
}

uint64_t FileSystem::FreeSpace(const std::string& folder) {
    struct statvfs st {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &st) != 0) return UINT64_MAX;
    // Both factors are widened before multiplying: 2,000,000 blocks of 4096 bytes are
    // 8,192,000,000, more than 32 bits hold.
    return static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
}

FileSystem& FileSystem::Default() {
    static PosixFileSystem fs;
    return fs;
}

void FileSystem::WriteAtomically(FileSystem& fs, const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary file sits beside the target because a rename cannot cross from one file system
    // to another.
    const std::string temp = path + ".tmp";
    try {
        fs.WriteAndSync(temp, bytes);
    } catch (...) {
        fs.Remove(temp);  // a half-written temporary file is never renamed into place
        throw;
    }
    // Reached only after the bytes are flushed; renaming earlier could leave the new name on
    // incomplete content after a power cut.
    fs.Rename(temp, path);
}

}  // namespace hitch::platform
