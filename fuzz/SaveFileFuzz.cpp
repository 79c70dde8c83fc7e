// The save file in both forms: the editor's plain JSON and the device's scrambled bytes.
// Each input is the plain text; the device form sees it scrambled with a device key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data/SaveFile.h"
#include "platform/core/Debug.h"
#include "platform/storage/FileSystem.h"

namespace {

// Files in memory: the fuzzer runs many thousand loads a second and must not touch the disk.
class MemoryFileSystem final : public hitch::platform::FileSystem {
public:
    bool Exists(const std::string& path) override { return files.count(path) != 0; }
    std::vector<uint8_t> ReadAll(const std::string& path) override { return files.at(path); }
    void WriteAndSync(const std::string& path, const std::vector<uint8_t>& bytes) override {
        files[path] = bytes;
    }
    void Rename(const std::string& from, const std::string& to) override {
        files[to] = files.at(from);
        files.erase(from);
    }
    void Copy(const std::string& from, const std::string& to) override { files[to] = files.at(from); }
    void Remove(const std::string& path) override { files.erase(path); }
    void AppendLine(const std::string& path, const std::string& line) override {
        files[path].insert(files[path].end(), line.begin(), line.end());
        files[path].push_back('\n');
    }
    void CreateDirectories(const std::string&) override {}

    std::map<std::string, std::vector<uint8_t>> files;
};

void LoadAndRoundTrip(const std::vector<uint8_t>& onDisk, const std::vector<uint8_t>& key, bool scramble) {
    MemoryFileSystem fs;
    fs.files["save.dat"] = onDisk;
    hitch::SaveFile file("save.dat", key, scramble, &fs);
    const hitch::SaveFile::LoadResult first = file.Load();
    if (first.status == hitch::SaveFile::LoadStatus::Missing) std::abort();
    hitch::PersistenceData record = first.data;
    record.dataVersion = 1;  // as the game saves it
    file.Save(record);
    // A damaged file is kept aside by the first save, byte for byte.
    if (first.status == hitch::SaveFile::LoadStatus::Damaged &&
        (file.KeptAsideCopy().empty() || fs.files.at(file.KeptAsideCopy()) != onDisk))
        std::abort();
    // Whatever loaded saves back and loads to the same record.
    const hitch::SaveFile::LoadResult again = file.Load();
    if (again.status != hitch::SaveFile::LoadStatus::Loaded) std::abort();
    if (again.data.ToJsonText() != record.ToJsonText()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hitch::platform::Debug::SetQuiet(true);  // every damaged input logs that it is kept aside
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> plain(data, data + size);
    LoadAndRoundTrip(plain, {}, false);
    static const std::string id = "3f2a9c61d0b84e7f";
    const std::vector<uint8_t> key(id.begin(), id.end());
    std::vector<uint8_t> scrambled = plain;
    hitch::SaveFile::Scramble(scrambled, key);
    LoadAndRoundTrip(scrambled, key, true);
    return 0;
}
