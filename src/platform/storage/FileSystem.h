#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace hitch::platform {

/// A file operation that failed; the message names the file and the cause.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The files of the data folder (save file, analytics logs). Behind an interface so that
/// tests can inject faults (a full disk, a crash in the middle of a write).
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool Exists(const std::string& path) = 0;
    /// Throws FileError when the file cannot be read.
    virtual std::vector<uint8_t> ReadAll(const std::string& path) = 0;
    /// Creates or truncates `path`, writes the bytes and flushes them to the disk.
    virtual void WriteAndSync(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
    /// Replaces `to` by `from` in one step (and makes the rename durable).
    virtual void Rename(const std::string& from, const std::string& to) = 0;
    virtual void Copy(const std::string& from, const std::string& to) = 0;
    virtual void Remove(const std::string& path) = 0;
    /// Appends one line (a newline is added) and flushes it.
    virtual void AppendLine(const std::string& path, const std::string& line) = 0;
    virtual void CreateDirectories(const std::string& path) = 0;
    /// Paths of the regular files in `folder` (none when it cannot be read). The base lists
    /// the real folder.
    virtual std::vector<std::string> ListFiles(const std::string& folder);
    /// Bytes in the file, 0 when it is missing. The base asks the real file system.
    virtual uint64_t FileSize(const std::string& path);
    /// Bytes an unprivileged writer may still use on the disk holding `folder`; the largest
    /// value when unknown. The base asks the real file system.
    virtual uint64_t FreeSpace(const std::string& folder);

    /// The real file system.
    static FileSystem& Default();

    /// Writes a whole file so that a crash or a full disk at any moment leaves either the old
    /// content or the new one, never a mixture: the bytes go to "<path>.tmp", are flushed to
    /// the disk, and the temporary file is renamed over `path`.
    static void WriteAtomically(FileSystem& fs, const std::string& path, const std::vector<uint8_t>& bytes);
};

}  // namespace hitch::platform
