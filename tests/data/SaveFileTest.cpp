/*
 * Runs SaveFile against real files, one fresh directory per test, and checks what saving and
 * loading do when the document is sound, damaged, scrambled with another key or cut off by a
 * fault. Most tests start from one sample record, and whole records are compared through their
 * JSON text. Two substitute file systems forward to the default one and throw FileError at chosen
 * steps. SaveFile gets them by pointer, so each is declared before the SaveFile that uses it. One
 * test kills a forked child in the middle of its saves instead of simulating the fault.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/SaveFile.h"

namespace save_file_test {

using namespace hitch;
using platform::FileError;
using platform::FileSystem;

namespace {

// Names the directory after the running test, so it works only inside a test: current_test_info()
// is null elsewhere. The old tree is removed first because leftovers of an earlier run, such as
// .bad- copies, would upset the counts.
std::string TempDir() {
    std::string dir = ::testing::TempDir() + "hitch-save-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Takes the characters without a terminating zero, so Key("k") is one byte long.
std::vector<uint8_t> Key(const std::string& s) {
    return {s.begin(), s.end()};
}

// Plants a document on disk without going through SaveFile. The temporary stream is flushed and
// closed at the end of the statement, so a load may follow at once.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, just like an empty file, so existence has
// to be checked separately.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PersistenceData Sample() {
    PersistenceData d;
    // A record of version 0 comes back from a load as version 1 (tested below), so the sample must
    // carry 1 to survive a round trip unchanged.
    d.dataVersion = 1;
    d.variantName = "变体B";
    // Above 2147483647, the largest signed 32-bit number, so storing it as a signed 32-bit value
    // on the way would show up as a difference.
    d.totalGameTime = 4000000000u;
    d.gameLaunchTimes = 3;
    d.firstLaunchGameUnixTimestamp = 1700000000;
    d.lastLeaveGameUnixTime = 1700000500;
    d.audioEnable = true;
    d.level = 4;
    d.virtualLevel = 14;
    d.coin = 120;
    d.sumRewardCoin = -30;
    return d;
}

// Compares the serialized text, so one check covers each member that ToJsonText writes, and a
// failure prints both documents.
void ExpectSame(const PersistenceData& a, const PersistenceData& b) {
    EXPECT_EQ(a.ToJsonText(), b.ToJsonText());
}

// Writes through the real file system but fails at a chosen step: after writing only part of
// the bytes (a crash or a full disk in the middle of the write), or at the rename.
class FaultyFileSystem final : public FileSystem {
public:
    enum class Fault { None, PartialWrite, Rename };
    Fault fault = Fault::None;
    // How many leading bytes reach the disk under PartialWrite. A number beyond the buffer is cut
    // to its size: all bytes land then, and the write still throws.
    size_t partialBytes = 0;

    bool Exists(const std::string& p) override { return real().Exists(p); }
    std::vector<uint8_t> ReadAll(const std::string& p) override { return real().ReadAll(p); }
    void WriteAndSync(const std::string& p, const std::vector<uint8_t>& bytes) override {
        if (fault == Fault::PartialWrite) {
            std::vector<uint8_t> part(
                bytes.begin(), bytes.begin() + static_cast<long>(std::min(partialBytes, bytes.size())));
            // The shortened file is really written before the throw, so SaveFile has an actual
            // partial file to deal with, as after a full disk.
            real().WriteAndSync(p, part);
            throw FileError(p + ": no space left on device");
        }
        real().WriteAndSync(p, bytes);
    }
    void Rename(const std::string& from, const std::string& to) override {
        // Thrown before forwarding: the source file is complete by now, and the target has not
        // been touched.
        if (fault == Fault::Rename) throw FileError(to + ": crashed before the rename");
        real().Rename(from, to);
    }
    void Copy(const std::string& a, const std::string& b) override { real().Copy(a, b); }
    void Remove(const std::string& p) override { real().Remove(p); }
    void AppendLine(const std::string& p, const std::string& l) override { real().AppendLine(p, l); }
    void CreateDirectories(const std::string& p) override { real().CreateDirectories(p); }

private:
    static FileSystem& real() { return FileSystem::Default(); }
};

}  // namespace

TEST(SaveFileTest, RoundTripPlainAndScrambled) {
    const std::string dir = TempDir();
    for (bool scramble : {false, true}) {
        // Both passes use the same path, so the scrambled save replaces the plain one left by the
        // first pass.
        SaveFile file(dir + "/save.dat", Key("device-1"), scramble);
        file.Save(Sample());
        std::string raw = ReadFile(dir + "/save.dat");
        // The member name must be readable in the raw bytes exactly when scrambling is off. The
        // round trip alone would also pass if the flag did nothing.
        EXPECT_EQ(raw.find("\"variantName\"") != std::string::npos, !scramble);
        auto loaded = file.Load();
        EXPECT_EQ(loaded.status, SaveFile::LoadStatus::Loaded);
        ExpectSame(loaded.data, Sample());
    }
}

TEST(SaveFileTest, IndentedJsonMembersInRecordOrder) {
    std::string text = PersistenceData{}.ToJsonText();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix. Sorted keys would fail here, since variantName would come
    // before variantVersion.
    EXPECT_EQ(
        text.rfind(
            "{\n    \"dataVersion\": -1,\n    \"variantVersion\": 0,\n    \"variantName\": \"Default\"", 0),
        0u)
        << text;
    EXPECT_LT(text.find("\"coin\""), text.find("\"sumRewardCoin\""));
}

TEST(SaveFileTest, SaveFromAnotherDeviceLoadsAsNewRecordAndIsKeptAside) {
    const std::string dir = TempDir();
    SaveFile(dir + "/save.dat", Key("device-A"), true).Save(Sample());
    const std::string original = ReadFile(dir + "/save.dat");

    // Same file, other key: the bytes no longer give a valid document, which must be reported as
    // Damaged and not passed on as odd values.
    SaveFile other(dir + "/save.dat", Key("device-B"), true);
    auto loaded = other.Load();
    EXPECT_EQ(loaded.status, SaveFile::LoadStatus::Damaged);
    ExpectSame(loaded.data, PersistenceData{});
    EXPECT_EQ(ReadFile(dir + "/save.dat"), original);  // loading changes nothing on disk

    // The damaged bytes are kept aside by the first save after the load, the moment at which they
    // would otherwise be overwritten.
    other.Save(PersistenceData{});
    ASSERT_FALSE(other.KeptAsideCopy().empty());
    // Only the prefix is pinned; what follows .bad- is left open.
    EXPECT_EQ(other.KeptAsideCopy().rfind(dir + "/save.dat.bad-", 0), 0u);
    EXPECT_EQ(ReadFile(other.KeptAsideCopy()), original);
    // The copy is made once: the next save replaces the (now good) file only.
    other.Save(PersistenceData{});
    int copies = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".bad-") != std::string::npos) ++copies;
    EXPECT_EQ(copies, 1);
}

TEST(SaveFileTest, DamagedOrWronglyTypedDocumentsGiveNewRecord) {
    const std::string dir = TempDir();
    // Each entry breaks one rule, and one bad member is enough to reject the whole document.
    // 5000000000 exceeds even 4294967295, the largest unsigned 32-bit number, so no 32-bit member
    // can hold it.
    const char* bad[] = {
        "",                         // empty file
        "{\"coin\": 5",             // truncated JSON
        "null",                     // a null document
        "[1, 2]",                   // not an object
        "{\"coin\": 1.5}",          // float for an integer
        "{\"coin\": true}",         // boolean for a number
        "{\"level\": 5000000000}",  // out of 32 bits
        "{\"totalGameTime\": -1}",  // negative unsigned
        "{\"audioEnable\": 1}",     // number for a boolean
        "{\"variantName\": 7}",     // number for a text
        "{\"coin\": null}",         // null member
        "{\"lastLeaveGameUnixTime\": \"x\"}",
    };
    for (const char* text : bad) {
        WriteFile(dir + "/save.dat", text);
        auto loaded = SaveFile(dir + "/save.dat", {}, false).Load();
        EXPECT_EQ(loaded.status, SaveFile::LoadStatus::Damaged) << text;
        // Nothing of the rejected document may leak into the result: the first truncated text has
        // coin 5, yet the record must equal a new one.
        ExpectSame(loaded.data, PersistenceData{});
        EXPECT_FALSE(loaded.error.empty());
    }
}

TEST(SaveFileTest, MissingMembersKeepNewRecordValuesAndUnknownOnesAreIgnored) {
    const std::string dir = TempDir();
    // The unknown member holds an array, a kind of value that would be refused for the known
    // members, so it must be skipped without a type check.
    WriteFile(dir + "/save.dat", R"({"coin": 9, "lastLeaveGameUnixTime": 12, "extra": [1]})");
    auto loaded = SaveFile(dir + "/save.dat", {}, false).Load();
    ASSERT_EQ(loaded.status, SaveFile::LoadStatus::Loaded);
    EXPECT_EQ(loaded.data.coin, 9);
    EXPECT_EQ(loaded.data.level, 1);
    // A whole number is accepted for this floating-point member. The reverse, 1.5 for the integer
    // coin, counts as damage in the test above.
    EXPECT_DOUBLE_EQ(loaded.data.lastLeaveGameUnixTime, 12);
    EXPECT_EQ(loaded.data.variantName, "Default");
}

TEST(SaveFileTest, DeviceSaveOfOlderVersionLoadsWithItsValues) {
    const std::string dir = TempDir();
    PersistenceData old = Sample();
    old.dataVersion = 0;
    SaveFile file(dir + "/save.dat", Key("k"), true);
    file.Save(old);
    auto loaded = file.Load();
    // Stored as 0 and returned as 1, while coin keeps its 120: raising the version must not reset
    // the record.
    EXPECT_EQ(loaded.data.dataVersion, 1);
    EXPECT_EQ(loaded.data.coin, 120);
}

TEST(SaveFileTest, EmptyScrambleKeyIsRefused) {
    const std::string dir = TempDir();
    SaveFile file(dir + "/save.dat", {}, true);
    // The refusal has to come before the target is created, which the next check confirms.
    EXPECT_THROW(file.Save(Sample()), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(dir + "/save.dat"));
    // A valid plain document is planted here. Loading it must still fail, so an empty key does not
    // quietly turn scrambling off.
    WriteFile(dir + "/save.dat", Sample().ToJsonText());
    EXPECT_EQ(file.Load().status, SaveFile::LoadStatus::Damaged);
}

TEST(SaveFileTest, FaultInTheMiddleOfASaveLeavesTheLastGoodSave) {
    const std::string dir = TempDir();
    FaultyFileSystem fs;
    SaveFile file(dir + "/save.dat", Key("device"), true, &fs);
    PersistenceData first = Sample();
    file.Save(first);
    PersistenceData second = first;
    second.coin = 999;
    const size_t size = second.ToJsonText().size();
    // The cuts leave nothing, one byte, half, and one byte less than the length of the JSON text.
    for (size_t cut : {size_t{0}, size_t{1}, size / 2, size - 1}) {
        fs.fault = FaultyFileSystem::Fault::PartialWrite;
        fs.partialBytes = cut;
        EXPECT_THROW(file.Save(second), FileError);
        fs.fault = FaultyFileSystem::Fault::None;
        // A new SaveFile on the default file system sees only what is on disk, with no state
        // carried over from the one that failed.
        auto loaded = SaveFile(dir + "/save.dat", Key("device"), true).Load();
        ASSERT_EQ(loaded.status, SaveFile::LoadStatus::Loaded) << "cut at " << cut;
        EXPECT_EQ(loaded.data.coin, first.coin);
        // The failed save must also remove its partial temporary file.
        EXPECT_FALSE(std::filesystem::exists(dir + "/save.dat.tmp"));
    }
    // This time the new bytes were written in full, but without the rename they must not count as
    // the save.
    fs.fault = FaultyFileSystem::Fault::Rename;
    EXPECT_THROW(file.Save(second), FileError);
    EXPECT_EQ(SaveFile(dir + "/save.dat", Key("device"), true).Load().data.coin, first.coin);
    fs.fault = FaultyFileSystem::Fault::None;
    // The same SaveFile has now failed five times, four cuts and one rename, and must work again
    // once the fault is gone.
    file.Save(second);
    EXPECT_EQ(SaveFile(dir + "/save.dat", Key("device"), true).Load().data.coin, 999);
}

TEST(SaveFileTest, ProcessKilledWhileSavingLeavesALoadableSave) {
    const std::string dir = TempDir();
    const std::string path = dir + "/save.dat";
    SaveFile(path, Key("device"), true).Save(Sample());
    for (int round = 0; round < 12; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The loop below has no exit of its own, which keeps the child from running on into the
        // parent's checks; SIGKILL ends it.
        if (pid == 0) {
            // The child saves as fast as it can until it is killed at a random moment.
            SaveFile file(path, Key("device"), true);
            PersistenceData d = Sample();
            for (int n = 0;; ++n) {
                d.coin = n;
                file.Save(d);
            }
        }
        // The delay grows by 700 microseconds a round, from 2000 to 9700 in the twelfth, so the
        // kills fall at different points of the save loop.
        usleep(static_cast<useconds_t>(2000 + round * 700));
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so that no write is under way during the load, and reaps
        // it.
        waitpid(pid, &status, 0);
        auto loaded = SaveFile(path, Key("device"), true).Load();
        ASSERT_EQ(loaded.status, SaveFile::LoadStatus::Loaded) << "round " << round << ": " << loaded.error;
        // The coin count depends on when the kill came, so the check uses the name, which is the
        // same in each save.
        EXPECT_EQ(loaded.data.variantName, "变体B");
    }
}

namespace {
// A disk that is full: every write, and every copy, stops after creating an empty file.
class FullDisk final : public FileSystem {
public:
    bool Exists(const std::string& p) override { return real().Exists(p); }
    std::vector<uint8_t> ReadAll(const std::string& p) override { return real().ReadAll(p); }
    void WriteAndSync(const std::string& p, const std::vector<uint8_t>&) override {
        real().WriteAndSync(p, {});
        throw FileError(p + ": no space left on device");
    }
    // Renaming still works on this disk, so a save that ignored the failed write would put an
    // empty file in place of the old one.
    void Rename(const std::string& from, const std::string& to) override { real().Rename(from, to); }
    // The empty destination stays behind on purpose: a .bad- file without content would pass for a
    // rescued save, so SaveFile has to clear it away.
    void Copy(const std::string&, const std::string& b) override {
        real().WriteAndSync(b, {});
        throw FileError(b + ": no space left on device");
    }
    void Remove(const std::string& p) override { real().Remove(p); }
    void AppendLine(const std::string& p, const std::string& l) override { real().AppendLine(p, l); }
    void CreateDirectories(const std::string& p) override { real().CreateDirectories(p); }

private:
    static FileSystem& real() { return FileSystem::Default(); }
};

// Counts the .bad- files and also fails the test for an empty one, so copies without content
// cannot make up the number. It uses EXPECT because an ASSERT macro cannot return from a function
// with a result.
int KeptAsideCount(const std::string& dir) {
    int copies = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".bad-") != std::string::npos) {
            EXPECT_GT(std::filesystem::file_size(e.path()), 0u) << e.path();
            ++copies;
        }
    return copies;
}
}  // namespace

TEST(SaveFileTest, FullDiskLeavesNoEmptyKeptAsideCopiesAndTheDamagedFileInPlace) {
    const std::string dir = TempDir();
    WriteFile(dir + "/save.dat", "{\"coin\": 5");
    FullDisk disk;
    SaveFile file(dir + "/save.dat", Key("k"), false, &disk);
    EXPECT_EQ(file.Load().status, SaveFile::LoadStatus::Damaged);
    // Several attempts, because each failed save could leave one more copy behind.
    for (int attempt = 0; attempt < 5; ++attempt) EXPECT_THROW(file.Save(Sample()), FileError);
    EXPECT_EQ(KeptAsideCount(dir), 0);
    // With no copy made, the damaged file is the only trace of the player's data and must not be
    // replaced.
    EXPECT_EQ(ReadFile(dir + "/save.dat"), "{\"coin\": 5");
    // Space again: the copy is made and the save written.
    SaveFile again(dir + "/save.dat", Key("k"), false);
    // The result is not needed; the call takes this new SaveFile through the damaged load before
    // it saves.
    again.Load();
    again.Save(Sample());
    EXPECT_EQ(KeptAsideCount(dir), 1);
}

TEST(SaveFileTest, OnlyTheNewestFewKeptAsideCopiesStay) {
    const std::string dir = TempDir();
    // Six older copies, with suffixes 1000000000 to 1000000005. Their text is not empty, since
    // KeptAsideCount fails on empty files.
    for (int i = 0; i < 6; ++i) WriteFile(dir + "/save.dat.bad-100000000" + std::to_string(i), "old");
    WriteFile(dir + "/save.dat", "damaged");
    SaveFile file(dir + "/save.dat", Key("k"), false);
    file.Load();
    file.Save(Sample());
    // The save adds a seventh copy and must trim the set to the limit, without dropping the copy
    // it has just made.
    EXPECT_EQ(KeptAsideCount(dir), static_cast<int>(SaveFile::MaxKeptAside));
    EXPECT_TRUE(std::filesystem::exists(file.KeptAsideCopy()));
    EXPECT_EQ(ReadFile(file.KeptAsideCopy()), "damaged");
}

}  // namespace save_file_test
