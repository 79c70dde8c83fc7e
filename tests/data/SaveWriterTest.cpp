/*
 * Checks the order in which SaveWriter puts snapshots on disk, and how it reports a write that
 * fails. The file system used here makes each write slow, so that requests pile up behind the one
 * in flight, and records how many writes run at once. Snapshots differ only in their coin count,
 * which is read back from disk through a separate SaveFile. The writer works on the SaveFile it is
 * given, so the file and the file system are declared before it and destroyed after it.
 */
#include "data/SaveWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace save_writer_test {

using namespace hitch;
using platform::FileError;
using platform::FileSystem;

namespace {

// The real file system, slowed down and watched: every write takes a few milliseconds, the
// number of writes running at once is tracked, and a write can be made to fail.
class WatchedFileSystem final : public FileSystem {
public:
    // Atomic because background writes may run on another thread while the test reads the numbers.
    // The count of writes includes failed ones, as it goes up before the failure check.
    std::atomic<int> inFlight{0}, mostInFlight{0}, writes{0};
    std::atomic<bool> failWrites{false};

    bool Exists(const std::string& p) override { return real().Exists(p); }
    std::vector<uint8_t> ReadAll(const std::string& p) override { return real().ReadAll(p); }
    void WriteAndSync(const std::string& p, const std::vector<uint8_t>& bytes) override {
        const int now = ++inFlight;
        int most = mostInFlight.load();
        // Raises the high mark unless it is already as high. A failed exchange reloads the current
        // mark into most, so the loop stops as soon as now is no longer greater.
        while (now > most && !mostInFlight.compare_exchange_weak(most, now)) {
        }
        // Sleeping while counted as in flight gives an overlapping write time to show up in the
        // mark.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        ++writes;
        // Lowered before the possible throw, so a failed write does not stay counted.
        --inFlight;
        if (failWrites) throw FileError(p + ": no space left on device");
        real().WriteAndSync(p, bytes);
    }
    void Rename(const std::string& from, const std::string& to) override { real().Rename(from, to); }
    void Copy(const std::string& a, const std::string& b) override { real().Copy(a, b); }
    void Remove(const std::string& p) override { real().Remove(p); }
    void AppendLine(const std::string& p, const std::string& l) override { real().AppendLine(p, l); }
    void CreateDirectories(const std::string& p) override { real().CreateDirectories(p); }

private:
    static FileSystem& real() { return FileSystem::Default(); }
};

class SaveWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "hitch-savewriter-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    static PersistenceData WithCoins(int32_t coins) {
        PersistenceData d;
        d.dataVersion = 1;
        d.coin = coins;
        return d;
    }
    // Call it only when no write is pending, after Flush, SaveNow or the writer's end; otherwise
    // the answer depends on timing.
    int32_t CoinsOnDisk() {
        auto loaded = SaveFile(dir + "/save.dat", {}, false, &fs).Load();
        EXPECT_EQ(loaded.status, SaveFile::LoadStatus::Loaded);
        return loaded.data.coin;
    }
    std::string dir;
    // A fixture member, so it outlives the SaveFile and SaveWriter that are local to a test body.
    WatchedFileSystem fs;
};

}  // namespace

TEST_F(SaveWriterTest, NewestSnapshotLandsLastAndWritesNeverOverlap) {
    SaveFile file(dir + "/save.dat", {}, false, &fs);
    {
        SaveWriter writer(file);
        for (int32_t coins = 1; coins <= 20; ++coins) writer.SaveInBackground(WithCoins(coins));
        writer.Flush();
        EXPECT_EQ(CoinsOnDisk(), 20);
        EXPECT_LT(fs.writes.load(), 20);  // snapshots that waited were replaced, not queued

        // A save the caller waits for goes after the one in flight; the one still waiting is moot.
        writer.SaveInBackground(WithCoins(30));
        writer.SaveInBackground(WithCoins(31));
        writer.SaveNow(WithCoins(40));
        EXPECT_EQ(CoinsOnDisk(), 40);
        writer.SaveInBackground(WithCoins(50));
    }  // the writer finishes its queue before it goes
    EXPECT_EQ(CoinsOnDisk(), 50);
    // Exactly 1 means that writes did happen and no two were counted at the same time, including
    // the one finished by the destructor.
    EXPECT_EQ(fs.mostInFlight.load(), 1);
}

TEST_F(SaveWriterTest, FailedBackgroundWriteIsReportedOnceAndKeepsThePreviousSave) {
    SaveFile file(dir + "/save.dat", {}, false, &fs);
    SaveWriter writer(file);
    writer.SaveNow(WithCoins(7));
    EXPECT_FALSE(writer.TakeError());
    // Set while the writer is idle, since SaveNow has returned, so the failure hits the save of 8
    // and not that of 7.
    fs.failWrites = true;
    writer.SaveInBackground(WithCoins(8));
    // Flush returns normally although the write failed; the error waits for TakeError, which hands
    // it out once.
    writer.Flush();
    const auto error = writer.TakeError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("no space left on device"), std::string::npos) << *error;
    EXPECT_FALSE(writer.TakeError());
    EXPECT_EQ(CoinsOnDisk(), 7);
    EXPECT_FALSE(std::filesystem::exists(dir + "/save.dat.tmp"));
    EXPECT_THROW(writer.SaveNow(WithCoins(9)), FileError);  // a waited-for save still throws
}

}  // namespace save_writer_test
